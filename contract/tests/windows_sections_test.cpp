// A pier and a high mast built with New and the editors in Zandor_gen itself
// (headless, on a script of the gestures a user makes), with every kind of
// cross section on the piles and the members, each screen left unvisited in
// turn, and the units chosen before or after New. For each model: what Save
// says, the saved values against the values the forms were given, and the
// engine's status on the saved file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_editors/curve_points.h"
#include "zandor/pre_editors/zandor_gen.h"
#include "zandor/toolkit/gui_script.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

// One unit system: the factors from kips and inches (lengths, stresses,
// areas, forces, unit weights) and the option of the Units box.
struct Units {
  const char* name;
  int option;  // 1 kips-in, 2 kN-m, 3 kN-mm
  double length, stress, force;
  std::string len(double v) const { return text(v * length); }
  std::string str(double v) const { return text(v * stress); }
  std::string area(double v) const { return text(v * length * length); }
  std::string inertia(double v) const { return text(v * length * length * length * length); }
  std::string weight(double v) const { return text(v * force / (length * length * length)); }
  std::string force_per_length(double v) const { return text(v * force / length); }
  std::string force_value(double v) const { return text(v * force); }
  static std::string text(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.7g", v);
    return b;
  }
};

// 1 in = 0.0254 m; 1 ksi = 6894.757 kN/m2; 1 kip = 4.448222 kN.
const Units kips_in{"kips_in", 1, 1.0, 1.0, 1.0};
const Units kn_m{"kN_m", 2, 0.0254, 6894.757, 4.448222};
const Units kn_mm{"kN_mm", 3, 25.4, 6894.757e-6, 4.448222};

const std::initializer_list<std::string> design{"  Linear  ", "Non-linear", "Lin w/prop", "  Cancel  "};
const std::initializer_list<std::string> member_types{"  Linear  ", "Non-linear", "Lin w/prop"};
const std::initializer_list<std::string> kinds{"   Cancel   ", "    Pier    ", " High Mast  ", "Retain. Wall",
                                               "Sound  Wall "};
const std::initializer_list<std::string> pile_shapes{"Square/Rect", "   Round   ", "  H-Pile   "};
const std::initializer_list<std::string> member_shapes{"Square/Rect", "   Round   ", " H-Section "};
const std::initializer_list<std::string> reinforcement{"Standard    ", "Non-Standard"};
const std::initializer_list<std::string> curves{"Custom  ", "Standard"};
const std::initializer_list<std::string> units_options{"Eng. in/K   ", "Met. M/KN   ", "Met. mm/KN  "};


// Typed text in a cell of the curve table of n rows (row from 1; column 0
// the stresses, 1 the strains), and the table's Done.
void cell(GenScript& s, int n, int row, int column, const std::string& text) {
  const pre_editors::CurveTableGeometry c = pre_editors::curve_table_geometry(s.graphics(), n);
  const toolkit::CellRect& r = column == 0 ? c.y_column : c.x_column;
  s.at(0.5f * (r.x1 + r.x2), r.top - (static_cast<float>(row) - 0.5f) * c.row_height).keys(text);
}
void table_done(GenScript& s, int n) {
  const toolkit::CellRect r = pre_editors::curve_table_geometry(s.graphics(), n).done;
  s.at(0.5f * (r.x1 + r.x2), 0.5f * (r.top + r.bottom));
}

using Rows = std::vector<std::pair<int, std::string>>;

// The screens of one section: each the gestures of one box of the section
// menu (a pile's has 7 boxes, a member's 5); none where left unvisited.
using Screen = std::function<void(GenScript&, const Units&, int boxes)>;
struct Section {
  const char* name;
  Screen shape, bars, materials;
};

// Standard curves: f'c and Ec, then the yield and modulus of the mild,
// strand, H and tube steels; the concrete and each steel with a yield are
// then shown as curves, each left with Done.
Screen standard_curves(double fc, double ec, std::vector<std::pair<double, double>> steels) {
  return [=](GenScript& s, const Units& u, int boxes) {
    s.box(4, boxes).option(2, curves);
    Rows rows{{1, u.str(fc)}, {2, u.str(ec)}};
    int shown = fc > 0.0 ? 1 : 0;
    for (std::size_t k = 0; k < steels.size(); ++k) {
      rows.push_back({3 + 2 * static_cast<int>(k), u.str(steels[k].first)});
      rows.push_back({4 + 2 * static_cast<int>(k), u.str(steels[k].second)});
      if (steels[k].first != 0.0) ++shown;
    }
    s.form(10, rows);
    if (!(fc > 0.0)) s.dismiss();  // "equal to 0 means no concrete"
    for (int k = 0; k < shown; ++k) s.box(1, 4);
  };
}

