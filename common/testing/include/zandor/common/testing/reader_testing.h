#pragma once
// Test helpers: a reader over a string, with an echo that collects the screen
// and report lines it is given.
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/input_reader.h"

namespace zandor {

class CollectingEcho final : public ReaderEcho {
 public:
  void screen(std::string_view line) override { screen_lines.emplace_back(line); }
  void report(std::span<const std::string> lines) override {
    report_lines.insert(report_lines.end(), lines.begin(), lines.end());
  }

  std::vector<std::string> screen_lines;
  std::vector<std::string> report_lines;
};

// A reader over the given file text; the stream and the echo live beside it.
struct StringReader {
  explicit StringReader(std::string text, ReaderOptions options = {})
      : in(std::move(text)), reader(in, echo, options) {}
  StringReader(const StringReader&) = delete;
  StringReader& operator=(const StringReader&) = delete;

  std::istringstream in;
  CollectingEcho echo;
  FreeFormatReader reader;
};

}  // namespace zandor
