/*
 * Assembles the skyline stiffness matrix and the load vectors from the element stiffness files.
 * The matrix is zeroed first, but loads are only added onto what it already holds. Each file is
 * rewound and read for exactly f.records records. Each record is checked for read status, layout,
 * equation range and profile before it is scattered, and any failure stops the run through
 * cannot_read with the file name and record number.
 */
#include "zandor/fem/form_stiffness.h"

#include <algorithm>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/fem/element_records.h"

namespace zandor::fem {

namespace {

[[noreturn]] void cannot_read(DiagnosticSink& sink, const ElementFile& f, int record, const char* why) {
  std::vector<std::string> lines{"", ""};
  // Two blank lines lead, then the formatted error, the reason and the file's record count.
  for (auto& l : message_lines("(' *** ERROR - CAN NOT READ ELEMENT NUMBER ',I5,' OF FILE ',A)", {record, f.name})) {
    lines.push_back(l);
  }
  lines.push_back(std::string(" *** ") + why);
  lines.push_back(list_line({"loop, numtot = ", f.records}));
  lines.push_back("");
  sink.stop(lines);
}

}  // namespace

void form_stiffness(std::span<ElementFile> files, SkylineStorage& k, std::span<double> loads,
                    int nload, DiagnosticSink& sink) {
  sink.note({"", " FORMATION OF STIFFNESS MATRIX", ""}, Shown::screen_only);
  std::fill(k.values().begin(), k.values().end(), 0.0);
  const int neq = k.neq();
  std::vector<std::byte> data;
  for (ElementFile& f : files) {
    f.file.rewind();
    for (int rec = 1; rec <= f.records; ++rec) {
      const ReadStatus status = f.file.read(data);
      if (status == ReadStatus::end_of_file) cannot_read(sink, f, rec, "THE FILE ENDS BEFORE ITS LAST ELEMENT");
      if (status != ReadStatus::ok) cannot_read(sink, f, rec, "THE RECORD IS DAMAGED");
      const auto r = parse_stiffness_record(data, nload);
      if (!r) cannot_read(sink, f, rec, "THE RECORD IS SHORT OR ITS COUNTS ARE WRONG");
      const int nd = r->nd();
      // Every equation is range-checked before any term of the record is added.
      for (int i = 0; i < nd; ++i) {
        if (r->lm[static_cast<std::size_t>(i)] >= neq) cannot_read(sink, f, rec, "AN EQUATION NUMBER LIES BEYOND THE LAST EQUATION");
      }
      for (int i = 0; i < nd; ++i) {
        const int a = r->lm[static_cast<std::size_t>(i)];
        if (a < 0) continue;
        for (int j = i; j < nd; ++j) {
          const int b = r->lm[static_cast<std::size_t>(j)];
          if (b < 0) continue;
          // lm need not be ascending, so each pair is mapped to the upper term (lo, hi) that the
          // skyline stores.
          const int lo = std::min(a, b), hi = std::max(a, b);
          if (!k.in_profile(lo, hi)) cannot_read(sink, f, rec, "THE ELEMENT COUPLES EQUATIONS OUTSIDE THE MATRIX PROFILE");
          k.at(lo, hi) += r->s(i, j);
        }
        if (loads.empty()) continue;
        for (int l = 0; l < nload; ++l) {
          // Load case l starts at l * neq; for example, equation 7 of case 1 with neq = 100 adds
          // into loads[107].
          loads[static_cast<std::size_t>(a + neq * l)] += r->loads[static_cast<std::size_t>(i + nd * l)];
        }
      }
    }
  }
}

}  // namespace zandor::fem