// A curve's points typed into its table (strain, stress), then the graph
// left with Done.
void typed_curve_points(GenScript& s, const std::vector<std::pair<std::string, std::string>>& points) {
  const int n = static_cast<int>(points.size());
  for (int k = 0; k < n; ++k) {
    cell(s, n, k + 1, 1, points[static_cast<std::size_t>(k)].first);
    cell(s, n, k + 1, 0, points[static_cast<std::size_t>(k)].second);
  }
  table_done(s, n);
  s.box(1, 5);
}

// Custom curves: a concrete curve and a mild steel curve (elastic, then
// flat at 60 ksi from a yield strain of 0.00207), the other steels left out.
Screen custom_curves() {
  return [](GenScript& s, const Units& u, int boxes) {
    s.box(4, boxes).option(1, curves);
    s.form(1, {{1, "5"}});
    typed_curve_points(s, {{"-0.004", u.str(-3.4)}, {"-0.002", u.str(-4)}, {"-0.001", u.str(-3)},
                           {"-0.0001", u.str(-0.4)}, {"0.0001", u.str(0.4)}});
    s.answer(1, 2).form(2, {{1, "4"}, {2, "0.00207"}});
    typed_curve_points(s, {{"-0.09", u.str(-60)}, {"-0.00207", u.str(-60)}, {"0.00207", u.str(60)}, {"0.09", u.str(60)}});
    s.answer(2, 2).answer(2, 2).answer(2, 2);
  };
}

const Screen none;

// Pile sections (segment 1, 144 long), on the pile section menu.
Section pile_round() {
  return {"round",
          [](GenScript& s, const Units& u, int) { s.box(2, 7).option(2, pile_shapes).form(3, {{1, u.len(144)}, {2, u.len(16)}}); },
          [](GenScript& s, const Units& u, int) {
            s.box(3, 7).form(5, {{1, "1"}}).form(4, {{1, "8"}, {3, u.len(11)}, {4, u.area(0.31)}}).box(1, 4);
          },
          standard_curves(5, 4030, {{60, 29000}})};
}
Screen pile_square(double width) {
  return [=](GenScript& s, const Units& u, int) {
    s.box(2, 7).option(1, pile_shapes).form(5, {{1, u.len(144)}, {2, u.len(width)}, {3, u.len(width)}});
  };
}
Section pile_bars() {
  return {"bar groups", pile_square(14),
          [](GenScript& s, const Units& u, int) {
            s.box(3, 7).option(2, reinforcement).form(2, {{1, "2"}});
            s.form(6, {{1, u.area(0.31)}, {2, u.len(-5)}, {3, u.len(-5)}, {4, "3"}, {5, "3"}});
            s.form(6, {{1, u.area(0.31)}, {2, u.len(5)}, {3, u.len(-5)}, {4, "3"}, {5, "3"}}).box(1, 4);
          },
          standard_curves(5, 4030, {{60, 29000}})};
}
// The standard widths' options, second of six (14 in, .355 m, 355 mm).
std::initializer_list<std::string> standard_widths(const Units& u) {
  static const std::initializer_list<std::string> in{"  12  ", "  14  ", "  18  ", "  20  ", "  24  ", "  30  "};
  static const std::initializer_list<std::string> m{".305 M", ".355 M", ".455 M", ".510 M", ".610 M", ".760 M"};
  static const std::initializer_list<std::string> mm{"305 mm", "355 mm", "455 mm", "510 mm", "610 mm", "760 mm"};
  return u.option == 1 ? in : u.option == 2 ? m : mm;
}
Screen standard_bars(int boxes_of_menu) {
  return [=](GenScript& s, const Units& u, int) {
    s.box(3, boxes_of_menu).option(1, reinforcement).option(2, standard_widths(u)).box(1, 4);
  };
}
Section pile_standard() {
  return {"standard prestressed", pile_square(14), standard_bars(7), standard_curves(6, 4415, {{0, 0}, {270, 28500}})};
}
Section pile_h() {
  return {"H pile",
          [](GenScript& s, const Units& u, int) {
            s.box(2, 7).option(3, pile_shapes);
            s.form(6, {{1, "2"}, {2, u.len(13.61)}, {3, u.len(14.585)}, {4, u.len(0.505)}, {5, u.len(0.505)},
                       {6, u.len(144)}});
          },
          none, standard_curves(0, 0, {{0, 0}, {0, 0}, {36, 29000}})};
}
Section pile_custom() {
  Section r = pile_round();
  r.name = "round, custom curves";
  r.materials = custom_curves();
  return r;
}

