#pragma once
// The closing result file (NCV): its one writer and one parser live with the
// other result records in common/, where the post-processor reads it too.
#include "zandor/common/closing_records.h"

namespace zandor::report {

using zandor::ClosingRecord;
using zandor::kCurrentResultFormat;
using zandor::read_closing_file;
using zandor::write_closing_file;

}  // namespace zandor::report
