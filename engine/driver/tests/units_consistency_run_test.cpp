// The same physical model, written in each units option, gives the same
// physical answers in every result file. Each model is written once, in kips
// and inches, with every value tagged by its dimension; the test writes it in
// the other options with the published definitions of the units (below),
// runs it whole, reads PIL, SOI, AXL, MOM and VMD back through their parsers
// and converts the values to kips and inches again.
//
// The models keep out what is meant to differ between the options: the water
// table lies below every pile node (water weighs 62.4 pcf in the English
// options and 9.81 kN/m^3 in the metric ones), the drilled-shaft and rock
// curves enter only where their rounded metre and kPa constants cancel
// (strengths below the formulas' caps, a rough socket whose concrete is given
// no weight, a clay tip of small diameter), no SPT records (atmospheric pressure
// 0.0147 ksi against 101.3 kPa), and no section uses the confinement model
// (fitted in kips and inches, converted with rounded factors). Between them
// the models hold sand, clay and user p-y, t-z, T-theta (a twist in
// radians in every option) and q-z curves, rock sockets reaching the tip
// or ending above it, a tip spring on every degree of freedom, p-y
// multipliers, a cap, a bent with linear, rated and nonlinear members, a
// retaining and a sound wall, nodal and free-length loads with moments,
// bridge and column springs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "whole_run_fixture.h"
#include "zandor/common/load_case_records.h"
#include "zandor/common/record_file.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

// Published definitions: 1 in = 0.0254 m exactly, 1 kip = 4.4482216152605 kN
// (1 lbf = 4.4482216152605 N), 1 ft = 12 in, 1 kip = 1000 lb.
constexpr double kN_per_kip = 4.4482216152605;
constexpr double m_per_in = 0.0254;
constexpr double mm_per_in = 25.4;
constexpr double in_per_ft = 12.0;
constexpr double lb_per_kip = 1000.0;

// Dimensions of the tagged input values.
enum class Dim {
  length,         // l: pile width, spacings, bar positions (inches in option 3)
  long_length,    // f: segment length, elevations, structure lengths (feet in option 3)
  force,          // F
  moment,         // M: load moments (kip-feet in option 3)
  stress,         // s: moduli and strengths of sections (ksi in option 3)
  soil_stress,    // p: Cu, tau max (psf in option 3)
  unit_weight,    // w: soil gamma (pcf in option 3)
  subgrade,       // k: subgrade modulus (lb/in^3 in option 3)
  area,           // a
  inertia,        // i: L^4
  spring,         // t: translational spring (kips/in in option 3)
  rotary_spring,  // r: rotational spring (kip-feet per radian in option 3)
  line_load,      // q: p of a p-y curve, force per length (pounds per inch in option 3)
};

struct Option {
  const char* name;
  int code;     // CONTROL U=
  double L;     // one inch in the option's length unit (computing units for option 3)
  double F;     // one kip in the option's force unit
  bool mixed;   // kips and feet with some pounds
};

const Option kOptions[] = {
    {"kips and inches", 0, 1.0, 1.0, false},
    {"kN and metres", 1, m_per_in, kN_per_kip, false},
    {"kN and millimetres", 2, mm_per_in, kN_per_kip, false},
    {"kips and feet", 3, 1.0, 1.0, true},
};

// One kips-and-inches unit of `d` in the option's input unit.
double input_factor(Dim d, const Option& o) {
  if (o.mixed) {
    switch (d) {
      case Dim::long_length: return 1.0 / in_per_ft;
      case Dim::moment: return 1.0 / in_per_ft;
      case Dim::rotary_spring: return 1.0 / in_per_ft;
      case Dim::soil_stress: return lb_per_kip * in_per_ft * in_per_ft;
      case Dim::unit_weight: return lb_per_kip * in_per_ft * in_per_ft * in_per_ft;
      case Dim::subgrade:
      case Dim::line_load: return lb_per_kip;
      default: return 1.0;
    }
  }
  const double L = o.L, F = o.F;
  switch (d) {
    case Dim::length:
    case Dim::long_length: return L;
    case Dim::force: return F;
    case Dim::moment:
    case Dim::rotary_spring: return F * L;
    case Dim::stress:
    case Dim::soil_stress: return F / (L * L);
    case Dim::unit_weight:
    case Dim::subgrade: return F / (L * L * L);
    case Dim::area: return L * L;
    case Dim::inertia: return L * L * L * L;
    case Dim::spring:
    case Dim::line_load: return F / L;
  }
  return 1.0;
}

std::optional<Dim> dim_of(char c) {
  switch (c) {
    case 'l': return Dim::length;
    case 'f': return Dim::long_length;
    case 'F': return Dim::force;
    case 'M': return Dim::moment;
    case 's': return Dim::stress;
    case 'p': return Dim::soil_stress;
    case 'w': return Dim::unit_weight;
    case 'k': return Dim::subgrade;
    case 'a': return Dim::area;
    case 'i': return Dim::inertia;
    case 't': return Dim::spring;
    case 'r': return Dim::rotary_spring;
    case 'q': return Dim::line_load;
  }
  return std::nullopt;
}

