#pragma once
// A model (an example of examples/, or a text of the test's own) run by the
// engine end to end in a folder of the test's own, as `<base>.in`,
// unattended, on a fixed date.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "zandor/driver/engine_main.h"
#include "zandor/platform/headless.h"

namespace zandor::testing {

// The engine's exit status for the model `text` run as `dir / (base + ".in")`;
// the run's files are `dir / base` with their upper-case extensions.
inline int run_model(const std::filesystem::path& dir, const std::string& text, const std::string& base = "m") {
  namespace fs = std::filesystem;
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / (base + ".in"), std::ios::binary) << text;
  platform::HeadlessOptions o;
  o.arguments = {"zandor", "i:" + (dir / (base + ".in")).string(), "o:" + (dir / (base + ".out")).string()};
  o.unattended = true;
  o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
  platform::HeadlessPlatform p(o);
  return driver::run_engine(p);
}

// The text of a shipped example model.
inline std::string example_text(const char* example) {
  std::ifstream in(std::filesystem::path(ZANDOR_SOURCE_DIR) / "examples" / example, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped example run as above.
inline int run_example(const std::filesystem::path& dir, const char* example, const std::string& base = "m") {
  return run_model(dir, example_text(example), base);
}

// `text` with its first `from` replaced by `to`. A `from` the text lacks
// fails the test: an edit that missed would run the unedited model and
// pass for the wrong reason.
inline std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace zandor::testing
