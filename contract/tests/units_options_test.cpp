// Every shipped example and verification model written in each units option
// (every input value converted by the exact factor of its dimension) must
// give the results of its kip-inch original: every result file read back
// through the parsers the post-processor uses, and the foundation stiffness a
// stiffness run prints in its report, converted back and compared value by
// value.
//
// The tolerance is 1e-4 relative: the engine keeps a few rounded constants
// where formulas calibrated in one unit system serve another: 6894.0 kPa per
// ksi and 271430.0 kN/m^3 per kip/in^3 in the axial soil curves (1.1e-4 and
// 6.3e-5 below the exact factors; pile axial forces move by 2.3e-5), and
// 1.4504197e-4 ksi per kPa with 39.3696 inches per metre in the confined
// concrete model (2.9e-5 and 1.2e-5 off; interaction capacities move by
// 2.1e-5). The unit weight of water is 9.81 kN/m^3 in the metric options and
// 3.611111E-5 kip/in^3 (62.4 pcf) in the others, which is 9.80226 kN/m^3: the
// metric options take 7.9e-4 more water off a unit weight below the water
// table, so that a soft clay, whose curves rest on the effective unit weight,
// moves its results by up to 7e-4 (listed below as a known difference).
// A value near zero is held to an absolute floor of 1e-5 of the largest value
// of its kind in that run (a level's axial load near zero is the difference of
// fibre forces thousands of times larger, kept in 4-byte reals). The contour
// exponents are held to 1e-3: fitted to those capacities by an iteration that
// stops at a finite gradient, they move by up to 1.6e-4.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "example_run.h"
#include "unit_conversion.h"
#include "zandor/common/cap_stress_records.h"
#include "zandor/common/closing_records.h"
#include "zandor/common/contour_records.h"
#include "zandor/common/load_case_records.h"
#include "zandor/common/maxima_records.h"
#include "zandor/common/structure_records.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/post/plot_work_array.h"
#include "zandor/post/result_readers.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

constexpr double kRelative = 1.0e-4;
constexpr double kFloor = 1.0e-5;

// One kind of value of one result file, in the units of the run that wrote it.
struct Stream {
  std::string name;
  Dimension dimension;
  bool exact = false;  // counts, numbers, codes
  std::vector<double> values;
  double relative = kRelative;
  // Values read from the report carry this many significant digits; half a
  // unit of the last, in each run, comes on top of the tolerance.
  int printed_digits = 0;
  // When given, each value's own absolute floor, in the kip-inch run's units.
  std::vector<double> floors;
};

class Streams {
 public:
  Stream& operator()(const std::string& name, Dimension d, bool exact = false) {
    for (Stream& s : list_)
      if (s.name == name) return s;
    Stream& s = list_.emplace_back();
    s.name = name;
    s.dimension = d;
    s.exact = exact;
    return s;
  }
  void ints(const std::string& name, std::initializer_list<int> v) {
    auto& s = (*this)(name, dim::none, true);
    for (int x : v) s.values.push_back(x);
  }
  const std::deque<Stream>& list() const { return list_; }

 private:
  std::deque<Stream> list_;  // a stream in hand stays in place as others are added
};