// Member sections, on the member menu of 5 boxes.
Section member_round() {
  return {"round",
          [](GenScript& s, const Units& u, int) { s.box(2, 5).option(2, member_shapes).form(4, {{1, u.len(30)}}); },
          [](GenScript& s, const Units& u, int) {
            s.box(3, 5).form(5, {{1, "1"}}).form(4, {{1, "10"}, {3, u.len(24)}, {4, u.area(0.79)}}).box(1, 4);
          },
          standard_curves(4, 3600, {{60, 29000}})};
}
Screen member_bar_groups() {
  return [](GenScript& s, const Units& u, int) {
    s.box(3, 5).form(2, {{1, "2"}});
    s.form(6, {{1, u.area(0.79)}, {2, u.len(-15)}, {3, u.len(-12)}, {4, "4"}, {5, "3"}});
    s.form(6, {{1, u.area(0.79)}, {2, u.len(15)}, {3, u.len(-12)}, {4, "4"}, {5, "3"}}).box(1, 4);
  };
}
Section member_rect() {
  return {"rectangle",
          [](GenScript& s, const Units& u, int) {
            s.box(2, 5).option(1, member_shapes).form(4, {{1, u.len(30)}, {2, u.len(36)}});
          },
          member_bar_groups(), standard_curves(4, 3600, {{60, 29000}})};
}
Section member_standard() {
  return {"standard prestressed",
          [](GenScript& s, const Units& u, int) { s.box(2, 5).option(1, member_shapes).form(4, {{1, u.len(14)}}); },
          standard_bars(5), standard_curves(6, 4415, {{0, 0}, {270, 28500}})};
}
Section member_h() {
  return {"H section",
          [](GenScript& s, const Units& u, int) {
            s.box(2, 5).option(3, member_shapes);
            s.form(5, {{1, "2"}, {2, u.len(13.61)}, {3, u.len(14.585)}, {4, u.len(0.505)}, {5, u.len(0.505)}});
          },
          none, standard_curves(0, 0, {{0, 0}, {0, 0}, {36, 29000}})};
}
Section member_custom() {
  Section r = member_round();
  r.name = "round, custom curves";
  r.materials = custom_curves();
  return r;
}
// A tapered column's base (the shape box forces a rectangle, after its
// notice); its top is given 24 x 30.
Section member_tapered() {
  return {"tapered rectangle",
          [](GenScript& s, const Units& u, int) { s.box(2, 5).dismiss().form(4, {{1, u.len(30)}, {2, u.len(36)}}); },
          member_bar_groups(), standard_curves(4, 3600, {{60, 29000}})};
}

struct Model {
  const char* what;
  bool mast;
  const Units* units;
  // 0: the units chosen before a second New (the first in kips and inches);
  // 1: chosen after New (New's forms answered in kips and inches).
  int units_when;
  Section pile;    // nonlinear; no name: linear piles
  Section column;  // no name: never visited
  Section beam;    // the beam, centre beam or arm; no name: never visited
  bool tapered;
  int warnings;   // Save's notices, each dismissed
  int questions;  // Save's Save/Back questions, each answered Save
  std::vector<std::string> words;  // what Save says, in order
  int engine;     // the engine's status on the saved file
};

// New: a 3 x 3 group 36 apart, piles 144 long, a cap 14.4 thick of E 3600
// (in kips and inches); a second New in other units keeps the proposals.
void new_model(GenScript& s, const Model& c) {
  const Units& u = *c.units;
  if (u.option == 1 || c.units_when == 1) {
    s.main(2).at(300.0f, 300.0f);
    s.form(4, {{1, "3"}, {2, "3"}, {3, "36"}, {4, "36"}});
    s.form(1, {{1, "144"}});
    s.form(4, {{1, "14.4"}, {2, "3600"}, {3, "0.2"}});
    s.dismiss();
    if (u.option != 1) s.main(15).option(u.option, units_options);
    return;
  }
  s.main(2).at(300.0f, 300.0f);
  s.form(4, {{1, "3"}, {2, "3"}, {3, "36"}, {4, "36"}});
  s.form(1, {{1, "144"}});
  s.form(4, {{1, "14.4"}, {2, "3600"}, {3, "0.2"}});
  s.dismiss();
  s.main(15).option(u.option, units_options);
  s.main(2).answer(1, 2).at(300.0f, 300.0f);
  s.form(4).form(1).form(4).dismiss();  // the proposals, converted
}

