// libFuzzer target of the free-format reader: a few option and call choices
// taken from the front of the input, the rest is the input file. The reader
// must never crash, hang or hand out a card or a value that breaks its rules.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/testing/reader_testing.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

void check_card(const zandor::FreeFormatReader& reader) {
  const auto& card = reader.card();
  require(card.length >= 1 && card.length <= zandor::InputCard::capacity);
  require(card.text.size() == static_cast<std::size_t>(zandor::InputCard::capacity));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fdp(data, size);
  zandor::ReaderOptions options;
  const auto flags = fdp.ConsumeIntegral<std::uint8_t>();
  options.comments = static_cast<zandor::CommentCards>(flags % 3);
  options.header_guard = (flags & 4) ? zandor::HeaderGuard::title_lines_by_count
                                     : zandor::HeaderGuard::problem_to_colon_line;
  options.end_of_file = (flags & 8) ? zandor::EndOfFile::silent : zandor::EndOfFile::report;
  options.blank_key_skips_column_key = (flags & 16) == 0;
  options.single_precision_reals = (flags & 32) != 0;

  static constexpr std::array<const char*, 8> sections = {"PROBLE", "PRINT ", "CONTRO", "LOAD  ",
                                                          "PILE",   "CAP   ", "SOIL  ", "STRUCT"};
  const auto section = sections[fdp.ConsumeIntegralInRange<std::size_t>(0, sections.size() - 1)];
  const int cards = fdp.ConsumeIntegralInRange(0, 40);
  // A handful of value calls per card: key, count, width.
  const std::string calls = fdp.ConsumeBytesAsString(fdp.ConsumeIntegralInRange(0, 24));

  zandor::StringReader s(fdp.ConsumeRemainingBytesAsString(), options);
  auto& reader = s.reader;
  reader.find_section(section);
  check_card(reader);
  if (flags & 64) {
    (void)reader.read_text_line(70);
  }

  std::vector<int> ints;
  std::vector<double> reals;
  std::vector<std::string> words;
  for (int k = 0; k < cards; ++k) {
    reader.read_card();
    check_card(reader);
    for (std::size_t c = 0; c + 2 < calls.size(); c += 3) {
      const char key = calls[c] % 2 == 0 ? ' ' : static_cast<char>('A' + static_cast<std::uint8_t>(calls[c + 1]) % 26);
      const auto n = static_cast<std::size_t>(static_cast<std::uint8_t>(calls[c + 2]) % 9);
      switch (static_cast<std::uint8_t>(calls[c + 1]) % 3) {
        case 0:
          ints.assign(n, 7);
          reader.read_ints(key, ints);
          break;
        case 1:
          reals.assign(n, 7.0);
          try {
            reader.read_reals(key, reals);
          } catch (const zandor::ValueBeyondStore& refused) {
            // Refused only where no 4-byte real holds it.
            require(std::isfinite(refused.value) && !zandor::finite_in_store(refused.value, refused.scale));
          }
          for (double v : reals) require(std::isfinite(v));
          break;
        default: {
          const int width = static_cast<std::uint8_t>(calls[c]) % 9;
          words.assign(n, "x");
          reader.read_words(key, words, width);
          for (const auto& w : words) require(w == "x" || static_cast<int>(w.size()) <= width);
          break;
        }
      }
      check_card(reader);
    }
    if (reader.at_end() && k > 2) break;
  }
  // Every search rewinds: a second search must give the same answer.
  const bool first = reader.find_section(section);
  require(reader.find_section(section) == first);
  return 0;
}