std::uintmax_t size_of(const fs::path& p) {
  std::error_code ec;
  const auto n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

const std::array<Dimension, 6> kNodeValues{dim::inches, dim::inches, dim::inches, dim::none, dim::none, dim::none};

// The foundation flexibility and stiffness a stiffness run prints in its
// report (no result file holds them), in the run's own units: translations
// against translations, translations against rotations, rotations against
// rotations. A term is held to 1e-4 of its own size, and at least to 1e-4 of
// sqrt(a_ii a_jj), the largest a term of a positive definite matrix can have:
// the flexibility's couplings that are zero by symmetry come out of solves
// with tips held by 1.0E20 springs under caps a thousand times stiffer than
// the piles, and their noise reaches 1.6e-5 of that bound.
void read_printed_foundation_matrices(const fs::path& report, Streams& out) {
  std::ifstream in(report);
  if (!in) throw std::runtime_error("no report");
  const std::array<std::array<Dimension, 3>, 2> kinds{{
      {Dimension{1, -1, 1.0}, Dimension{1, 0, 1.0}, Dimension{1, 1, 1.0}},
      {Dimension{-1, 1, 1.0}, Dimension{-1, 0, 1.0}, Dimension{-1, -1, 1.0}},
  }};
  const std::array<const char*, 3> pairs{"translations", "translations and rotations", "rotations"};
  std::string line;
  while (std::getline(in, line)) {
    const bool stiffness = line == " Print of matrix STIFFNESS";
    if (!stiffness && line != " Print of matrix Averaged flexiblity") continue;
    const std::string what = stiffness ? "report foundation stiffness, " : "report foundation flexibility, ";
    std::array<std::array<double, 6>, 6> a{};
    int rows = 0;
    while (rows < 6 && std::getline(in, line)) {
      // A page break inside the matrix: the page heading and the matrix's title again.
      if (line.empty() || line.rfind(" COL# =", 0) == 0 || line.find(" Input File = ") == 0 ||
          line.rfind(" Print of matrix ", 0) == 0)
        continue;
      // (' ROW',I4,6E11.4): the fields may touch, as in 0.1060E+04-0.2829E-02.
      if (line.rfind(" ROW", 0) != 0 || line.size() != 8 + 6 * 11)
        throw std::runtime_error("a matrix of other than six free directions: " + line);
      for (int c = 0; c < 6; ++c) {
        const std::string field = line.substr(static_cast<std::size_t>(8 + 11 * c), 11);
        char* stop = nullptr;
        const double v = std::strtod(field.c_str(), &stop);
        if (stop != field.c_str() + field.size()) throw std::runtime_error("not a number in the report: " + line);
        a[static_cast<std::size_t>(rows)][static_cast<std::size_t>(c)] = v;
      }
      ++rows;
    }
    if (rows != 6) throw std::runtime_error("the report's matrix ends early");
    for (std::size_t i = 0; i < 6; ++i)
      for (std::size_t j = 0; j < 6; ++j) {
        const std::size_t rotations = (i >= 3 ? 1 : 0) + (j >= 3 ? 1 : 0);
        Stream& to = out(what + pairs[rotations], kinds[stiffness ? 0 : 1][rotations]);
        to.printed_digits = 4;
        to.values.push_back(a[i][j]);
        to.floors.push_back(kRelative * std::sqrt(std::abs(a[i][i] * a[j][j])));
      }
  }
}

// Every result file of the run `dir / m.*`, stream by stream. A file that does
// not read throws, and the comparison shows it.
Streams read_results(const fs::path& dir, int exit_status, int soil_components) {
  Streams out;
  out.ints("exit status", {exit_status});
  const auto ncv = read_closing_file(dir / "m.NCV");
  if (!ncv) return out;
  out.ints("NCV", {ncv->load_cases, ncv->unconverged_case, ncv->format});
  read_printed_foundation_matrices(dir / "m.out", out);
  const int cases = ncv->load_cases;

  auto plf = SequentialFile::open_read_only(dir / "m.PLF");
  auto pil = SequentialFile::open_read_only(dir / "m.PIL");
  if (!plf || !pil) throw std::runtime_error("no plot or pile file");
  const post::PlfHead head = post::read_plot_file_head(*plf, dir / "m.PLF", size_of(dir / "m.PLF"));
  auto& plf_head = out("PLF head: nodes, section list, title", dim::none, true);
  plf_head.values.push_back(head.nnode);
  plf_head.values.insert(plf_head.values.end(), head.section_list.begin(), head.section_list.end());
  for (char c : head.title) plf_head.values.push_back(c);
  post::PostResultHeader h;
  post::PlotWorkArray w;
  post::PlotStore store;
  int pil_cases = 0;
  post::read_pile_file_header(*pil, dir / "m.PIL", size_of(dir / "m.PIL"), head.nnode, h, pil_cases, w, store);
  out.ints("PIL head", {h.pile_node_total, h.npx, h.npy, h.missing_count, h.pile_head_kfix, h.nodes_per_pile, h.piles,
                        h.pile_element_count, pil_cases});
  auto& spacing = out("PIL spacings", dim::inches);
  spacing.values.insert(spacing.values.end(), w.x_spacings.begin(), w.x_spacings.end());
  spacing.values.insert(spacing.values.end(), w.y_spacings.begin(), w.y_spacings.end());
  const int nn = head.nnode + h.pile_node_total - h.piles;
  w.coordinates.assign(static_cast<std::size_t>(3 * nn), 0.0F);
  w.equations.assign(static_cast<std::size_t>(6 * nn), 0);
  std::int64_t equations = post::read_node_coordinates(*plf, dir / "m.PLF", w.coordinates, w.equations, head.nnode, nn);
  post::read_pile_geometry(*pil, dir / "m.PIL", h, head.nnode, nn, equations, w);
  out("PLF and PIL node coordinates", dim::inches).values.assign(w.coordinates.begin(), w.coordinates.end());
  auto& pile_lengths = out("PIL pile lengths", dim::inches);
  pile_lengths.values.assign(w.pile_lengths.begin(), w.pile_lengths.end());
  pile_lengths.values.insert(pile_lengths.values.end(), w.free_lengths.begin(), w.free_lengths.end());
  auto& codes = out("PIL segments, list values and missing positions", dim::none, true);
  codes.values.assign(w.pile_segments.begin(), w.pile_segments.end());
  codes.values.insert(codes.values.end(), w.pile_list_values.begin(), w.pile_list_values.end());
  codes.values.insert(codes.values.end(), w.missing_positions.begin(), w.missing_positions.end());
  // Per pile the X batter, the Y batter (run per 12 of depth, a ratio), then
  // the element length, column by column.
  for (std::size_t k = 0; k < w.pile_directions.size(); ++k) {
    const bool batter = k < 2 * static_cast<std::size_t>(h.piles);
    out(batter ? "PIL batters" : "PIL element lengths", batter ? dim::none : dim::inches)
        .values.push_back(w.pile_directions[k]);
  }
  out("PLF and PIL equation numbers", dim::none, true).values.assign(w.equations.begin(), w.equations.end());

  const auto groups = read_plot_element_groups(*plf);
  if (!groups) throw std::runtime_error("PLF element groups do not read");
  int frames = 0;
  int shells = 0;
  auto& elements = out("PLF elements", dim::none, true);
  for (const PlotElementGroup& g : *groups) {
    if (g.kind == ElementKind::frame) frames = static_cast<int>(g.elements.size());
    if (g.kind == ElementKind::cap_shell) shells = static_cast<int>(g.elements.size());
    elements.values.push_back(element_kind_code(g.kind));
    for (const PlotElement& e : g.elements) {
      elements.values.push_back(e.number);
      elements.values.insert(elements.values.end(), e.values.begin(), e.values.end());
    }
  }

  const auto nodes = [&](SequentialFile& f, int count, const char* kind) {
    const auto v = read_node_values(f, count, kind);
    if (!v) throw std::runtime_error(std::string(kind) + " ends early");
    for (const NodeValues& n : *v)
      for (int k = 0; k < 6; ++k)
        out(std::string(kind) + (k < 3 ? " translations" : " rotations"), kNodeValues[static_cast<std::size_t>(k)])
            .values.push_back(n[static_cast<std::size_t>(k)]);
  };
  for (int c = 0; c < cases; ++c) {
    nodes(*plf, head.nnode, "PLF");
    nodes(*pil, h.piles * h.nodes_per_pile, "PIL");
  }
  // The places of the maxima (case and pile) are not compared: where piles of
  // a symmetric group share a maximum, rounding picks which of them is named.
  out.ints("PLF maxima places written", {read_maxima_places(*plf).has_value()});

  // AXL and MOM: the pile group in kips and kip-inches in every option; the
  // pier members' moments in kip-feet in the mixed option.
  for (const char* kind : {"AXL", "MOM"}) {
    auto f = SequentialFile::open_read_only(dir / (std::string("m.") + kind));
    if (!f) throw std::runtime_error(std::string("no ") + kind);
    if (std::string(kind) == "AXL") {
      const auto ah = read_axl_header(*f);
      if (ah) out.ints("AXL head", {ah->first, ah->frame_values});
    } else if (const auto mh = read_mom_header(*f)) {
      out.ints("MOM head", {*mh});
    }
    const bool axial = std::string(kind) == "AXL";
    while (const auto g = read_axl_mom_group(*f, kind)) {
      const bool piles = g->kind == AxlMomKind::pile_elements;
      const Dimension d = axial ? dim::force : piles ? dim::kip_in : dim::kip_ft;
      auto& s = out(std::string(kind) + (piles ? " pile elements" : " pier members"), d);
      s.values.insert(s.values.end(), g->values.begin(), g->values.end());
    }
  }

  // VMD: fifteen places per pile element, then per pier member.
  {
    auto vmd = DirectFile::open_read_only(dir / "m.VMD", vmd_record_length);
    if (!vmd) throw std::runtime_error("no VMD");
    DirectFile& f = *vmd;
    const int items = h.pile_element_count + frames;
    for (int c = 1; c <= cases; ++c)
      for (int k = 1; k <= items; ++k) {
        const auto r = read_vmd_record(f, vmd_record_number(c, items, k));
        if (!r) throw std::runtime_error("VMD ends early");
        const std::string who = k <= h.pile_element_count ? "VMD pile " : "VMD pier ";
        out(who + "distributed loads", dim::force_per_length).values.push_back((*r)[0]);
        for (int p = 1; p <= 4; ++p)
          out(who + "shears", dim::force).values.push_back((*r)[static_cast<std::size_t>(p)]);
        for (int p = 5; p <= 9; ++p)
          out(who + "moments", dim::kip_ft).values.push_back((*r)[static_cast<std::size_t>(p)]);
        out(who + "lengths", dim::inches).values.push_back((*r)[10]);
        for (int p = 11; p <= 12; ++p)
          out(who + "failure ratios", dim::none).values.push_back((*r)[static_cast<std::size_t>(p)]);
        for (int p = 13; p <= 14; ++p)
          out(who + "axial forces", dim::force).values.push_back((*r)[static_cast<std::size_t>(p)]);
      }
  }

  // SOI: per pile and node the soil's X, Y, axial forces and its torque.
  if (soil_components > 0) {
    auto f = SequentialFile::open_read_only(dir / "m.SOI");
    if (!f) throw std::runtime_error("no SOI");
    // The head record: piles and nodes per pile (no parser of its own, as no
    // program reads the file back).
    std::vector<std::byte> first;
    if (f->read(first) != ReadStatus::ok || first.size() != 8) throw std::runtime_error("SOI head");
    RecordParser p(first);
    const int piles = p.i32();
    out.ints("SOI head", {piles, p.i32()});
    for (int c = 0; c < cases; ++c)
      for (int p = 0; p < h.piles; ++p) {
        const auto r = read_soil_record(*f, h.nodes_per_pile * soil_components);
        if (!r) throw std::runtime_error("SOI ends early");
        for (std::size_t k = 0; k < r->size(); ++k)
          (k % static_cast<std::size_t>(soil_components) < 3 ? out("SOI forces", dim::force)
                                                             : out("SOI torques", dim::kip_in))
              .values.push_back((*r)[k]);
      }
  }

  // STR: plate moments per width (kip-in per in is kip-ft per ft), plate
  // shears per width, and membrane stresses (ksf in the mixed option).
  if (shells > 0) {
    auto f = SequentialFile::open_read_only(dir / "m.STR");
    if (!f) throw std::runtime_error("no STR");
    for (int c = 0; c < cases; ++c) {
      const auto s = read_cap_stress_case(*f);
      if (!s) throw std::runtime_error("STR ends early");
      for (int k = 0; k < cap_stress_components; ++k) {
        Stream& to = k < 3   ? out("STR plate moments", dim::force)
                     : k < 5 ? out("STR plate shears", dim::force_per_length)
                             : out("STR membrane stresses", dim::ksf);
        to.values.insert(to.values.end(), s->values[static_cast<std::size_t>(k)].begin(),
                         s->values[static_cast<std::size_t>(k)].end());
      }
    }
  }

  // SLI: per section its tension capacity and plastic centroid, then per row
  // the axial load, four moment capacities (kip-feet in the mixed option) and
  // eight exponents.
  if (auto f = SequentialFile::open_read_only(dir / "m.SLI")) {
    const auto sli = read_contour_curves(*f);
    if (!sli) throw std::runtime_error("SLI does not read");
    auto& head_ints = out("SLI head", dim::none, true);
    head_ints.values = {static_cast<double>(sli->header.pile_sections),  static_cast<double>(sli->header.pier_sections),
                        static_cast<double>(sli->header.partial_fixity), static_cast<double>(sli->header.rows),
                        static_cast<double>(sli->header.columns),        static_cast<double>(sli->complete)};
    head_ints.values.insert(head_ints.values.end(), sli->header.kinds.begin(), sli->header.kinds.end());
    // The exponents' fit stops at a finite gradient, which magnifies the
    // capacities' small differences (see the head of this file).
    Stream& exponents = out("SLI exponents", dim::none);
    exponents.relative = 1.0e-3;
    for (const SliSection& s : sli->sections) {
      out("SLI rows per section", dim::none, true).values.push_back(static_cast<double>(s.rows.size()));
      out("SLI tension capacities", dim::force).values.push_back(s.max_tension);
      auto& centroid = out("SLI plastic centroids", dim::inches);
      centroid.values.insert(centroid.values.end(), {s.x3_compression, s.x2_compression, s.x3_tension, s.x2_tension});
      for (const auto& row : s.rows)
        for (std::size_t k = 0; k < row.size(); ++k)
          (k == 0  ? out("SLI axial loads", dim::force)
           : k < 5 ? out("SLI moment capacities", dim::kip_ft)
                   : exponents)
              .values.push_back(row[k]);
    }
  }
  return out;
}

// What differs between the kip-inch run and the run in `option`, converted
// back: one line per stream that differs, empty when none does.
std::vector<std::string> differences(const Streams& reference, const Streams& run, int option) {
  std::vector<std::string> found;
  for (const Stream& r : reference.list()) {
    const auto it =
        std::find_if(run.list().begin(), run.list().end(), [&](const Stream& s) { return s.name == r.name; });
    if (it == run.list().end()) {
      found.push_back(r.name + ": missing");
      continue;
    }
    if (it->values.size() != r.values.size()) {
      found.push_back(r.name + ": " + std::to_string(it->values.size()) + " values against " +
                      std::to_string(r.values.size()));
      continue;
    }
    const double factor = unit_factor(r.dimension, option);
    // The magnitude of the quantity in the run: the largest value of that
    // dimension in any result file (a plastic centroid that is zero but for
    // rounding is held to the size of the model, not to its own noise). Pure
    // numbers (rotations, ratios, exponents) are each their own kind.
    const bool pure = r.dimension.force == 0 && r.dimension.length == 0;
    double scale = 0.0;
    for (const Stream& o : reference.list())
      if (&o == &r || (!pure && !o.exact && o.dimension.force == r.dimension.force &&
                       o.dimension.length == r.dimension.length && o.dimension.mixed == r.dimension.mixed))
        for (double v : o.values) scale = std::max(scale, std::abs(v));
    double worst = 0.0;
    std::size_t at = 0;
    int count = 0;
    // Half a unit of the last printed digit of a value.
    const auto half_unit = [&](double v) {
      if (r.printed_digits == 0 || v == 0.0) return 0.0;
      return 0.5 * std::pow(10.0, std::floor(std::log10(std::abs(v))) + 1 - r.printed_digits);
    };
    for (std::size_t k = 0; k < r.values.size(); ++k) {
      const double back = it->values[k] / factor;
      const double own_floor = r.floors.empty() ? 0.0 : r.floors[k];
      const double allowed =
          r.exact ? 0.0
                  : std::max(r.relative * std::max(std::abs(r.values[k]), kFloor / kRelative * scale), own_floor) +
                        half_unit(r.values[k]) + half_unit(it->values[k]) / std::abs(factor);
      const double miss = std::abs(back - r.values[k]);
      if (miss > allowed) {
        ++count;
        const double relative = miss / std::max(std::abs(r.values[k]), kFloor / kRelative * scale);
        if (relative > worst || count == 1) {
          worst = relative;
          at = k;
        }
      }
    }
    if (count > 0) {
      std::ostringstream s;
      s.precision(10);
      s << r.name << ": " << count << " of " << r.values.size() << " differ, the worst at " << at << ": "
        << it->values[at] / factor << " against " << r.values[at] << " (relative " << worst << ", scale " << scale
        << ")";
      found.push_back(s.str());
    }
  }
  for (const Stream& s : run.list())
    if (std::none_of(reference.list().begin(), reference.list().end(),
                     [&](const Stream& r) { return r.name == s.name; }))
      found.push_back(s.name + ": not in the kip-inch run");
  return found;
}

// Every shipped example and every verification model, so that a new one is
// held to the same.
std::vector<std::string> shipped_examples() {
  std::vector<std::string> names;
  for (const char* folder : {"", "verification/"}) {
    for (const auto& e : fs::directory_iterator(fs::path(ZANDOR_SOURCE_DIR) / "examples" / folder))
      if (e.path().extension() == ".in") names.push_back(folder + e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Differences known to remain. The test fails when an entry no longer
// shows, so that the entry goes when its cause is mended.
struct KnownDifference {
  const char* example;
  int option;
  const char* why;
};
const KnownDifference kKnownDifferences[] = {
    // Not a fault: a standard prestressed pile is named by its width, and the
    // metric options' table holds the metric piles (455 mm square, 89 mm
    // cover, 999775 kN/m2 default prestress), not the 18 in pile converted.
    {"nonlinear_column.in", 1, "the metric standard pile is another pile"},
    {"nonlinear_column.in", 2, "the metric standard pile is another pile"},
    // Not a fault: the metric options' water weighs 9.81 kN/m^3, 7.9e-4 more
    // than the 62.4 pcf of the others. The soft clay's ultimate resistance
    // rests on its effective unit weight, 0.0000637 - 0.0000361 kip/in^3 here,
    // 1.0e-3 lighter in the metric runs: head rotations differ by 4.3e-4, pile
    // moments by 3.2e-4, soil forces by 4.0e-4 (and shears near zero by
    // 6.7e-4 of their own size). With that offset added to the converted unit
    // weight every result agrees within 1e-4.
    {"verification/py_soft_clay.in", 1, "the metric water weighs 9.81 kN/m^3, not 62.4 pcf"},
    {"verification/py_soft_clay.in", 2, "the metric water weighs 9.81 kN/m^3, not 62.4 pcf"},
};

const KnownDifference* known(const std::string& example, int option) {
  for (const KnownDifference& k : kKnownDifferences)
    if (example == k.example && option == k.option) return &k;
  return nullptr;
}

// Runs whose report, in this option, has a value its field cannot show even
// in exponent form (asterisks): the run ends with status 2 and says so; its
// results are compared all the same. None: a value wider than its fixed
// field (a kN-mm tip moment, a t-z curve in psf, a yield stress in kPa: the
// same quantity a larger number in another option) prints in exponent form
// in the field's columns and the run ends with status 0.
const std::vector<KnownDifference> kFieldOverflows = {};

const KnownDifference* field_overflow(const std::string& example, int option) {
  for (const KnownDifference& k : kFieldOverflows)
    if (example == k.example && option == k.option) return &k;
  return nullptr;
}

// The exit status to compare: 2 for a run whose report says it printed values
// too large for their fields counts as the completed run it is when the list
// above expects it (and a run the list names must say so).
int compared_status(const fs::path& dir, int status, const std::string& example, int option) {
  std::ifstream in(dir / "m.out", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const bool overflowed =
      status == 2 && text.str().find("NUMBERS PRINTED BY THIS RUN ARE TOO LARGE FOR THEIR FIELDS") != std::string::npos;
  const KnownDifference* expected = field_overflow(example, option);
  EXPECT_EQ(overflowed, expected != nullptr)
      << (expected ? std::string("the run no longer overflows a field (") + expected->why + "): take it out of the list"
                   : std::string("the run printed a value too large for its field: see the end of ") +
                         (dir / "m.out").string());
  return overflowed && expected ? 0 : status;
}

// The reader skips a line with C in its first column wherever it reads a line
// of values, but takes the two title lines as text whatever they start with;
// the converter must keep both in place, and convert the lines around them.
TEST(UnitConversion, KeepsCommentsAndTitlesInPlace) {
  const std::string input =
      "C  a comment before the problem\n"
      "PROBLEM\n"
      "Case study: a title that starts with C\n"
      "Column title line\n"
      ":\n"
      "CONTROL\n"
      " 1 U=0 N=5\n"
      "C  a comment between the lines of a section\n"
      " S=2 T=2 1.0E20 P=1\n"
      " I=10 T=0.001\n"
      "PILE\n"
      " G=1\n"
      "c  lower case also\n"
      " K=1 L=240 E=29000\n"
      " F=0 H=1\n"
      " 1 1\n"
      "LOAD\n"
      " 1 F=10 0 0 0 0 0 T=DC\n"
      " 0\n";
  EXPECT_EQ(convert_input(input, 0).text, input);
  // kN and m: 0.001 kip, 240 in, 29000 ksi and 10 kips by hand.
  EXPECT_EQ(convert_input(input, 1).text,
            "C  a comment before the problem\n"
            "PROBLEM\n"
            "Case study: a title that starts with C\n"
            "Column title line\n"
            ":\n"
            "CONTROL\n"
            " 1 U=1 N=5\n"
            "C  a comment between the lines of a section\n"
            " S=2 T=2 1.0E20 P=1\n"
            " I=10 T=0.00444822162\n"
            "PILE\n"
            " G=1\n"
            "c  lower case also\n"
            " K=1 L=6.096 E=199947962\n"
            " F=0 H=1\n"
            " 1 1\n"
            "LOAD\n"
            " 1 F=44.4822162 0 0 0 0 0 T=DC\n"
            " 0\n");
  // A word where a number belongs, or a section it does not know, stops the
  // converter rather than passing unconverted.
  EXPECT_THROW(convert_input("PRINT\n L=1 D=one\n", 1), std::invalid_argument);
  EXPECT_THROW(convert_input("BATTER\n 1 X=0.1\n", 1), std::invalid_argument);
}

class UnitsOptions : public ::testing::TestWithParam<std::string> {};

TEST_P(UnitsOptions, GiveTheResultsOfKipsAndInches) {
  const std::string example = GetParam();
  const std::string text = example_text(example.c_str());
  std::string stem = example.substr(0, example.find('.'));
  std::replace(stem.begin(), stem.end(), '/', '_');
  const fs::path root = test_temp_path("zandor_units_" + stem);
  const ConvertedInput original = convert_input(text, 0);
  ASSERT_EQ(original.text, [&] {
    std::string t = text;
    t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
    return t.back() == '\n' ? t : t + "\n";
  }()) << "the kip-inch input must pass the converter unchanged";
  const Streams reference = read_results(root / "u0", run_model(root / "u0", original.text), original.soil_components);
  ASSERT_GT(reference.list().size(), 1u) << "the kip-inch run wrote no results";
  for (int option = 1; option <= 3; ++option) {
    SCOPED_TRACE("units option " + std::to_string(option));
    const ConvertedInput converted = convert_input(text, option);
    const fs::path dir = root / ("u" + std::to_string(option));
    std::vector<std::string> found;
    try {
      const int status = compared_status(dir, run_model(dir, converted.text), example, option);
      found = differences(reference, read_results(dir, status, converted.soil_components), option);
    } catch (const std::exception& e) {
      found.push_back(std::string("result files do not read: ") + e.what());
    }
    std::string listed;
    for (const std::string& f : found) listed += "  " + f + "\n";
    if (const KnownDifference* k = known(example, option)) {
      EXPECT_FALSE(found.empty()) << "the known difference (" << k->why
                                  << ") no longer shows: take its entry out of the list";
    } else {
      EXPECT_TRUE(found.empty()) << "results differ from the kip-inch run:\n" << listed << "in the run " << dir;
    }
  }
  // The runs stay for a look when something differs.
  if (!HasFailure()) fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Examples, UnitsOptions, ::testing::ValuesIn(shipped_examples()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                           std::string n = i.param;
                           n = n.substr(0, n.find('.'));
                           n.erase(std::remove_if(n.begin(), n.end(), [](char c) { return c == '_' || c == '/'; }),
                                   n.end());
                           return n;
                         });

}  // namespace
}  // namespace zandor::testing
