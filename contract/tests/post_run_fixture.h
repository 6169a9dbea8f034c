#pragma once
// The result files of one run, written through the engine's own writers
// record kind by record kind: a pier on a 2 x 2 pile group (one cap cell, a
// connector and two pier members, a bearing spring) or the pile group alone,
// two load cases. Every value is a function of where it stands, so that a
// reader's result can be checked by hand. (The engine cannot yet run a pier
// with a cap end to end; these are the records such a run writes.)
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "zandor/common/cap_stress_records.h"
#include "zandor/common/closing_records.h"
#include "zandor/common/contour_records.h"
#include "zandor/common/load_case_records.h"
#include "zandor/common/maxima_records.h"
#include "zandor/common/structure_records.h"
#include "zandor/model/equations.h"
#include "zandor/report/pile_file.h"
#include "zandor/report/pile_segment_records.h"
#include "zandor/report/plot_records.h"
#include "zandor/section/section.h"

namespace zandor::post::testing {

namespace fs = std::filesystem;

using Bytes = std::vector<char>;

inline Bytes bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void put_bytes(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// One file of a sound run damaged as a fuzz input says: byte 0 picks the
// file (by its place in name order) and whether it is overwritten in place or
// cut and continued, bytes 1 and 2 give the position, the rest are the new
// bytes. The file's name and its damaged bytes; nothing for an input shorter
// than three bytes.
inline std::optional<std::pair<std::string, Bytes>> fuzz_damage(const std::map<std::string, Bytes>& files,
                                                                std::span<const std::uint8_t> data) {
  if (data.size() < 3 || files.empty()) return std::nullopt;
  auto it = files.begin();
  std::advance(it, data[0] % files.size());
  const bool cut = (data[0] / files.size()) % 2 == 1;
  Bytes b = it->second;
  const std::size_t at = (std::size_t{data[1]} | std::size_t{data[2]} << 8) % (b.size() + 1);
  const Bytes rest(data.begin() + 3, data.end());
  if (cut) {
    b.resize(at);
    b.insert(b.end(), rest.begin(), rest.end());
  } else {
    for (std::size_t k = 0; k < rest.size() && at + k < b.size(); ++k) b[at + k] = rest[k];
  }
  return std::pair{it->first, std::move(b)};
}

constexpr int kCases = 2;

struct Options {
  bool structure = true;   // the pier; false: the pile group alone
  double free_height = 0.0;
  int kfix = 0;            // pinned heads
  std::optional<int> nnode_written;  // a damaged node count in the sizes record
  int first_equation = 0;  // non-zero: node 1's first equation number as the file holds it
  int springs_announced = 1;
  bool mom_header = true;
  int units = 3;
  int ncv_cases = 2;
  int ncv_mark = 1;
  int axl_first = 0;  // the engine writes 0
  int pil_cases = kCases;  // load cases the pile file's head announces
};

constexpr int kNpp = 5;
constexpr int kPiles = 4;
constexpr double kPileLength = 240.0;
inline const std::vector<double> kSx{60.0};
inline const std::vector<double> kSy{48.0};
inline const std::vector<double> kBatter{2.0, 0.0, 0.0, 0.0,   // x batter of piles 1 .. 4
                                  0.0, 0.0, -3.0, 0.0,  // y batter
                                  0.0, 0.0, 0.0, 0.0};

// Values of the files, each a function of where it stands.
inline double plf_value(int c, int node, int j) { return 100.0 * c + node + 0.125 * j; }
inline double pil_value(int c, int pile, int n, int j) { return -(1000.0 * c + 10.0 * pile + n + 0.125 * j); }
inline double frame_axial(int c, int k) { return 10.0 * c + k; }
inline double pile_axial(int c, int k) { return -(10.0 * c + k); }
inline double pile_moment(int c, int k) { return 12.0 * (c + k); }  // kip-inches
inline float stress(int c, int comp, int q) { return static_cast<float>(1000 * c + 100 * comp + q); }

// Structure nodes: pile heads 1 to 4 at the cap corners, the other five
// nodes of the cap cell 5 to 9, the pier 10 to 12 above the cell's centre.
inline int model_nodes(const Options& o) { return o.structure ? 12 : kPiles; }

inline void write_run(const fs::path& dir, const Options& o) {
  const int nnode = model_nodes(o);
  const fs::path base = dir / "pier";
  auto name = [&base](const char* ext) { return fs::path(base.string() + "." + ext); };

  // Plot file.
  auto plf = SequentialFile::open(name("PLF"));
  section::SectionTables tables;
  {
    section::CurrentSection pile;
    pile.geometry = section::CircularGeometry{};
    pile.dia = 18.0;
    DiagnosticSink sink;
    section::store_section(tables, 1, pile, sink);
  }
  report::write_pile_segment_records(plf, tables, 1);
  write_plot_model_header(plf, "pier.in");
  model::StructureControl sc;
  sc.kind = o.structure ? model::StructureType::pier : model::StructureType::none;
  sc.columns = o.structure ? 1 : 0;
  std::vector<double> x(nnode), y(nnode), z(nnode);
  model::EquationNumbers id(nnode);
  const std::array<std::array<double, 3>, 12> xyz{{{0, 48, 0},   {60, 48, 0}, {0, 0, 0},  {60, 0, 0},
                                                   {30, 48, 0},  {0, 24, 0},  {30, 24, 0}, {60, 24, 0},
                                                   {30, 0, 0},   {30, 24, -12}, {30, 24, -72}, {30, 24, -132}}};
  for (int k = 0; k < nnode; ++k) {
    x[k] = xyz[k][0];
    y[k] = xyz[k][1];
    z[k] = xyz[k][2];
    for (int j = 0; j < 6; ++j) id[k][j] = (k == 11 && j == 2) ? model::no_equation : 6 * k + j;
  }
  if (o.first_equation != 0) id[0][0] = model::equation_from_file(o.first_equation);
  report::write_structure_records(plf, sc, o.nnode_written.value_or(nnode), nnode,
                                  static_cast<model::UnitsOption>(o.units));
  report::write_coordinate_records(plf, x, y, z, nnode);
  report::write_equation_records(plf, id);
  if (o.structure) {
    write_plot_group_header(plf, ElementKind::frame, 3);
    write_plot_element(plf, {1, {7, 10, 0, 1, 0}});   // connector, property 1
    write_plot_element(plf, {2, {10, 11, 0, 2, 0}});
    write_plot_element(plf, {3, {11, 12, 0, 3, 1}});
    write_plot_group_header(plf, ElementKind::cap_shell, 1);
    write_plot_element(plf, {1, {1, 5, 2, 6, 7, 8, 3, 9, 4}});  // the cell row by row
    write_plot_group_header(plf, ElementKind::spring, o.springs_announced);
    write_plot_element(plf, {1, {12}});
  } else {
    write_plot_group_header(plf, ElementKind::frame, 0);
    write_plot_group_header(plf, ElementKind::cap_shell, 0);
    write_plot_group_header(plf, ElementKind::spring, 0);
  }
  for (int c = 1; c <= kCases; ++c) {
    std::vector<NodeValues> d(nnode);
    for (int k = 0; k < nnode; ++k)
      for (int j = 0; j < 6; ++j) d[k][j] = plf_value(c, k + 1, j);
    write_node_values(plf, d);
  }
  // The closing records (the second is as long as a displacement record).
  MaximaPlaces places;
  places.load_case.fill(1);
  places.pile.fill(2);
  write_maxima_places(plf, places);
  plf.close();

  // Pile file.
  auto pil = SequentialFile::open(name("PIL"));
  const std::vector<int> segments(kNpp - 1, 1);
  report::PilHeader ph;
  ph.npx = 2;
  ph.npy = 2;
  ph.load_cases = o.pil_cases;
  ph.batter_table = kBatter;
  ph.piles = kPiles;
  ph.sx = kSx;
  ph.sy = kSy;
  ph.kfix = o.kfix;
  ph.nodes_per_pile = kNpp;
  ph.element_segments = segments;
  ph.pile_length = kPileLength;
  ph.free_height = o.free_height;
  report::write_pile_file(pil, ph);
  for (int c = 1; c <= kCases; ++c) {
    for (int p = 1; p <= kPiles; ++p) {
      std::vector<double> u;
      for (int n = 0; n < kNpp; ++n)
        for (int j = 0; j < 6; ++j) u.push_back(pil_value(c, p, n, j));
      write_pile_case(pil, u);
    }
  }
  pil.close();

  const int frames = o.structure ? 3 : 0;
  const int pe = kPiles * (kNpp - 1);
  auto axl = SequentialFile::open(name("AXL"));
  auto mom = SequentialFile::open(name("MOM"));
  write_axl_header(axl, {o.axl_first, frames});
  if (o.mom_header) write_mom_header(mom, frames);
  for (int c = 1; c <= kCases; ++c) {
    AxlMomGroup fa{AxlMomKind::pier_frames, {}};
    AxlMomGroup fm{AxlMomKind::pier_frames, {}};
    for (int k = 1; k <= frames; ++k) {
      fa.values.push_back(frame_axial(c, k));
      fm.values.push_back(frame_axial(c, k) * 2);
    }
    AxlMomGroup pa{AxlMomKind::pile_elements, {}};
    AxlMomGroup pm{AxlMomKind::pile_elements, {}};
    for (int k = 1; k <= pe; ++k) {
      pa.values.push_back(pile_axial(c, k));
      pm.values.push_back(pile_moment(c, k));
    }
    // The groups may come in either order.
    if (frames > 0 && c == 1) write_axl_mom_group(axl, fa);
    write_axl_mom_group(axl, pa);
    if (frames > 0 && c == 2) write_axl_mom_group(axl, fa);
    if (frames > 0) write_axl_mom_group(mom, fm);
    write_axl_mom_group(mom, pm);
  }
  axl.close();
  mom.close();

  auto vmd = DirectFile::open(name("VMD"), vmd_record_length);
  for (int c = 1; c <= kCases; ++c) {
    for (int k = 1; k <= pe + frames; ++k) {
      VmdRecord r{};
      r[0] = static_cast<float>(c);
      r[1] = static_cast<float>(k);
      write_vmd_record(vmd, vmd_record_number(c, pe + frames, k), r);
    }
  }
  vmd.close();

  if (o.structure) {
    auto str = SequentialFile::open(name("STR"));
    for (int c = 1; c <= kCases; ++c) {
      CapStressCase sc8;
      for (int comp = 0; comp < 8; ++comp)
        for (int q = 0; q < 8; ++q) sc8.values[comp].push_back(stress(c, comp, q));
      write_cap_stress_case(str, sc8);
    }
    str.close();
  }

  auto sli = SequentialFile::open(name("SLI"));
  SliHeader sh;
  sh.pile_sections = 1;
  sh.pier_sections = 1;
  sh.partial_fixity = 1;
  sh.kinds = {1, 2, 1};
  write_sli_header(sli, sh);
  for (int s = 0; s < 3; ++s) {
    SliSection sec;
    sec.max_tension = 100.0F + s;
    sec.x3_compression = 1.0F + s;
    sec.x2_compression = 2.0F + s;
    sec.x3_tension = 3.0F + s;
    sec.x2_tension = 4.0F + s;
    for (int row = 0; row < 2 - (s == 1 ? 2 : 0) + (s == 2 ? 1 : 0); ++row) {
      std::vector<float> v;
      for (int i = 0; i < 13; ++i) v.push_back(static_cast<float>(1000 * s + 100 * row + i));
      sec.rows.push_back(v);
    }
    write_contour_curves(sli, sec);
  }
  sli.close();

  if (o.ncv_cases >= 0) write_closing_file(name("NCV"), {o.ncv_cases, 0, o.ncv_mark});
}

}  // namespace zandor::post::testing
