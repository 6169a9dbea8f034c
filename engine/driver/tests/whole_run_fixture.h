#pragma once
// Whole engine runs in a folder of the test's own: the input written there, a
// headless platform with a fixed start time, the stages of run_engine up to
// the end of the load cases, and the run's files read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "zandor/common/testing/test_paths.h"
#include "zandor/driver/run_stages.h"
#include "zandor/platform/headless.h"

namespace zandor::driver {

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A report line's blank-separated words.
inline std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// The largest failure ratio the report prints.
inline double largest_printed_ratio(const std::string& report) {
  std::istringstream in(report);
  double largest = 0.0;
  const std::string label = " The failure ratio =";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(label, 0) == 0) largest = std::max(largest, std::stod(line.substr(label.size())));
  return largest;
}

// The sums of the Z and X columns of the report's tip-spring table, over its
// first `piles` rows.
struct TipSums {
  double z = 0.0;
  double x = 0.0;
};
inline TipSums tip_sums(const std::string& report, int piles = 4) {
  TipSums sum;
  const auto at = report.find("Pile Tip SPRING FORCES");
  if (at == std::string::npos) return sum;
  std::istringstream rows(report.substr(report.find("RY", at) + 2));
  for (int p = 0; p < piles; ++p) {
    int number = 0, node = 0, load = 0;
    double z = 0.0, x = 0.0;
    std::string rest;
    rows >> number >> node >> load >> z >> x;
    std::getline(rows, rest);
    sum.z += z;
    sum.x += x;
  }
  return sum;
}

// Replaces the first `from` in `text`, which must hold it.
inline void replace(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The text of a shipped example model.
inline std::string example(const char* name) {
  return read_file(std::filesystem::path(ZANDOR_SOURCE_DIR) / "examples" / name);
}

// The stages of run_engine up to the end of the load cases, so that a test
// can look at what they produce.
inline AnalysedInput analyse(Services& run) {
  const RunStart start = start_run(run);
  if (start.exit_status)
    throw std::runtime_error("the run ended at its start with status " + std::to_string(*start.exit_status));
  std::ifstream input_file = open_run_files(run, start.line);
  AnalysedInput analysed = analyse_input(run, input_file);
  // A run driven stage by stage ends here: its files take their names (the
  // open ones go on being written under them) and their locks go, so that the
  // test reads them and another run in the same folder may follow.
  run.outputs.settle(RunEnd::complete);
  return analysed;
}

class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = test_temp_path(std::string("zandor_run_") + test->test_suite_name() + "_" + test->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A platform whose command line runs m.in (written here) into m.out.
  std::unique_ptr<platform::HeadlessPlatform> layer(const std::string& input_text) {
    std::ofstream(dir_ / "m.in", std::ios::binary) << input_text;
    platform::HeadlessOptions o;
    o.arguments = {"zandor", "i:" + (dir_ / "m.in").string(), "o:" + (dir_ / "m.out").string()};
    o.unattended = true;
    o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
    return std::make_unique<platform::HeadlessPlatform>(o);
  }

  // Runs `text` to the end of its load cases and returns what the stages
  // produced; the run and its files stay until the next call.
  AnalysedInput& run_to_cases(const std::string& text) {
    end_run();
    platform_ = layer(text);
    run_ = std::make_unique<Services>(*platform_);
    analysed_.emplace(analyse(*run_));
    return *analysed_;
  }
  // The largest failure ratio the report of `text`, a run of one load case,
  // prints (read once the run's files are closed and the report complete).
  double printed_ratio_of_one_case(const std::string& text) {
    {
      auto p = layer(text);
      Services run(*p);
      const AnalysedInput analysed = analyse(run);
      EXPECT_EQ(analysed.results.outcomes.size(), 1u);
    }
    return largest_printed_ratio(read_file(dir_ / "m.out"));
  }
  // Ends the newest run_to_cases, so that its files are complete.
  void end_run() {
    analysed_.reset();
    run_.reset();
  }
  // The services of the newest run_to_cases.
  Services& services() { return *run_; }
  // The platform of the newest run_to_cases.
  const platform::HeadlessPlatform& platform() const { return *platform_; }

  // What the run showed on its console, a line per entry.
  std::string console(const platform::HeadlessPlatform& p) const {
    std::string text;
    for (const auto& e : p.log())
      if (e.kind == platform::LogKind::console) text += e.text + "\n";
    return text;
  }

  std::filesystem::path dir_;

 private:
  std::unique_ptr<platform::HeadlessPlatform> platform_;
  std::unique_ptr<Services> run_;
  std::optional<AnalysedInput> analysed_;
};

}  // namespace zandor::driver