// The model in the option: "{value:d}" becomes the value in the option's
// unit of dimension d, written to ten digits; "@U" the option's code.
std::string in_option(const std::string& model, const Option& o) {
  std::string out;
  for (std::size_t i = 0; i < model.size(); ++i) {
    if (model[i] == '@' && model.compare(i, 2, "@U") == 0) {
      out += std::to_string(o.code);
      ++i;
    } else if (model[i] == '{') {
      const auto colon = model.find(':', i);
      const auto close = model.find('}', i);
      const double v = std::stod(model.substr(i + 1, colon - i - 1));
      const auto d = dim_of(model[colon + 1]);
      EXPECT_TRUE(d.has_value()) << model.substr(i, close - i + 1);
      char text[32];
      std::snprintf(text, sizeof text, "%.10g", v * input_factor(d.value_or(Dim::force), o));
      out += text;
      i = close;
    } else {
      out += model[i];
    }
  }
  return out;
}

// How a result value converts back to kips and inches: its dimension in the
// option's computing units, and whether option 3 writes it in kip-feet.
enum class Out { length, force, moment, moment_ft, line_load, ratio, angle };

double to_kips_inches(double v, Out kind, const Option& o) {
  switch (kind) {
    case Out::length: return v / o.L;
    case Out::force: return v / o.F;
    case Out::moment: return v / (o.F * o.L);
    case Out::moment_ft: return o.mixed ? v * in_per_ft : v / (o.F * o.L);
    case Out::line_load: return v * o.L / o.F;
    case Out::ratio:
    case Out::angle: return v;
  }
  return v;
}

// A result file's values with the kind of each, in file order.
struct Values {
  std::vector<double> v;
  std::vector<Out> kind;
  std::vector<std::string> where;
  void add(double value, Out k, std::string at) {
    v.push_back(value);
    kind.push_back(k);
    where.push_back(std::move(at));
  }
};

std::vector<std::vector<std::byte>> records(const std::filesystem::path& p) {
  SequentialFile f = SequentialFile::open(p);
  std::vector<std::vector<std::byte>> all;
  for (std::vector<std::byte> r; f.read(r) == ReadStatus::ok;) all.push_back(r);
  return all;
}

struct ModelShape {
  int cases;
  int pile_nodes;  // all piles
};

// PIL: per case, per pile node, axial, X, Y (lengths), torsion and the two
// rotations. The header records before the cases are passed over.
void read_pil(const std::filesystem::path& p, const ModelShape& s, Values& out) {
  const std::size_t total = records(p).size();
  const std::size_t per_run = static_cast<std::size_t>(s.cases * s.pile_nodes);
  ASSERT_GE(total, per_run);
  SequentialFile f = SequentialFile::open(p);
  std::vector<std::byte> skip;
  for (std::size_t k = 0; k < total - per_run; ++k) ASSERT_EQ(f.read(skip), ReadStatus::ok);
  for (int c = 0; c < s.cases; ++c) {
    const auto nodes = read_node_values(f, s.pile_nodes, "PIL");
    ASSERT_TRUE(nodes.has_value());
    for (std::size_t n = 0; n < nodes->size(); ++n)
      for (std::size_t d = 0; d < 6; ++d)
        out.add((*nodes)[n][d], d < 3 ? Out::length : Out::angle,
                "PIL case " + std::to_string(c + 1) + " node " + std::to_string(n + 1) + " dof " + std::to_string(d));
  }
}

// SOI: per case and pile, X, Y, axial forces and (with four) the torsion.
void read_soi(const std::filesystem::path& p, Values& out) {
  const auto all = records(p);
  ASSERT_FALSE(all.empty());
  RecordParser header(all.front());
  const int piles = header.i32();
  const int nodes = header.i32();
  ASSERT_GT(piles, 0);
  ASSERT_GT(nodes, 0);
  SequentialFile f = SequentialFile::open(p);
  std::vector<std::byte> first;
  ASSERT_EQ(f.read(first), ReadStatus::ok);
  const std::size_t per_node = all.size() > 1 ? all[1].size() / 8 / static_cast<std::size_t>(nodes) : 0;
  for (std::size_t r = 1; r < all.size(); ++r) {
    const auto v = read_soil_record(f, nodes * static_cast<int>(per_node));
    ASSERT_TRUE(v.has_value());
    for (std::size_t i = 0; i < v->size(); ++i)
      out.add((*v)[i], i % per_node == 3 ? Out::moment : Out::force,
              "SOI record " + std::to_string(r) + " value " + std::to_string(i));
  }
}

// AXL and MOM: per case the pile group (axial forces, governing moments in
// the computing units) and the pier groups (option 3 moments in kip-feet).
void read_axl_mom(const std::filesystem::path& axl_path, const std::filesystem::path& mom_path, Values& out,
                  std::vector<int>& group_counts) {
  SequentialFile axl = SequentialFile::open(axl_path);
  SequentialFile mom = SequentialFile::open(mom_path);
  ASSERT_TRUE(read_axl_header(axl).has_value());
  ASSERT_TRUE(read_mom_header(mom).has_value());
  for (int g = 0;; ++g) {
    const auto a = read_axl_mom_group(axl, "AXL");
    const auto m = read_axl_mom_group(mom, "MOM");
    ASSERT_EQ(a.has_value(), m.has_value());
    if (!a) break;
    ASSERT_EQ(a->values.size(), m->values.size());
    group_counts.push_back(a->kind == AxlMomKind::pile_elements ? -static_cast<int>(a->values.size())
                                                               : static_cast<int>(a->values.size()));
    const bool pier = a->kind == AxlMomKind::pier_frames;
    for (std::size_t i = 0; i < a->values.size(); ++i) {
      const std::string at = " group " + std::to_string(g) + " item " + std::to_string(i + 1);
      out.add(a->values[i], Out::force, "AXL" + at);
      out.add(m->values[i], pier ? Out::moment_ft : Out::moment, "MOM" + at);
    }
  }
}

