#pragma once
// The closing result file (NCV): written last, it tells the post-processor
// how many load cases the result files hold and that they are of the current
// format. Three records: the number of load cases with results (4-byte
// integer); an 8-byte real, the number of the load case that did not converge
// (0.0 when every case converged); the format mark 1 (4-byte integer).
#include <filesystem>
#include <optional>

namespace zandor::report {

inline constexpr int kCurrentResultFormat = 1;

struct ClosingRecord {
  int load_cases = 0;
  int unconverged_case = 0;  // 0: every load case converged
  int format = kCurrentResultFormat;
};

void write_closing_file(const std::filesystem::path& name, const ClosingRecord& record);

// Nothing when the file is missing or does not hold the three records.
std::optional<ClosingRecord> read_closing_file(const std::filesystem::path& name);

}  // namespace zandor::report
