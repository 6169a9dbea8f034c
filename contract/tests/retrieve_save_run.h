#pragma once
// Retrieve and Save as a user does them, in Zandor_gen headless, and the
// comparison of the runs of the file retrieved and of the file saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "example_run.h"
#include "gen_script.h"

namespace zandor::testing {

// Zandor_gen run headless in `dir` on the fixed script, with one click in
// the message box for each notice Retrieve is expected to show, and the
// answer "New" (the mixed form) where Save asks for the form of a file read
// in it, or "Old" (kips and inches) where `inches_form`. The saved text,
// empty when the session saved nothing; `status` the session's exit status
// (a file Retrieve refuses leaves the script short of clicks).
inline std::string retrieve_and_save_status(const std::filesystem::path& dir, const std::string& text, int notices,
                                            int& status, bool mixed_form = false, bool inches_form = false) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "in.in", std::ios::binary) << text;
  std::string script;
  std::istringstream fixture(read_file(std::filesystem::path(ZANDOR_TEST_DATA) / "retrieve_save.script"));
  for (std::string line; std::getline(fixture, line);) {
    if (line == "file out.in" && mixed_form) script += "click 130 319\n";
    if (line == "file out.in" && inches_form) script += "click 243 319\n";
    script += line + "\n";
    if (line == "file in.in")
      for (int k = 0; k < notices; ++k) script += "click 259 257\n";
  }
  status = run_gen_script(dir, script);
  return read_file(dir / "out.in");
}

// As above, for a session expected to end normally.
inline std::string retrieve_and_save(const std::filesystem::path& dir, const std::string& text, int notices,
                                     bool mixed_form = false, bool inches_form = false) {
  int status = -1;
  std::string saved = retrieve_and_save_status(dir, text, notices, status, mixed_form, inches_form);
  EXPECT_EQ(status, 0) << read_file(dir / "session.log");
  return saved;
}

// The rows of the report that carry results, from the first load case on:
// every line with a decimal value, and the convergence lines. Page headers
// and the headings repeated on a new page are left out, since the input echo
// before them may differ in length.
inline std::vector<std::string> result_rows(const std::filesystem::path& report) {
  std::istringstream in(read_file(report));
  static const std::regex value(R"(\d\.\d)");
  std::vector<std::string> rows;
  bool results = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("LOAD CASE #=") != std::string::npos) results = true;
    if (!results || line.find("Analysis Run on") != std::string::npos) continue;
    if (std::regex_search(line, value) || line.find("CONVERGENCE") != std::string::npos) rows.push_back(line);
  }
  return rows;
}

// The result files of a run in `dir`, by name (the input and report aside).
inline std::vector<std::pair<std::string, std::string>> result_files(const std::filesystem::path& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == "m.in" || name == "m.out") continue;
    files.emplace_back(name, read_file(e.path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The saved file's run in `saved` wrote the same result files, byte for
// byte, as the original's in `original`; returns how many the original's
// run wrote (none when the engine refused both).
inline std::size_t expect_same_result_files(const std::filesystem::path& original, const std::filesystem::path& saved, const std::string& saved_text) {
  const auto expected = result_files(original);
  const auto got = result_files(saved);
  EXPECT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < std::min(got.size(), expected.size()); ++k)
    EXPECT_TRUE(got[k] == expected[k]) << got[k].first << " differs\n" << saved_text;
  return expected.size();
}

}  // namespace zandor::testing
