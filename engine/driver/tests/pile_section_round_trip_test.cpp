// Every shipped model's PILE section with its segment groups: the record
// reaches the grid and its lines, and written back and read again it is the
// same record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "zandor/common/diagnostics.h"
#include "zandor/deck/testing/deck_testing.h"
#include "zandor/driver/run_control_input.h"
#include "zandor/driver/run_stages.h"

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PileSectionRoundTrip, EveryShippedModelsPileSectionReadsBackTheSame) {
  int complete = 0;
  for (const fs::path& f : deck::testing::shipped_models(ZANDOR_SOURCE_DIR)) {
    SCOPED_TRACE(f.filename().string());
    const std::string text = file_text(f);
    model::RunBlocks blocks;
    {
      std::istringstream in(text);
      DiagnosticSink sink;
      try {
        read_run_control(deck::read_run_control_deck(in), sink, blocks);
      } catch (const RunStop&) {
        continue;  // a fixture of a bad control section
      }
    }
    const auto parse = [&](const std::string& t) {
      std::istringstream in(t);
      deck::HoldingEcho echo;
      auto d = deck::read_pile_section_deck(in, echo, deck_settings(blocks));
      if (d) deck::testing::forget_messages(*d);
      return d;
    };
    const auto first = parse(text);
    if (!first) continue;
    if (first->grid) ++complete;
    std::ostringstream out;
    deck::write_pile_section_deck(*first, out);
    const auto again = parse(out.str());
    ASSERT_TRUE(again) << out.str();
    EXPECT_EQ(*again, *first) << out.str();
  }
  // Not a round trip of headers alone.
  EXPECT_GT(complete, 20);
}

}  // namespace
}  // namespace zandor::driver