void section_screens(GenScript& s, const Units& u, const Section& x, int boxes) {
  if (x.shape) x.shape(s, u, boxes);
  if (x.bars) x.bars(s, u, boxes);
  if (x.materials) x.materials(s, u, boxes);
}

// Piles (linear: round 12 across) and soil: one sand layer to -144 with
// its lateral and axial values, and a drilled shaft's tip in sand.
void piles_and_soil(GenScript& s, const Model& c) {
  const Units& u = *c.units;
  s.main(5).box(2, 12);
  if (c.pile.name == nullptr) {
    s.box(6, 6).option(1, design);
    s.box(5, 6).pixel(227, 275);
    s.form(9, {{2, u.str(4000)}, {3, u.inertia(1018)}, {4, u.inertia(1018)}, {5, u.inertia(2036)},
               {6, u.area(113.1)}, {7, u.len(12)}, {9, "1"}});
  } else {
    s.box(6, 6).option(2, design);
    s.box(5, 6).pixel(227, 275);
    section_screens(s, u, c.pile, 7);
    s.box(1, 7);
  }
  s.box(1, 6).box(1, 12);
  s.main(6).choose(2, 4, 16, true);
  s.box(7, 12).dismiss();
  s.form(2, {{2, u.len(-144)}});
  s.choose(3, 12, 20).form(3, {{1, "30"}, {2, u.weight(0.09)}, {3, u.weight(0.0000723)}});
  s.choose(6, 12, 20).form(3, {{1, u.str(3)}, {2, "0.3"}, {3, u.str(0.005)}});
  s.choose(12, 12, 20);
  s.box(4, 12).choose(1, 4, 14, true).choose(2, 5, 21, true).form(1, {{1, "12"}});
  s.box(1, 12);
}

void member(GenScript& s, const Units& u, const Section& x, int box, int menu_boxes, bool first, bool tapered) {
  if (x.name == nullptr) return;
  s.box(box, menu_boxes);
  if (first) s.option(2, member_types);
  section_screens(s, u, x, 5);
  s.box(1, 5);
  if (tapered) s.box(2, 5).form(2, {{1, u.len(24)}, {2, u.len(30)}}).box(1, 5);
}

void structure(GenScript& s, const Model& c) {
  const Units& u = *c.units;
  if (c.mast) {
    s.main(9).box(6, 7).answer(3, 5).box(1, 7);  // a load case for the wind
    s.main(8).option(3, kinds);
    s.box(2, 11).on_plot().form(4, {{1, u.len(216)}, {2, u.len(36)}});
    if (c.tapered) s.box(11, 11).on_plot().form(2, {{1, "3"}});
    member(s, u, c.column, 4, 11, true, c.tapered);
    member(s, u, c.beam, 5, 11, c.column.name == nullptr, false);
    s.box(10, 11).form(1, {{1, u.force_per_length(0.01)}}).form(1, {{1, u.force_per_length(0.01)}});
    s.box(1, 11);
    return;
  }
  s.main(8).option(2, kinds);
  s.box(2, 14).on_plot().form(8, {{1, "2"}, {2, u.len(36)}, {3, u.len(72)}, {4, "0"}, {5, u.len(108)}});
  if (c.tapered) s.box(13, 14).on_plot().form(2, {{1, "3"}});
  member(s, u, c.column, 4, 14, true, c.tapered);
  member(s, u, c.beam, 5, 14, c.column.name == nullptr, false);
  if (c.beam.name != nullptr) {
    s.box(6, 14).dismiss();
    section_screens(s, u, c.beam, 5);
    s.box(1, 5);
  }
  s.box(1, 14);
  s.main(9).box(6, 7).answer(3, 5).pixel(203, 218).form(6, {{1, u.force_value(10)}, {3, u.force_value(-100)}});
  s.box(1, 7);
}

std::string model_script(const Model& c, const fs::path& saved) {
  GenScript s;
  new_model(s, c);
  piles_and_soil(s, c);
  structure(s, c);
  s.main(4).answer(2, 2).keys(c.what).answer(2, 2).keys(c.units->name).file(saved.string());
  for (int k = 0; k < c.warnings; ++k) s.dismiss();
  for (int k = 0; k < c.questions; ++k) s.answer(1, 2);
  s.main(1);
  return s.text();
}