// VMD: fifteen places per pile element and pier member (see the record's
// table); option 3 writes the moments of both in kip-feet.
void read_vmd(const std::filesystem::path& p, const std::vector<int>& group_counts, Values& out) {
  auto vmd = DirectFile::open_read_only(p, vmd_record_length);
  ASSERT_TRUE(vmd.has_value());
  const Out place[15] = {Out::line_load, Out::force,     Out::force,     Out::force,     Out::force,
                         Out::moment_ft, Out::moment_ft, Out::moment_ft, Out::moment_ft, Out::moment_ft,
                         Out::length,    Out::ratio,     Out::ratio,     Out::force,     Out::force};
  std::int64_t n = 1;
  for (int count : group_counts) {
    for (int k = 0; k < std::abs(count); ++k, ++n) {
      const auto r = read_vmd_record(*vmd, n);
      ASSERT_TRUE(r.has_value()) << "VMD record " << n;
      for (std::size_t j = 0; j < 15; ++j)
        out.add((*r)[j], place[j], "VMD record " + std::to_string(n) + " place " + std::to_string(j + 1));
    }
  }
  EXPECT_FALSE(read_vmd_record(*vmd, n).has_value()) << "VMD holds more records than AXL names";
}

// The interaction diagrams of the report: per level the axial force and the
// four moment capacities, printed to four digits (kip-feet in option 3). A
// table broken by a page goes on under the heading the new page repeats;
// where the pages fall depends on what the report printed before it.
void read_interaction_tables(const std::string& report, Values& out) {
  std::istringstream in(report);
  int table = 0;
  int row = 0;
  bool ended = true;  // the last table ended on a line other than a blank or a page heading
  bool paged = false;  // a page heading since the last table's rows
  const auto blank = [](const std::string& l) { return l.find_first_not_of(' ') == std::string::npos; };
  for (std::string line; std::getline(in, line);) {
    if (line.find(" Units for Axial Force is ") != 0) {
      if (line.find(" Input File = ") == 0) {
        paged = true;
      } else if (!blank(line)) {
        ended = true;
      }
      continue;
    }
    if (ended || !paged) {
      ++table;
      row = 0;
    }
    std::string skip;
    std::getline(in, skip);  // column heading
    std::getline(in, skip);  // blank
    ended = false;
    paged = false;
    while (std::getline(in, line)) {
      std::istringstream values(line);
      double v[5];
      if (!(values >> v[0] >> v[1] >> v[2] >> v[3] >> v[4])) {
        ended = !blank(line) && line.find(" Input File = ") != 0;
        paged = line.find(" Input File = ") == 0;
        break;
      }
      ++row;
      for (int k = 0; k < 5; ++k)
        out.add(v[k], k == 0 ? Out::force : Out::moment_ft,
                "OUT diagram " + std::to_string(table) + " row " + std::to_string(row) + " value " +
                    std::to_string(k + 1));
    }
  }
}

struct Model {
  const char* name;  // of the test
  const char* what;
  std::string text;
  ModelShape shape;
  int diagrams;  // interaction diagrams the report prints (a table a page breaks is one)
};

class UnitsConsistencyRun : public WholeRun, public ::testing::WithParamInterface<std::size_t> {
 protected:
  Values results(const Model& m, const Option& o) {
    Values v;
    // A direct-access file keeps the records beyond what a run writes: each
    // run starts in an empty folder.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    auto p = layer(in_option(m.text, o));
    EXPECT_EQ(run_engine(*p), 0) << console(*p);
    read_pil(dir_ / "m.PIL", m.shape, v);
    read_soi(dir_ / "m.SOI", v);
    std::vector<int> groups;
    read_axl_mom(dir_ / "m.AXL", dir_ / "m.MOM", v, groups);
    read_vmd(dir_ / "m.VMD", groups, v);
    read_interaction_tables(read_file(dir_ / "m.out"), v);
    for (std::size_t i = 0; i < v.v.size(); ++i) v.v[i] = to_kips_inches(v.v[i], v.kind[i], o);
    return v;
  }
};

// Each value agrees with kips and inches within `rel` of the largest value of
// its kind in its file: the inputs carry ten digits and the iterations stop
// on the same converted tolerance, VMD holds 4-byte reals (6e-8), and the
// nonlinear section's fibres are cut at the same converted places, so one
// part in a million is far above what the same arithmetic leaves and far
// below any unit slip (a factor 12 or 25.4 or a rounded constant's 1e-4).
void expect_same(const Values& ref, const Values& got, double rel) {
  ASSERT_EQ(got.v.size(), ref.v.size());
  auto file_of = [](const std::string& where) { return where.substr(0, 3); };
  std::map<std::pair<std::string, Out>, double> largest_of;
  for (std::size_t j = 0; j < ref.v.size(); ++j) {
    double& m = largest_of[{file_of(ref.where[j]), ref.kind[j]}];
    m = std::max(m, std::abs(ref.v[j]));
  }
  auto largest = [&](std::size_t i) { return largest_of[{file_of(ref.where[i]), ref.kind[i]}]; };
  int reported = 0;
  for (std::size_t i = 0; i < ref.v.size(); ++i) {
    // Four printed digits: two roundings differ by at most one unit of the
    // last digit, a thousandth of the value at most.
    const double tol = file_of(ref.where[i]) == "OUT" ? 1e-3 * std::abs(ref.v[i]) + 1e-12 : rel * largest(i) + 1e-300;
    if (std::abs(got.v[i] - ref.v[i]) > tol && reported++ < 20)
      ADD_FAILURE() << ref.where[i] << ": " << got.v[i] << " against " << ref.v[i];
  }
}

