#pragma once
// The closing result file (NCV): written last, it tells the post-processor
// how many load cases the result files hold and that they are of the current
// format. Three records: the number of load cases with results (4-byte
// integer); an 8-byte real, the number of the load case that did not converge
// (0.0 when every case converged); the format mark 1 (4-byte integer). The
// engine writes it and the post-processor reads it through these two
// routines only.
#include <filesystem>
#include <optional>

#include "zandor/common/output_files.h"

namespace zandor {

inline constexpr int kCurrentResultFormat = 1;

struct ClosingRecord {
  int load_cases = 0;
  int unconverged_case = 0;  // 0: every load case converged
  int format = kCurrentResultFormat;
};

// The file is made afresh, or written in place (see open_output).
void write_closing_file(const WrittenFile& file, const ClosingRecord& record);
void write_closing_file(const std::filesystem::path& name, const ClosingRecord& record);

// Nothing when the file is missing or its first or third record is not one
// integer. The second record is only a note: read back when it is the
// 8-byte real the engine writes, passed over (unconverged_case 0) whatever
// else it holds. The file is opened for reading only.
std::optional<ClosingRecord> read_closing_file(const std::filesystem::path& name);

}  // namespace zandor