struct Session {
  int gen = -1;
  std::string said;   // Save's notices and questions, one a line
  std::string saved;  // the file, empty when none was written
  int engine = -1;
  std::string report;
};

// The session run by Zandor_gen's own main routine in a child process (the
// editors keep their last answers between calls, so each session starts
// from a fresh program), its boxes traced to a file; then the saved file run
// by the engine.
Session run_session(const Model& c, const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path saved = dir / "m.in", trace = dir / "trace.txt";
  const std::string script = model_script(c, saved);
  Session r;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    platform::HeadlessOptions o;
    o.arguments = {"Zandor_gen"};
    platform::HeadlessPlatform p(o);
    int status = 3;
    if (p.push_script(script) == 0) {
      pre_editors::ScreenDumpLink link;
      const pre_model::EditorHooks hooks = pre_editors::editor_hooks(link);
      status = platform::run_program(p, pre_editors::zandor_gen_setup(link, hooks));
    }
    std::ofstream out(trace, std::ios::binary);
    for (const std::string& line : toolkit::widget_trace(p)) out << line << '\0';
    out.close();
    _exit(status);
  }
  int status = -1;
  waitpid(child, &status, 0);
  r.gen = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::vector<std::string> lines;
  {
    const std::string all = read_file(trace);
    std::size_t at = 0;
    for (std::size_t end; (end = all.find('\0', at)) != std::string::npos; at = end + 1)
      lines.push_back(all.substr(at, end - at));
  }
  bool after_save = false;
  for (const std::string& line : lines) {
    if (line.find("Enter new UNITS line") != std::string::npos) after_save = true;
    if (after_save && (line.rfind("message_box:", 0) == 0 || line.rfind("question_box:", 0) == 0)) r.said += line + "\n";
  }
  if (r.gen != 0)
    for (std::size_t k = lines.size() > 30 ? lines.size() - 30 : 0; k < lines.size(); ++k) r.said += "| " + lines[k] + "\n";
  r.saved = read_file(saved);
  if (!r.saved.empty()) {
    r.engine = run_model(dir / "run", r.saved);
    r.report = read_file(dir / "run" / "m.out");
  }
  return r;
}

TEST(WindowsSections, Explore) {
  const fs::path root = test_temp_path("windows_sections");
  const Model cases[] = {
      {"pier, round piles and columns", false, &kips_in, 0, pile_round(), member_round(), member_round(), false, 0, 0, {}, 0},
      {"pier, bar-group piles, rectangle columns", false, &kips_in, 0, pile_bars(), member_rect(), member_rect(), false, 0, 0, {}, 0},
      {"pier, standard piles and columns", false, &kips_in, 0, pile_standard(), member_standard(), member_standard(), false, 0, 0, {}, 0},
      {"pier, H piles and columns", false, &kips_in, 0, pile_h(), member_h(), member_h(), false, 0, 0, {}, 0},
      {"pier, custom curves", false, &kips_in, 0, pile_custom(), member_custom(), member_custom(), false, 0, 0, {}, 0},
      {"pier, tapered columns", false, &kips_in, 0, pile_round(), member_tapered(), member_rect(), true, 0, 0, {}, 0},
      {"mast, round", true, &kips_in, 0, pile_round(), member_round(), member_round(), false, 0, 0, {}, 0},
      {"mast, kN-m before New", true, &kn_m, 0, pile_bars(), member_rect(), member_rect(), false, 0, 0, {}, 0},
      {"mast, kN-m after New", true, &kn_m, 1, pile_bars(), member_rect(), member_rect(), false, 0, 0, {}, 0},
      {"pier, kN-mm before New", false, &kn_mm, 0, pile_standard(), member_standard(), member_standard(), false, 0, 0, {}, 0},
  };
  int n = 0;
  for (const Model& c : cases) {
    SCOPED_TRACE(c.what);
    const Session r = run_session(c, root / std::to_string(++n));
    std::printf("=== %s: gen %d engine %d\n%s\n%s\n", c.what, r.gen, r.engine, r.said.c_str(), r.saved.c_str());
    if (r.engine != 0) std::printf("%s\n", r.report.substr(r.report.size() > 3000 ? r.report.size() - 3000 : 0).c_str());
  }
}

}  // namespace
}  // namespace zandor::testing