// The two-column bent on soft clay of two cases: its members rated against
// their sections (J=3) or nonlinear (J=2, converged to a finer tolerance
// under a smaller load).
std::string bent_on_soft_clay(const std::string& title, const std::string& iterations, int member_type,
                              const std::string& forces, const std::string& moments) {
  std::string text = R"(PROBLEM
@TITLE
Eccentric column bars; piles linear with interaction diagrams
:
PRINT
 L=1 T=1 B=1 F=1 P=1 M=1 I=1
CONTROL
 1 U=@U N=13
 S=1 T=0 0.0 P=3
 @ITERATIONS
PILE
 G=1
 K=2 L={480:f} M=1 C={5:s},{4000:s},0 \
 S={60:s},0,0,0,{29000:s},0,0,0 I=0
 W={24:l} D={24:l} V=0 N=2
 G=2 I=0
 {1.0:a} {-9:l} {-9:l} 0 N=4 D=3
 {1.0:a} {9:l} {-9:l} 0 N=4 D=3
 F=0 H=1
 2 2
 {96:l}
 {96:l}
SOIL
 L=1
 0 0 {0.0000636:w} {0.0069:p} 0.01 0 {5:s} 0.45 \
 {0.0069:p}  {720:f} 4 1 1 \
 E=0 {-720:f} B={-720:f}
 0 0 {0.0000636:w} {0.0139:p} 0.01 0 {5:s} 0.45 \
 {0.0139:p}
 {5:s} 0.3 {300:F} 1
STRUCT
 N=2 C=3 B=1 O={12:f} S={72:f} H={144:f} J=@J
 K=2 M=1 C={4:s},{3600:s},0 \
 S={60:s},0,0,0,{29000:s},0,0,0 I=0
 W={18:l} D={18:l} V=0 N=2
 G=3 I=0
 {0.79:a} {-6.5:l} {-6.5:l} 0 N=3 D=3
 {0.79:a} {6.5:l} {-6.5:l} 0 N=3 D=3
 {0.44:a} {-6.5:l} {6.5:l} 0 N=2 D=3
 K=2 M=1 C={4:s},{3600:s},0 \
 S={60:s},0,0,0,{29000:s},0,0,0 I=0
 W={24:l} D={30:l} V=0 N=2
 G=2 I=0
 {1.0:a} {-12:l} {-9:l} 0 N=3 D=3
 {1.0:a} {12:l} {-9:l} 0 N=3 D=3
 K=2 M=1 C={4:s},{3600:s},0 \
 S={60:s},0,0,0,{29000:s},0,0,0 I=0
 W={24:l} D={30:l} V=0 N=2
 G=2 I=0
 {1.0:a} {-12:l} {-9:l} 0 N=3 D=3
 {1.0:a} {12:l} {-9:l} 0 N=3 D=3
CAP
 E={3600:s} U=0.2 T={36:f}
 0
LOAD
 15 L=1 @FORCES \
 @MOMENTS
 0
)";
  const std::pair<std::string, std::string> fills[] = {{"@TITLE", title},
                                                       {"@ITERATIONS", iterations},
                                                       {"@J", std::to_string(member_type)},
                                                       {"@FORCES", forces},
                                                       {"@MOMENTS", moments}};
  for (const auto& [mark, value] : fills) text.replace(text.find(mark), mark.size(), value);
  return text;
}

// A retaining wall at rest on four piles in sand, water and a uniform
// surcharge behind it; the cohesive variant puts two clays behind it, the
// top one wholly in tension (K0 gamma 60 in stays below 2 c sqrt K0), its
// crack running into the lower one, which presses from 26 in below its top.
const char* const retaining_wall_deck = R"(PROBLEM
Retaining wall on four piles in sand, water behind the wall
Surcharge on the backfill
:
PRINT
 L=1 T=1 B=1 F=1
CONTROL
 1 U=@U N=13
 S=1 T=0 0.0 P=1
 I=60 T={0.00001:F}
PILE
 G=1
 K=1 L={480:f} E={4000:s} I={10180:i} J={20360:i} \
 G={1700:s} A={452:a} D={24:l}
 F=0 H=1
 2 2
 {72:l}
 {72:l}
SOIL
 L=1
 33 {0.06:k} {0.00007:w} 0 0 0 {4:s} 0.3 {0.008:p} \
 {600:f} 2 1 1 0 0 0 0 0 0 E=0 {-600:f} B={-600:f}
 37 {0.09:k} {0.00007:w} 0 0 0 {6:s} 0.3 {0.012:p}
 {5:s} 0.3 {300:F} 1
RETAIN
 N=1 H={120:f} S={1:f} A=0 0
 A={1000:a} J={100000:i} \
 I={80000:i} {80000:i} E={4000:s} G={1700:s}
 O=1 S=1 L=2
 A=90 S=0 H={30:f} G={0.0000361:w} Q={0.0002:p}
 T={60:f} S=2 P=0 30 0 G={0.00007:w} {0.00007:w}
 T={60:f} S=2 P=0 34 0 G={0.00007:w} {0.00008:w}
 L=1
CAP
 E={4000:s} U=0.2 T={48:f}
 0
LOAD
 0
)";

