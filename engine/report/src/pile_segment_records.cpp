/*
 * Writes the section records of a plot file: a record holding 1, one holding nseg, then one record
 * per section slot from 1 to nseg. Each section record holds the section's kind code, its
 * diameter, and the width and depth of its outline.
 */
#include "zandor/report/pile_segment_records.h"

#include <type_traits>
#include <variant>

namespace zandor::report {

void write_pile_segment_records(SequentialFile& plf, const section::SectionTables& tables, int nseg) {
  plf.write(RecordBuilder().i32(1));
  plf.write(RecordBuilder().i32(nseg));
  for (int i = 1; i <= nseg; ++i) {
    const section::CurrentSection& s = tables.slot(i);
    // Width and depth of a rectangle or an H-pile; a circle has none.
    struct Outline {
      double width = 0.0, depth = 0.0;
    };
    // A rectangle gives its width and depth, an H-pile its flange width and depth, and any other
    // geometry zeros.
    const Outline o = std::visit(
        [](const auto& g) {
          using G = std::decay_t<decltype(g)>;
          if constexpr (std::is_same_v<G, section::RectangularGeometry>) return Outline{g.width, g.depth};
          if constexpr (std::is_same_v<G, section::HPileGeometry>) return Outline{g.h.flange_width, g.h.depth};
          return Outline{};
        },
        s.geometry);
    plf.write(RecordBuilder().i32(static_cast<std::int32_t>(s.kind())).f64(s.dia).f64(o.width).f64(o.depth));
  }
}

}  // namespace zandor::report
