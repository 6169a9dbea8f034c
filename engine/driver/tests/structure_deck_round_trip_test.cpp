// The structure's records written back to the file and read again give the
// same records, for every shipped model and every contract fixture: the
// writer keeps every key the engine reads, every value exactly, and the
// lines in the order the reader takes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/deck/input_deck.h"
#include "zandor/driver/run_control_input.h"
#include "zandor/driver/run_stages.h"

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> input_files() {
  const fs::path root = ZANDOR_SOURCE_DIR;
  std::vector<fs::path> files;
  for (const fs::path& dir : {root / "examples", root / "examples/verification", root / "contract/tests/data"}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() == ".in") files.push_back(entry.path());
    }
  }
  return files;
}

TEST(StructureDeckRoundTrip, EveryShippedInputReadsBackTheSame) {
  const std::vector<fs::path> files = input_files();
  ASSERT_GE(files.size(), 20u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    model::RunBlocks blocks;
    DiagnosticSink sink;
    std::ifstream in(file, std::ios::binary);
    const deck::InputDeck deck = deck::read_deck(in, [&](const deck::RunControlDeck& control) {
      read_run_control(control, sink, blocks);
      return deck_settings(blocks);
    });
    const deck::DeckSettings& settings = deck.settings;
    const deck::StructureDeck& first = deck.structure;

    std::ostringstream written;
    deck::write_structure_deck(first, written);
    std::istringstream again(written.str());
    deck::HoldingEcho echo;
    FreeFormatReader reader(again, echo);
    const deck::StructureDeck second = deck::read_structure_deck(reader, echo, settings);
    EXPECT_TRUE(first == second) << written.str();
  }
}

}  // namespace
}  // namespace zandor::driver