std::string cohesive_wall_deck() {
  std::string text = retaining_wall_deck;
  const auto swap = [&text](const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
  };
  swap("Surcharge on the backfill", "Two clays at rest, the top one wholly in tension");
  swap(" O=1 S=1 L=2\n A=90 S=0 H={30:f} G={0.0000361:w} Q={0.0002:p}\n"
       " T={60:f} S=2 P=0 30 0 G={0.00007:w} {0.00007:w}\n"
       " T={60:f} S=2 P=0 34 0 G={0.00007:w} {0.00008:w}\n",
       " O=1 S=0 L=2\n A=90 S=0 H={30:f} G={0.0000361:w} Q=0\n"
       " T={60:f} S=2 P={0.002:p} 34 0 G={0.00007:w} {0.00008:w}\n"
       " T={60:f} S=1 P={0.0015:p} 30 0 G={0.00007:w} {0.00007:w}\n");
  return text;
}

const Model kModels[] = {
    {"PierOnSand",
     "a two-column bent on a cap over piles in sand, a spring, loads with moments",
     R"(PROBLEM
Two-column bent on a cap over a 3 x 2 pile group in sand
A spring at the cap beam; loads with moments in two cases
:
PRINT
 L=1 T=1 B=1
CONTROL
 2 U=@U N=17
 S=1 T=0 0.0 P=1
 I=40 T={0.001:F}
PILE
 G=1
 K=1 L={480:f} E={4000:s} I={16286:i} J={32572:i} \
 G={1700:s} A={452:a} D={24:l}
 F=0 H=1
 3 2
 {72:l} {72:l}
 {72:l}
SOIL
 L=1
 35 {0.09:k} {0.0000723:w} 0 0 0 {5:s} 0.3 {0.01:p} \
 {600:f} 1 1 1 0 0 0 0 0 0 E=0 {-600:f} B={-600:f}
 35 {0.09:k} {0.0000723:w} 0 0 0 {5:s} 0.3 {0.01:p}
 {5:s} 0.3 {300:F} 1
STRUCT
 N=2 C=2 B=1 O={36:f} S={72:f} H={180:f}
 A={1000:a} J={100000:i} \
 I={80000:i} {80000:i} E={4000:s} G={1700:s}
 A={1200:a} J={120000:i} \
 I={90000:i} {90000:i} E={4000:s} G={1700:s}
 A={1000:a} J={100000:i} \
 I={80000:i} {80000:i} E={4000:s} G={1700:s}
CAP
 E={3600:s} U=0.2 T={48:f}
 0
SPRING
 1 0 0
 19 0 0 S={5:t} {5:t} {0:t} \
 {200000:r} {200000:r} {200000:r}
 0
LOAD
 19 24 5 L=1 2 F={0:F} 0 {300:F} 0 0 0
 19 24 5 L=2 F={20:F} {5:F} 0 {400:M} {-900:M} {150:M}
 0
)",
     {2, 6 * 17},
     0},
    {"NonlinearColumn",
     "a reinforced concrete column, nonlinear section, springs at both ends",
     R"(PROBLEM
Reinforced concrete column, nonlinear section, springs at both ends
Lateral load and moments at the top
:
PRINT
 L=1 I=1
CONTROL
 1 U=@U N=11
 S=2 T=0 0.0 P=2
 I=100 T={0.001:F}
PILE
 G=1
 K=2 L={240:f} M=1 C={4:s},{3600:s},0 \
 S={60:s},0,0,0,{29000:s},0,0,0 I=0
 W={18:l} D={24:l} V=0 N=2
 G=4 I=0
 {0.79:a} {-9.5:l} {-6.5:l} 0 N=3 D=2
 {0.79:a} {9.5:l} {-6.5:l} 0 N=3 D=2
 {0.44:a} {-3.5:l} {-6.5:l} 0 N=2 D=3
 {0.44:a} {3.5:l} {-6.5:l} 0 N=2 D=3
 F={60:f} H=1
 1 1
COLUMN
 S={5:t},{5:t},0,{20000:r},{20000:r},0
 S=1e20,1e20,1e20,1e20,1e20,1e20
 1 L=1 F={8:F},{3:F},{-150:F},{200:M},{-300:M},{50:M}
 2 L=1 F=0,0,0,0,0,0
)",
     {1, 11},
     1},
    {"BentOnSoftClay",
     "a two-column bent with eccentric column bars rated against its sections, on piles in soft clay",
     bent_on_soft_clay("Two-column bent rated against its sections, on piles in soft clay", "I=60 T={0.001:F}", 3,
                       "F={15:F} {4:F} {-250:F}", "{100:M} {300:M} {40:M}"),

     {1, 4 * 13},
     4},
    {"NonlinearBent",
     "the same bent with nonlinear members, converged to a fine tolerance",
     bent_on_soft_clay("Nonlinear two-column bent on piles in soft clay", "I=100 T={0.00001:F}", 2,
                       "F={5:F} {2:F} {-150:F}", "{50:M} {100:M} {20:M}"),

     {1, 4 * 13},
     4},
    {"LayeredClayAndUserCurve",
     "four piles through stiff clay, clay and a layer with its own p-y curve",
     R"(PROBLEM
Four piles through stiff clay, clay and a layer with its own p-y curve
Lateral load and moment on the cap
:
PRINT
 L=1 T=1 B=1 F=1 S=1 P=1
CONTROL
 1 U=@U N=21
 S=1 T=0 0.0 P=1
 I=100 T={0.00001:F}
PILE
 G=1
 K=1 L={600:f} E={4000:s} I={10180:i} J={20360:i} \
 G={1700:s} A={452:a} D={24:l}
 F=0 H=1
 2 2
 {72:l}
 {72:l}
SOIL
 L=3
 0 0 {0.00007:w} {0.01:p} 0.005 \
 {0.008:p} {4:s} 0.45 {0.006:p} \
 {120:f} 6 1 1 E=0 {-120:f} B={-720:f}
 0 0 {0.00007:w} {0.012:p} 0.005 \
 {0.009:p} {4:s} 0.45 {0.007:p}
 0 0 {0.000065:w} {0.008:p} 0.01 \
 0.02 {5:s} 0.45 {0.006:p} \
 {120:f} 3 1 1 E={-120:f} {-240:f} B={-720:f}
 0 0 {0.000065:w} {0.009:p} 0.01 \
 0.02 {5:s} 0.45 {0.007:p}
 0 0 {0.00007:w} 0 0 \
 0 {6:s} 0.45 {0.008:p} \
 {480:f} 7 1 1 E={-240:f} {-720:f} B={-720:f} X=0 Y=0
 0 0 {0.00007:w} 0 0 0 {6:s} 0.45 {0.008:p}
 0 {0.05:f} {0.1:f} {0.2:f} {0.4:f} \
 {0.8:f} {1.6:f} {3:f} {6:f} {12:f}
 0 {0.3:q} {0.5:q} {0.8:q} {1.2:q} \
 {1.6:q} {2:q} {2.2:q} {2.3:q} {2.3:q}
 0 {0.05:f} {0.1:f} {0.2:f} {0.4:f} \
 {0.8:f} {1.6:f} {3:f} {6:f} {12:f}
 0 {0.5:q} {0.8:q} {1.2:q} {1.8:q} \
 {2.4:q} {3:q} {3.3:q} {3.5:q} {3.5:q}
 {5:s} 0.3 {400:F} 1
STRUCT
 N=0
CAP
 E={4000:s} U=0.2 T={48:f}
 0
LOAD
 7 F={40:F} {10:F} {400:F} \
 {-300:M} {1500:M} {80:M}
 0
)",
     {1, 4 * 21},
     0},
    {"NodeOnEveryKindOfInterface",
     "four piles through sand, a weak and a strong stiff clay onto rock, a pile node on each interface",
     R"(PROBLEM
Four piles through sand, weak and strong stiff clay onto rock
A pile node on each interface; no water in any layer
:
PRINT
 L=1 T=1 B=1 F=1 S=1 P=1
CONTROL
 1 U=@U N=21
 S=1 T=0 0.0 P=1
 I=100 T={0.00001:F}
PILE
 G=1
 K=1 L={480:f} E={4000:s} I={10180:i} J={20360:i} \
 G={1700:s} A={452:a} D={24:l}
 F=0 H=1
 2 2
 {72:l}
 {72:l}
SOIL
 L=4
 35 {0.09:k} {0.0000723:w} 0 0 \
 0 {5:s} 0.3 {0.01:p} \
 {96:f} 1 2 1 E=0 {-96:f}
 37 {0.1:k} {0.0000723:w} 0 0 \
 0 {5:s} 0.3 {0.012:p}
 0 0 {0.00007:w} {0.006:p} 0.01 \
 {0.004:p} {4:s} 0.45 {0.005:p} \
 {96:f} 6 3 1 E={-96:f} {-192:f}
 0 0 {0.00007:w} {0.007:p} 0.01 \
 {0.005:p} {4:s} 0.45 {0.006:p}
 0 0 {0.00007:w} {0.02:p} 0.005 \
 {0.015:p} {6:s} 0.45 {0.015:p} \
 {96:f} 6 3 1 E={-192:f} {-288:f}
 0 0 {0.00007:w} {0.022:p} 0.005 \
 {0.017:p} {6:s} 0.45 {0.017:p}
 0 0 {0.00008:w} {0.1:p} 0.004 \
 {0.08:p} {50:s} 0.3 {0.05:p} \
 {312:f} 6 4 1 1 {0.3:p} 0 {70:s} 0.4 {0.03:p} \
 E={-288:f} {-600:f}
 0 0 {0.00008:w} {0.1:p} 0.004 \
 {0.08:p} {50:s} 0.3 {0.05:p}
 {0.05:p} 0 0 3
STRUCT
 N=0
CAP
 E={4000:s} U=0.2 T={48:f}
 0
LOAD
 7 F={40:F} {10:F} {600:F} \
 {-300:M} {1500:M} {80:M}
 0
)",
     {1, 4 * 21},
     0},
    {"RockSocketTip",
     "four drilled shafts through clay into a rough rock socket, the tip on rock",
     R"(PROBLEM
Four drilled shafts through clay into rock, the tip on the rock
A rough socket; the tip's base force by its power law
:
PRINT
 L=1 T=1 B=1 F=1 S=1 P=1
CONTROL
 1 U=@U N=21
 S=1 T=0 0.0 P=1
 I=100 T={0.00001:F}
PILE
 G=1
 K=1 L={480:f} E={4000:s} I={10180:i} J={20360:i} \
 G={1700:s} A={452:a} D={24:l}
 F=0 H=1
 2 2
 {72:l}
 {72:l}
SOIL
 L=2
 0 0 {0.00007:w} {0.01:p} 0.005 \
 {0.008:p} {6:s} 0.45 {0.008:p} \
 {300:f} 6 3 1 E=0 {-300:f}
 0 0 {0.00007:w} {0.012:p} 0.005 \
 {0.01:p} {6:s} 0.45 {0.01:p}
 0 0 {0.00008:w} {0.1:p} 0.004 \
 {0.08:p} {50:s} 0.3 {0.05:p} \
 {300:f} 6 4 1 1 {0.3:p} 0 {70:s} 0.4 {0.03:p} \
 E={-300:f} {-600:f}
 0 0 {0.00008:w} {0.1:p} 0.004 \
 {0.08:p} {50:s} 0.3 {0.05:p}
 {150:s} 0 0 4
STRUCT
 N=0
CAP
 E={4000:s} U=0.2 T={48:f}
 0
LOAD
 7 F={40:F} {10:F} {2400:F} \
 {-300:M} {1500:M} {80:M}
 0
)",
     {1, 4 * 21},
     0},
    {"RockSocketAboveTheTip",
     "four drilled shafts through clay, two rough rock layers and clay again, the tip in the clay on rock",
     R"(PROBLEM
Four drilled shafts socketed in two rock layers that end above the tip
The tip in clay below the socket, its base force by the rock's power law
:
PRINT
 L=1 T=1 B=1 F=1 S=1 P=1
CONTROL
 1 U=@U N=21
 S=1 T=0 0.0 P=1
 I=100 T={0.00001:F}
PILE
 G=1
 K=1 L={480:f} E={4000:s} I={10180:i} J={20360:i} \
 G={1700:s} A={452:a} D={24:l}
 F=0 H=1
 2 2
 {72:l}
 {72:l}
SOIL
 L=4
 0 0 {0.00007:w} {0.01:p} 0.005 \
 {0.008:p} {6:s} 0.45 {0.008:p} \
 {120:f} 6 3 1 E=0 {-120:f}
 0 0 {0.00007:w} {0.012:p} 0.005 \
 {0.01:p} {6:s} 0.45 {0.01:p}
 0 0 {0.00008:w} {0.1:p} 0.004 \
 {0.08:p} {50:s} 0.3 {0.05:p} \
 {120:f} 6 4 1 1 {0.3:p} 0 {70:s} 0.4 {0.03:p} \
 E={-120:f} {-240:f}
 0 0 {0.00008:w} {0.1:p} 0.004 \
 {0.08:p} {50:s} 0.3 {0.05:p}
 0 0 {0.00008:w} {0.12:p} 0.004 \
 {0.1:p} {60:s} 0.3 {0.06:p} \
 {60:f} 6 4 1 1 {0.25:p} 0 {90:s} 0.6 0 \
 E={-240:f} {-300:f}
 0 0 {0.00008:w} {0.12:p} 0.004 \
 {0.1:p} {60:s} 0.3 {0.06:p}
 0 0 {0.00007:w} {0.012:p} 0.005 \
 {0.01:p} {6:s} 0.45 {0.01:p} \
 {300:f} 6 3 1 E={-300:f} {-600:f}
 0 0 {0.00007:w} {0.014:p} 0.005 \
 {0.012:p} {6:s} 0.45 {0.012:p}
 {150:s} 0 0 4
STRUCT
 N=0
CAP
 E={4000:s} U=0.2 T={48:f}
 0
LOAD
 7 F={40:F} {10:F} {2400:F} \
 {-300:M} {1500:M} {80:M}
 0
)",
     {1, 4 * 21},
     0},
    {"ShortShaftOnATipSpringOnEveryDof",
     "a 24 in shaft 120 in long in sand on a tip spring in all six directions (ITIP 2), twisted and bent at its head",
     R"(PROBLEM
A short drilled shaft in sand on a tip spring in all six directions
Lateral, axial, bending and torsional head loads
:
PRINT
 L=1 T=1 B=1 F=1 S=1 P=1
CONTROL
 1 U=@U N=21
 S=1 T=2 {100:t} P=1
 I=100 T={0.00001:F}
PILE
 G=1
 K=1 L={120:f} E={4000:s} I={16286:i} J={32572:i} \
 G={1700:s} A={452:a} D={24:l}
 F=0 H=1
 1 1
SOIL
 L=1
 35 {0.09:k} {0.0000723:w} 0 0 0 {5:s} 0.3 {0.01:p} \
 {600:f} 1 1 1 0 0 0 0 0 0 E=0 {-600:f} B={-600:f}
 35 {0.09:k} {0.0000723:w} 0 0 0 {5:s} 0.3 {0.01:p}
 {5:s} 0.3 {300:F} 1
STRUCT
 N=0
LOAD
 1 F={30:F} {-10:F} {200:F} \
 {100:M} {-200:M} {150:M}
 0
)",
     {1, 21},
     0},
    {"UserCurvesOfEveryKind",
     "a drilled shaft on user p-y, t-z and T-theta curves and a user q-z tip, twisted at its head",
     R"(PROBLEM
A single drilled shaft with user p-y, t-z and T-theta curves
and a user q-z tip curve; lateral, axial and torsional head loads
:
PRINT
 L=1 T=1 B=1 F=1 S=1 P=1
CONTROL
 1 U=@U N=21
 S=1 T=0 0.0 P=1
 I=200 T={0.0000001:F}
PILE
 G=1
 K=1 L={480:f} E={4000:s} I={16286:i} J={32572:i} \
 G={1700:s} A={452:a} D={24:l}
 F=0 H=1
 1 1
SOIL
 L=1
 0 0 {0.00007:w} 0 0 0 0 0.3 0 \
 {600:f} 7 5 2 E=0 {-600:f} B={-600:f} X=0 Y=0
 0 0 {0.00007:w} 0 0 0 0 0.3 0
 {0.05:f} {0.1:f} {0.2:f} {0.4:f} \
 {0.8:f} {1.6:f} {3:f} {6:f} \
 {12:f} {24:f}
 {0.3:q} {0.5:q} {0.8:q} {1.2:q} \
 {1.6:q} {2:q} {2.2:q} {2.3:q} \
 {2.3:q} {2.3:q}
 {0.05:f} {0.1:f} {0.2:f} {0.4:f} \
 {0.8:f} {1.6:f} {3:f} {6:f} \
 {12:f} {24:f}
 {1.5:q} {2.5:q} {4:q} {6:q} \
 {8:q} {10:q} {11:q} {11.5:q} \
 {11.5:q} {11.5:q}
 {0.02:f} {0.05:f} {0.1:f} {0.2:f} \
 {0.3:f} {0.5:f} {1:f} {2:f} \
 {4:f} {8:f}
 {0.002:p} {0.004:p} {0.006:p} {0.008:p} \
 {0.009:p} {0.01:p} {0.01:p} {0.01:p} \
 {0.01:p} {0.01:p}
 {0.02:f} {0.05:f} {0.1:f} {0.2:f} \
 {0.3:f} {0.5:f} {1:f} {2:f} \
 {4:f} {8:f}
 {0.004:p} {0.008:p} {0.012:p} {0.016:p} \
 {0.018:p} {0.02:p} {0.02:p} {0.02:p} \
 {0.02:p} {0.02:p}
 0.0005 0.001 0.002 0.004 \
 0.008 0.016 0.03 0.06 \
 0.1 0.2
 {0.001:p} {0.002:p} {0.003:p} {0.004:p} \
 {0.005:p} {0.006:p} {0.006:p} {0.006:p} \
 {0.006:p} {0.006:p}
 0.0005 0.001 0.002 0.004 \
 0.008 0.016 0.03 0.06 \
 0.1 0.2
 {0.002:p} {0.004:p} {0.006:p} {0.008:p} \
 {0.01:p} {0.012:p} {0.012:p} {0.012:p} \
 {0.012:p} {0.012:p}
 0 0 0 5
 {0.05:f} {0.1:f} {0.2:f} {0.4:f} \
 {0.8:f} {1.2:f} {1.6:f} {2.4:f} \
 {3.6:f} {6:f}
 {20:F} {35:F} {55:F} {80:F} \
 {110:F} {130:F} {145:F} {160:F} \
 {170:F} {175:F}
STRUCT
 N=0
LOAD
 1 F={30:F} {10:F} {250:F} \
 {0:M} {0:M} {2000:M}
 0
)",
     {1, 21},
     0},
    {"RetainingWall",
     "a retaining wall with water and a surcharge behind it, on piles in sand",
     retaining_wall_deck,
     {1, 4 * 13},
     0},
    {"RetainingWallCohesiveLayers",
     "a retaining wall at rest behind two cohesive layers, the top one wholly in tension, water below",
     cohesive_wall_deck(),
     {1, 4 * 13},
     0},
    {"SoundWallAboveGround",
     "a sound wall on piles standing above ground, p-y multipliers, a load on the free length",
     R"(PROBLEM
Sound wall on four piles standing 2 ft above ground in sand
P-y multipliers by row; a load on a free length
:
PRINT
 L=1 T=1 B=1 F=1
CONTROL
 1 U=@U N=15
 S=0 T=0 0.0 P=3
 I=60 T={0.00001:F}
PILE
 G=1
 K=2 L={480:f} M=1 C={5:s},{4000:s},0 \
 S={60:s},0,0,0,{29000:s},0,0,0 I=0
 W={24:l} D={24:l} V=0 N=2
 G=2 I=0
 {1.0:a} {-9:l} {-9:l} 0 N=4 D=3
 {1.0:a} {9:l} {-9:l} 0 N=4 D=3
 F={24:f} H=1
 2 2
 {72:l}
 {72:l}
 0.8 0.6
 0.9 0.7
SOIL
 L=1
 36 {0.1:k} {0.00007:w} 0 0 0 {5:s} 0.3 {0.01:p} \
 {600:f} 2 1 1 0 0 0 0 0 0 E=0 {-600:f} B={-600:f}
 38 {0.12:k} {0.00007:w} 0 0 0 {7:s} 0.3 {0.014:p}
 {5:s} 0.3 {300:F} 1
SOUND
 N=1 C=3 H={144:f} S={120:f}
 A={1000:a} J={100000:i} \
 I={80000:i} {80000:i} E={4000:s} G={1700:s}
 L={0.00015:p}
CAP
 E={4000:s} U=0.2 T={36:f}
 0
LOAD
 0
FREELD
 I=1
 2 0 0 F={3:F},{1:F},0,{20:M},{-40:M},{5:M} L=1
 0
)",
     {1, 4 * 15},
     0},
};

TEST_P(UnitsConsistencyRun, EveryResultFileGivesTheSameAnswerInEveryOption) {
  const Model& m = kModels[GetParam()];
  SCOPED_TRACE(m.what);
  const Values ref = results(m, kOptions[0]);
  ASSERT_FALSE(ref.v.empty());
  const auto first_rows = std::count_if(ref.where.begin(), ref.where.end(), [](const std::string& w) {
    return w.find("OUT diagram") == 0 && w.find(" row 1 value 1") != std::string::npos;
  });
  EXPECT_EQ(first_rows, m.diagrams);
  for (const Option& o : kOptions) {
    SCOPED_TRACE(o.name);
    expect_same(ref, results(m, o), 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, UnitsConsistencyRun, ::testing::Range<std::size_t>(0, std::size(kModels)),
                         [](const auto& info) { return kModels[info.param].name; });

}  // namespace
}  // namespace zandor::driver
