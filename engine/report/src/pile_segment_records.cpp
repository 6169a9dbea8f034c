#include "zandor/report/pile_segment_records.h"

namespace zandor::report {

void write_pile_segment_records(SequentialFile& plf, const section::SectionTables& tables, int nseg) {
  plf.write(RecordBuilder().i32(1));
  plf.write(RecordBuilder().i32(nseg));
  for (int i = 1; i <= nseg; ++i) {
    const section::CurrentSection& s = tables.slot(i);
    plf.write(RecordBuilder().i32(static_cast<std::int32_t>(s.kind)).f64(s.dia).f64(s.width).f64(s.depth));
  }
}

}  // namespace zandor::report
