/*
 * Writes the PIL sequential file as a fixed sequence of records, each built in one RecordBuilder
 * and flushed by put. The records are: the counts, the grid layout, one record per missing pile,
 * the x and then y spacings as 4-byte reals, and each pile's element segments. Then come a record
 * of 1s, the free-length subelement count, each pile's length and free height, and each pile's
 * batter triple. The second overload opens the PIL unit and then writes to it.
 */
#include "zandor/report/pile_file.h"

#include <cassert>

#include "zandor/soil/pile_geometry.h"

namespace zandor::report {

namespace {

// Index of a table stored column after column with leading dimension ld; for example, missing pile
// k's pair is at 2k and 2k + 1.
std::size_t at(int i, int j, int ld) { return static_cast<std::size_t>(i + ld * j); }

}  // namespace

void write_pile_file(SequentialFile& pil, const PilHeader& h) {
  const int n = h.nodes_per_pile;
  // The header's pile count must match soil::pile_count for the grid and its missing piles.
  assert(h.piles == soil::pile_count(h.npx, h.npy, h.nmiss));
  RecordBuilder r;
  auto put = [&pil, &r] {
    pil.write(r);
    // Clearing after each write keeps one record's values out of the next.
    r.clear();
  };
  r.i32(h.piles * n).i32(h.load_cases);
  put();
  r.i32(h.npx).i32(h.npy).i32(h.nmiss).i32(h.piles).i32(h.kfix).i32(n);
  put();
  for (int k = 0; k < h.nmiss; ++k) {
    r.i32(h.missing[at(0, k, 2)]).i32(h.missing[at(1, k, 2)]);
    put();
  }
  // The file holds the spacings as 4-byte reals.
  for (int i = 0; i < h.npx - 1; ++i) r.f32(static_cast<float>(h.sx[static_cast<std::size_t>(i)]));
  put();
  for (int j = 0; j < h.npy - 1; ++j) r.f32(static_cast<float>(h.sy[static_cast<std::size_t>(j)]));
  put();
  for (int p = 0; p < h.piles; ++p) {
    // Every pile is written with the same element segment list.
    for (int e = 0; e < n - 1; ++e) r.i32(h.element_segments[static_cast<std::size_t>(e)]);
    put();
  }
  for (int p = 0; p < h.piles; ++p) r.i32(1);
  put();
  r.i32(h.free_length_subelements);
  put();
  for (int p = 0; p < h.piles; ++p) {
    r.f32(static_cast<float>(h.pile_length)).f32(static_cast<float>(h.free_height));
    put();
  }
  for (int p = 0; p < h.piles; ++p) {
    // Pile p's component c is at p + piles * c.
    for (int c = 0; c < 3; ++c) r.f32(static_cast<float>(h.batter_table[at(p, c, h.piles)]));
    put();
  }
}

void write_pile_file(UnitTable& units, const RunFileNames& names, int unit, const PilHeader& header) {
  open_job_file(units, names, unit, "PIL", static_cast<int>(OpenMode::sequential));
  write_pile_file(units.sequential(unit), header);
}

}  // namespace zandor::report
