#pragma once
// The plot file's closing records, written once after the last load case:
// for each of the run's thirteen maxima (in the order of the final table)
// its load case and then its pile, 26 four-byte integers; then a record of
// twelve four-byte zeros. The engine writes them, the post-processor reads
// them to find where each maximum occurred.
#include <array>
#include <optional>

#include "zandor/common/record_file.h"

namespace zandor {

struct MaximaPlaces {
  std::array<int, 13> load_case{};
  std::array<int, 13> pile{};
};

void write_maxima_places(SequentialFile& plf, const MaximaPlaces& m);
// Nothing at the clean end of the file; a short or damaged record throws
// FileError naming PLF.
std::optional<MaximaPlaces> read_maxima_places(SequentialFile& plf);

}  // namespace zandor
