// A file cut short inside a section stops the run: status 1, the reader's
// message with the card it could not read, and no closing file, wherever the
// cut falls, the LOAD section included. A file cut where a section needs no
// more lines is whole and runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;

struct Ended {
  int status = -1;
  std::string console;
};

class IncompleteInput : public WholeRun {
 protected:
  Ended run(const std::string& text) {
    fs::remove(dir_ / "m.NCV");
    auto p = layer(text);
    Ended e;
    e.status = run_engine(*p);
    e.console = console(*p);
    return e;
  }
};

// The lines of the text, each with its line end.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, next - at));
    at = next;
  }
  return lines;
}

TEST_F(IncompleteInput, EveryCutInsideASectionStops) {
  // The shipped pier: PRINT, CONTROL, PILE, SOIL, STRUCT, CAP and LOAD.
  const std::string whole = example("pier.in");
  const Ended sound = run(whole);
  ASSERT_EQ(sound.status, 0) << sound.console;
  ASSERT_TRUE(fs::exists(dir_ / "m.NCV"));

  const std::vector<std::string> lines = lines_of(whole);
  // Cuts after a section's header or after one of its lines that is not
  // its last: the section asks for a line the file no longer has.
  struct Cut {
    std::string after;  // the file ends after the first line that starts with this
    std::string last;   // that line cut to this (empty: the line kept whole)
    // The stop when an earlier check meets the cut first (nullptr: the reader's).
    const char* stop = nullptr;
  };
  const Cut cuts[] = {
      {"PRINT", ""},
      {"CONTROL", ""},
      {" 2 U=0 N=17", ""},
      {" S=1 T=0 0.0 P=1", ""},
      {"PILE", ""},
      {" G=1", ""},
      {" K=1 L=480", ""},
      {" F=0 H=1", ""},
      {" 3 2", ""},
      {" 72 72", ""},
      {"SOIL", ""},
      // The soil's first look at its lines finds none: the old-format check stops.
      {" L=1", "", "The input file does not seem to have the correct data"},
      {" 35 0.09 0.0000723 0 0 0 5 0.3 0.01 600", ""},
      {" 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n", ""},
      {"STRUCT", ""},
      {" N=2 C=2 B=1", ""},
      {" A=1000 J=100000", ""},
      {" A=1200 J=120000", ""},
      {"CAP", ""},
      {" E=3600 U=0.2 T=48", ""},
      {"LOAD", ""},
      {" 19 24 5 L=1 2", ""},
      {" 19 24 5 L=2", ""},
      // Cut inside a value, with or without the line end.
      {" 19 24 5 L=1 2", " 19 24 5 L=1 2 F=0 0 3\n"},
      {" 19 24 5 L=2", " 19 24 5 L=2 F=20 0 0 0 0 0"},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE("cut after \"" + cut.after + "\"" + (cut.last.empty() ? "" : " as \"" + cut.last + "\""));
    std::string text;
    bool found = false;
    for (const std::string& line : lines) {
      if (line.starts_with(cut.after)) {
        text += cut.last.empty() ? line : cut.last;
        found = true;
        break;
      }
      text += line;
    }
    ASSERT_TRUE(found);
    const Ended e = run(text);
    EXPECT_EQ(e.status, 1) << e.console;
    EXPECT_FALSE(fs::exists(dir_ / "m.NCV"));
    if (cut.stop != nullptr) {
      EXPECT_NE(e.console.find(cut.stop), std::string::npos) << e.console;
      continue;
    }
    // The reader's message, the card it could not read and the stop.
    const auto message = e.console.find("*** ERROR IN READING THE FOLLOWING INPUT (FREE) ***");
    EXPECT_NE(message, std::string::npos) << e.console;
    EXPECT_NE(e.console.find("The input file ends inside a section", message), std::string::npos) << e.console;
    const std::string report = read_file(dir_ / "m.out");
    EXPECT_NE(report.find("The input file ends inside a section"), std::string::npos);
  }
}

}  // namespace
}  // namespace zandor::driver
