// A pier and a high mast built with New and the editors in Zandor_gen itself
// (headless, on a script of the gestures a user makes), with every kind of
// cross section on the piles and the members, each screen left unvisited in
// turn, and the units chosen before or after New. For each model: what Save
// says, the saved values against the values the forms were given, and the
// engine's status on the saved file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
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
  double width = 0.0, fc = -1.0;  // as typed, in kips and inches (an H: its depth); f'c -1: not typed
  std::array<double, 3> standard_width{};  // a standard section's width as chosen, in each unit system
  bool custom = false;                     // the curves of custom_curves()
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
            s.box(3, 7).form(5, {{1, "1"}}).form(4, {{1, "8"}, {3, u.len(8)}, {4, u.area(0.31)}}).box(1, 4);
          },
          standard_curves(5, 4030, {{60, 29000}}), 16, 5};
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
          standard_curves(5, 4030, {{60, 29000}}), 14, 5};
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
  return {"standard prestressed", pile_square(14), standard_bars(7), standard_curves(6, 4415, {{0, 0}, {270, 28500}}),
          14, 6, {14, 0.355, 355}};
}
Section pile_h() {
  return {"H pile",
          [](GenScript& s, const Units& u, int) {
            s.box(2, 7).option(3, pile_shapes);
            s.form(6, {{1, "2"}, {2, u.len(13.61)}, {3, u.len(14.585)}, {4, u.len(0.505)}, {5, u.len(0.505)},
                       {6, u.len(144)}});
          },
          none, standard_curves(0, 0, {{0, 0}, {0, 0}, {36, 29000}}), 13.61, 0};
}
// Round, 16 across, 8 bars confined by a spiral (yield 60, pitch 3, bar 0.5).
Section pile_confined() {
  Section r = pile_round();
  r.name = "round, confined";
  r.bars = [](GenScript& s, const Units& u, int) {
    s.box(3, 7).form(5, {{1, "1"}, {5, "1"}}).form(4, {{1, "8"}, {3, u.len(8)}, {4, u.area(0.31)}});
    s.form(3, {{1, u.str(60)}, {2, u.len(3)}, {3, u.len(0.5)}}).box(1, 4);
  };
  // The cover and the confined concrete are shown, then the steel.
  r.materials = [](GenScript& s, const Units& u, int boxes) {
    standard_curves(5, 4030, {{60, 29000}})(s, u, boxes);
    s.box(1, 4);
  };
  return r;
}
// A round section on the curves of custom_curves().
Section on_custom_curves(Section r) {
  r.name = "round, custom curves";
  r.materials = custom_curves();
  r.fc = -1.0;
  r.custom = true;
  return r;
}
Section pile_custom() { return on_custom_curves(pile_round()); }

// Member sections, on the member menu of 5 boxes.
Section member_round() {
  return {"round",
          [](GenScript& s, const Units& u, int) { s.box(2, 5).option(2, member_shapes).form(4, {{1, u.len(30)}}); },
          [](GenScript& s, const Units& u, int) {
            s.box(3, 5).form(5, {{1, "1"}}).form(4, {{1, "10"}, {3, u.len(24)}, {4, u.area(0.79)}}).box(1, 4);
          },
          standard_curves(4, 3600, {{60, 29000}}), 30, 4};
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
          member_bar_groups(), standard_curves(4, 3600, {{60, 29000}}), 30, 4};
}
Section member_standard() {
  return {"standard prestressed",
          [](GenScript& s, const Units& u, int) { s.box(2, 5).option(1, member_shapes).form(4, {{1, u.len(14)}}); },
          standard_bars(5), standard_curves(6, 4415, {{0, 0}, {270, 28500}}), 14, 6, {14, 0.355, 355}};
}
Section member_h() {
  return {"H section",
          [](GenScript& s, const Units& u, int) {
            s.box(2, 5).option(3, member_shapes);
            s.form(5, {{1, "2"}, {2, u.len(13.61)}, {3, u.len(14.585)}, {4, u.len(0.505)}, {5, u.len(0.505)}});
          },
          none, standard_curves(0, 0, {{0, 0}, {0, 0}, {36, 29000}}), 13.61, 0};
}
// A rectangle of two bar groups around an H-section.
Section member_rect_with_h() {
  Section r = member_rect();
  r.name = "rectangle with an H";
  r.bars = [](GenScript& s, const Units& u, int) {
    s.box(3, 5).form(2, {{1, "2"}, {2, "1"}});
    s.form(6, {{1, u.area(0.79)}, {2, u.len(-15)}, {3, u.len(-12)}, {4, "4"}, {5, "3"}});
    s.form(6, {{1, u.area(0.79)}, {2, u.len(15)}, {3, u.len(-12)}, {4, "4"}, {5, "3"}}).box(1, 4);
    s.form(5, {{1, "2"}, {2, u.len(13.61)}, {3, u.len(14.585)}, {4, u.len(0.505)}, {5, u.len(0.505)}});
  };
  r.materials = standard_curves(4, 3600, {{60, 29000}, {0, 0}, {36, 29000}});
  return r;
}
Section member_custom() { return on_custom_curves(member_round()); }
// A tapered column's base (the shape box forces a rectangle, after its
// notice); its top is given 24 x 30.
Section member_tapered() {
  return {"tapered rectangle",
          [](GenScript& s, const Units& u, int) { s.box(2, 5).dismiss().form(4, {{1, u.len(30)}, {2, u.len(36)}}); },
          member_bar_groups(), standard_curves(4, 3600, {{60, 29000}}), 30, 4};
}

// What Save says: a notice (dismissed) or a Save/Back question (answered
// Save), by a part of its text.
struct Said {
  bool question;
  const char* text;
};

struct Model {
  const char* what;
  bool mast = false;
  const Units* units = &kips_in;
  // The units chosen after New (New's forms answered in kips and inches);
  // otherwise chosen before a second New (the first in kips and inches).
  bool units_after_new = false;
  Section pile{};    // nonlinear; no name: linear piles
  Section column{};  // no name: never visited
  Section beam{};    // the beam and centre beam, or the arm; no name: never visited
  bool tapered = false;             // tapered columns (and a mast's arm with them)
  bool tapered_cantilevers = false;  // a pier's cantilevers or a mast's arm, tapered (as member_tapered())
  int member_type = 2;  // 2 nonlinear, 3 linear with the sections' properties
  int pile_design = 2;  // the piles' design type: 2 nonlinear, 3 linear with the sections' properties
  bool piles = true, soil = true, loads = true;
  bool no_load_on_nodes = false;  // a load case made, no node loaded
  Rows cap{{1, "14.4"}, {2, "3600"}, {3, "0.2"}};  // New's cap form, kips and inches
  std::vector<Said> said{};                      // Save's words, notices first
  int engine = 0;                                // the engine's status on the saved file
  std::vector<const char*> engine_words{};       // in its report
};

bool cap_valid(const Model& c) {
  double t = 0, e = 0, nu = 0;
  for (const auto& [row, text] : c.cap) (row == 1 ? t : row == 2 ? e : nu) = std::stod(text);
  return t > 0 && e > 0 && e < 1e30 && nu >= 0 && nu < 0.5;
}

// New: a 3 x 3 group 36 apart, piles 144 long, a cap 14.4 thick of E 3600
// (in kips and inches); a second New in other units keeps the proposals.
void new_model(GenScript& s, const Model& c) {
  const Units& u = *c.units;
  s.main(2).at(300.0f, 300.0f);
  s.form(4, {{1, "3"}, {2, "3"}, {3, "36"}, {4, "36"}});
  s.form(1, {{1, "144"}});
  s.form(4, c.cap);
  if (!cap_valid(c)) s.dismiss();  // "Invalid Cap Properties"
  s.dismiss();
  if (u.option == 1) return;
  if (c.units_after_new) {
    s.main(15).option(u.option, units_options).answer(1, 2);
    return;
  }
  s.main(15).option(u.option, units_options).answer(1, 2);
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
  if (!c.piles) {
    // Never opened: the pile of New (round, 10 across) and its design type.
  } else if (c.pile.name == nullptr) {
    s.main(5).box(2, 12).box(6, 6).option(1, design);
    s.box(5, 6).pixel(227, 275);
    s.form(9, {{2, u.str(4000)}, {3, u.inertia(1018)}, {4, u.inertia(1018)}, {5, u.inertia(2036)},
               {6, u.area(113.1)}, {7, u.len(12)}, {9, "1"}});
  } else {
    s.main(5).box(2, 12).box(6, 6).option(c.pile_design, design);
    if (c.pile.shape || c.pile.bars || c.pile.materials) {
      s.box(5, 6).pixel(227, 275);
      section_screens(s, u, c.pile, 7);
      s.box(1, 7);
    }
  }
  if (c.piles) s.box(1, 6).box(1, 12);
  if (!c.soil) return;
  s.main(6).choose(2, 4, 16, true);
  s.box(7, 12).dismiss();
  s.form(2, {{2, u.len(-144)}});
  s.choose(3, 12, 20).form(3, {{1, "30"}, {2, u.weight(0.09)}, {3, u.weight(0.0000723)}});
  s.choose(6, 12, 20).form(3, {{1, u.str(3)}, {2, "0.3"}, {3, u.str(0.005)}});
  s.choose(12, 12, 20);
  s.box(4, 12).choose(1, 4, 14, true).choose(2, 5, 21, true).form(1, {{1, "12"}});
  s.box(1, 12);
}

void member(GenScript& s, const Units& u, const Section& x, int box, int menu_boxes, bool first, bool tapered,
            int type) {
  if (x.name == nullptr) return;
  s.box(box, menu_boxes);
  if (first) s.option(type, member_types);
  section_screens(s, u, x, 5);
  s.box(1, 5);
  if (tapered) s.box(2, 5).form(2, {{1, u.len(24)}, {2, u.len(30)}}).box(1, 5);
}

// Tapered: 3 steps in the columns, the cantilevers (a mast's arm), or both.
void taper(GenScript& s, const Model& c, int box, int boxes) {
  if (c.tapered || c.tapered_cantilevers)
    s.box(box, boxes).on_plot().form(2, {{1, c.tapered ? "3" : "0"}, {2, c.tapered_cantilevers ? "3" : "0"}});
}

void structure(GenScript& s, const Model& c) {
  const Units& u = *c.units;
  if (c.mast) {
    if (c.loads) s.main(9).box(6, 7).answer(3, 5).box(1, 7);  // a load case for the wind
    s.main(8).option(3, kinds);
    s.box(2, 11).on_plot().form(4, {{1, u.len(216)}, {2, u.len(36)}});
    taper(s, c, 11, 11);
    member(s, u, c.column, 4, 11, true, c.tapered, c.member_type);
    member(s, u, c.beam, 5, 11, c.column.name == nullptr, c.tapered_cantilevers, c.member_type);
    if (c.loads) s.box(10, 11).form(1, {{1, u.force_per_length(0.01)}}).form(1, {{1, u.force_per_length(0.01)}});
    s.box(1, 11);
    return;
  }
  s.main(8).option(2, kinds);
  s.box(2, 14).on_plot().form(8, {{1, "2"}, {2, u.len(36)}, {3, u.len(72)}, {4, "0"}, {5, u.len(108)}});
  taper(s, c, 13, 14);
  member(s, u, c.column, 4, 14, true, c.tapered, c.member_type);
  member(s, u, c.beam, 5, 14, c.column.name == nullptr, false, c.member_type);
  if (c.beam.name != nullptr) {
    s.box(6, 14).dismiss();
    section_screens(s, u, c.beam, 5);
    s.box(1, 5);
  }
  if (c.tapered_cantilevers) member(s, u, member_tapered(), 14, 14, false, true, c.member_type);
  s.box(1, 14);
  if (!c.loads) return;
  s.main(9).box(6, 7).answer(3, 5);
  if (!c.no_load_on_nodes) s.pixel(203, 218).form(6, {{1, u.force_value(10)}, {3, u.force_value(-100)}});
  s.box(1, 7);
}

std::string model_script(const Model& c, const fs::path& saved) {
  GenScript s;
  new_model(s, c);
  piles_and_soil(s, c);
  structure(s, c);
  s.main(4).answer(2, 2).keys(c.what).answer(2, 2).keys(c.units->name).file(saved.string());
  for (const Said& w : c.said)
    if (!w.question) s.dismiss();
  for (const Said& w : c.said)
    if (w.question) s.answer(1, 2);
  s.main(1);
  return s.text();
}

struct Session {
  int gen = -1;
  std::string said;   // Save's notices and questions, one a line
  std::vector<std::string> words;
  bool units_question = false;  // the Units box said the numbers are not converted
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
      if (status == 0 && p.script_left() != 0) status = 4;  // a gesture the session never asked for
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
    if (line.find("The model's numbers are not converted:") != std::string::npos) r.units_question = true;
    if (line.find("Enter new UNITS line") != std::string::npos) after_save = true;
    if (after_save && (line.rfind("message_box:", 0) == 0 || line.rfind("question_box:", 0) == 0)) {
      r.said += line + "\n";
      r.words.push_back(line);
    }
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

template <typename F>
Section with(Section x, F change) {
  change(x);
  return x;
}

// The model's value as typed (kips and inches) in the saved file's units:
// New's values are typed in kips and inches, and kept as numbers by a
// change of units after New; the rest are typed in the model's units.
struct Expected {
  const Model& c;
  double length(double v, bool by_new) const { return by_new && c.units_after_new ? v : v * c.units->length; }
  double stress(double v, bool by_new) const { return by_new && c.units_after_new ? v : v * c.units->stress; }
};

void expect_near(const char* what, double saved, double typed, double relative = 2e-6) {
  EXPECT_NEAR(saved, typed, relative * std::max(1.0, std::abs(typed))) << what;
}

// The sections Save writes, against what their forms were given.
void expect_section(const char* what, const pre_model::PropertyValues& p, const Section& x, const Expected& e) {
  SCOPED_TRACE(what);
  const double chosen = x.standard_width[e.c.units->option - 1];
  if (chosen > 0.0) {
    expect_near("standard width", p.width, chosen);
    EXPECT_TRUE(p.depth == 0.0f || p.depth == p.width) << p.depth;  // square, as its sketch
  }
  else if (x.width > 0.0)
    expect_near("width", p.width, e.length(x.width, false));
  if (x.fc >= 0.0) expect_near("f'c", p.concrete[0], e.stress(x.fc, false));
  if (x.custom) {
    EXPECT_EQ(p.matopt, 2);
    ASSERT_EQ(p.concrete_curve.points, 5);
    expect_near("concrete strain", p.concrete_curve.strains[1], -0.002);
    expect_near("concrete stress", p.concrete_curve.stresses[1], e.stress(-4, false));
    EXPECT_EQ(p.ksteel, (std::array<std::int32_t, 4>{1, 0, 0, 0}));
    ASSERT_EQ(p.steel_curves[0].points, 4);
    expect_near("mild steel stress", p.steel_curves[0].stresses[3], e.stress(60, false));
  }
}

// The saved values against the forms.
void check_values(const Model& c, const pre_model::PreModel& m) {
  const Expected e{c};
  EXPECT_EQ(static_cast<int>(m.control.units_code), c.units->option - 1);
  expect_near("spacing", m.arrays.pspacx.data[0], e.length(36, true));
  // New converts its proposals by the engine's own kPa in ksi, 3e-5 off the
  // exact 6894.757 kPa.
  const bool converted = c.units->option != 1 && !c.units_after_new;
  expect_near("cap E", m.cap.e, c.cap[1].second == "3600" ? e.stress(3600, true) : std::stod(c.cap[1].second),
              converted ? 5e-5 : 2e-6);
  expect_near("cap thickness", m.cap.t, c.cap[0].second == "14.4" ? e.length(14.4, true) : std::stod(c.cap[0].second));
  pre_model::PropertyValues p;
  pre_model::get_propset(m.property_sets, p, 1);
  expect_near("pile length", p.length, e.length(144, !c.pile.shape));
  if (c.pile.name != nullptr && c.pile.shape) expect_section("pile", p, c.pile, e);
  // Round, 10 in across, as New leaves a pile and its shape form shows it.
  if (c.pile.name != nullptr && !c.pile.shape) {
    EXPECT_EQ(p.ktype, 1);
    expect_near("pile width", p.width, e.length(10, true));
  }
  if (c.column.name != nullptr) {
    pre_model::get_propset(m.property_sets, p, 27);
    expect_section("column", p, c.column, e);
  }
  if (c.beam.name != nullptr) {
    pre_model::get_propset(m.property_sets, p, c.mast && c.tapered_cantilevers ? 31 : 29);
    expect_section("beam or arm", p, c.beam, e);
  }
  // A tapered column's top: 24 by 30, the base's bars moved in by half the
  // change (the base 30 by 36: bars at 2-coordinate -15 go to -12 and at
  // 3-coordinate -12 to -9).
  for (const int set : {c.tapered ? 28 : 0, c.tapered_cantilevers ? 32 : 0}) {
    if (set == 0) continue;
    SCOPED_TRACE(set);
    pre_model::get_propset(m.property_sets, p, set);
    expect_near("top width", p.width, e.length(24, false));
    expect_near("top depth", p.depth, e.length(30, false));
    expect_near("top bar 2", p.bar_groups[0].coord2, e.length(-12, false));
    expect_near("top bar 3", p.bar_groups[0].coord3, e.length(-9, false));
  }
}

void PrintTo(const Model& c, std::ostream* os) { *os << c.what; }

class WindowsModels : public ::testing::TestWithParam<Model> {};

TEST_P(WindowsModels, SaveSaysWhatTheEngineStopsOnAndSavesWhatTheFormsShowed) {
  const Model& c = GetParam();
  const fs::path dir = test_temp_path("windows_model");
  const Session r = run_session(c, dir);
  ASSERT_EQ(r.gen, 0) << r.said;

  // Save's words: each expected one, in order, and no other.
  ASSERT_EQ(r.words.size(), c.said.size()) << r.said;
  for (std::size_t k = 0; k < c.said.size(); ++k) {
    EXPECT_NE(r.words[k].find(c.said[k].text), std::string::npos) << r.said;
    EXPECT_EQ(r.words[k].rfind(c.said[k].question ? "question_box:" : "message_box:", 0), 0u) << r.words[k];
  }
  ASSERT_FALSE(r.saved.empty());
  // Every change of units is said, before a second New or after New.
  EXPECT_EQ(r.units_question, c.units->option != 1);

  // The saved values against the forms.
  // (a file the engine stops on that Retrieve refuses too is read no
  // further: the engine's words are checked below)
  const auto back = pre_model::testing::retrieve_text(r.saved);
  EXPECT_TRUE(back->outcome.ok || c.engine != 0) << back->outcome.failure.first << "\n" << r.saved;
  if (back->outcome.ok) check_values(c, back->model());

  // The engine on the saved file.
  EXPECT_EQ(r.engine, c.engine) << r.saved << r.report;
  for (const char* w : c.engine_words) EXPECT_NE(r.report.find(w), std::string::npos) << w << "\n" << r.report;
  if (!HasFailure()) fs::remove_all(dir);
}

const Said no_bars{true, "Pile segment 1: no reinforcement option"};

INSTANTIATE_TEST_SUITE_P(
    EachKind, WindowsModels,
    ::testing::Values(
        // Every screen visited, each section kind on piles and members.
        Model{.what = "pier_round", .pile = pile_round(), .column = member_round(), .beam = member_round()},
        Model{.what = "pier_bar_groups", .pile = pile_bars(), .column = member_rect(), .beam = member_rect()},
        Model{.what = "pier_standard", .pile = pile_standard(), .column = member_standard(), .beam = member_standard()},
        Model{.what = "pier_h", .pile = pile_h(), .column = member_h(), .beam = member_h()},
        Model{.what = "pier_h_members_on_round_piles", .pile = pile_round(), .column = member_h(), .beam = member_h()},
        Model{.what = "pier_custom_curves", .pile = pile_custom(), .column = member_custom(), .beam = member_custom()},
        Model{.what = "pier_confined_piles_h_in_columns", .pile = pile_confined(), .column = member_rect_with_h(), .beam = member_rect_with_h()},
        Model{.what = "pier_linear_with_section_properties", .pile = pile_bars(), .column = member_rect(), .beam = member_rect(), .member_type = 3},
        Model{.what = "mast_linear_with_section_properties", .mast = true, .pile = pile_round(), .column = member_round(), .beam = member_h(), .member_type = 3},
        Model{.what = "pier_tapered", .pile = pile_round(), .column = member_tapered(), .beam = member_rect(), .tapered = true},
        Model{.what = "pier_linear_piles", .column = member_rect(), .beam = member_rect()},
        Model{.what = "mast_round", .mast = true, .pile = pile_round(), .column = member_round(), .beam = member_round()},
        Model{.what = "mast_bar_groups", .mast = true, .pile = pile_bars(), .column = member_rect(), .beam = member_rect()},
        Model{.what = "mast_standard", .mast = true, .pile = pile_standard(), .column = member_standard(), .beam = member_standard()},
        Model{.what = "mast_h", .mast = true, .pile = pile_h(), .column = member_h(), .beam = member_h()},
        Model{.what = "mast_h_arm_on_round", .mast = true, .pile = pile_round(), .column = member_round(), .beam = member_h()},
        Model{.what = "mast_custom_curves", .mast = true, .pile = pile_custom(), .column = member_custom(), .beam = member_custom()},
        Model{.what = "mast_tapered", .mast = true, .pile = pile_round(), .column = member_tapered(), .beam = member_tapered(), .tapered = true},
        Model{.what = "mast_tapered_arm", .mast = true, .pile = pile_round(), .column = member_round(), .beam = member_tapered(),
              .tapered_cantilevers = true},
        Model{.what = "pier_tapered_cantilevers", .pile = pile_round(), .column = member_rect(), .beam = member_rect(), .tapered_cantilevers = true},
        Model{.what = "pier_tapered_columns_and_cantilevers", .pile = pile_bars(), .column = member_tapered(), .beam = member_rect(), .tapered = true, .tapered_cantilevers = true},
        // Units chosen before a second New, and after New.
        Model{.what = "pier_kN_m_before_new", .units = &kn_m, .pile = pile_bars(), .column = member_rect(), .beam = member_rect()},
        Model{.what = "pier_kN_mm_before_new", .units = &kn_mm, .pile = pile_standard(), .column = member_standard(), .beam = member_standard()},
        Model{.what = "mast_kN_m_before_new", .mast = true, .units = &kn_m, .pile = pile_round(), .column = member_h(), .beam = member_h()},
        Model{.what = "mast_kN_mm_before_new", .mast = true, .units = &kn_mm, .pile = pile_custom(), .column = member_custom(), .beam = member_round()},
        Model{.what = "pier_kN_m_after_new", .units = &kn_m, .units_after_new = true, .pile = pile_round(), .column = member_round(), .beam = member_round()},
        Model{.what = "mast_kN_mm_after_new", .mast = true, .units = &kn_mm, .units_after_new = true, .pile = pile_standard(), .column = member_standard(), .beam = member_standard()},
        // A screen left unvisited.
        Model{.what = "pier_pile_bars_never_given", .pile = with(pile_bars(), [](Section& x) { x.bars = none; }),
              .column = member_round(), .beam = member_round(), .said = {no_bars}, .engine = 1,
              .engine_words = {"ISTNOPT MUST BE 1 OR 2", "pile segment   1"}},
        Model{.what = "pier_pile_shape_never_given", .pile = with(pile_round(), [](Section& x) { x.shape = none; }),
              .column = member_round(), .beam = member_round()},
        Model{.what = "pier_pile_section_never_edited", .pile = {"never edited", none, none, none},
              .column = member_round(), .beam = member_round(), .said = {{true, "Pile segment 1: no material option"}}, .engine = 1,
              .engine_words = {"THE VALUE OF MATOPT MUST BE 1 OR 2", "pile segment   1"}},
        Model{.what = "pier_column_bars_never_given", .pile = pile_round(),
              .column = with(member_rect(), [](Section& x) { x.bars = none; }), .beam = member_round(),
              .said = {{true, "Column (structure property 2): no reinforcement option"}}, .engine = 1,
              .engine_words = {"ISTNOPT MUST BE 1 OR 2", "property group   1 of the structure"}},
        Model{.what = "pier_column_mild_yield_left_0", .pile = pile_round(),
              .column = with(member_rect(), [](Section& x) { x.materials = standard_curves(4, 3600, {{0, 29000}}); }),
              .beam = member_round(), .said = {{true, "Column (structure property 2): no mild steel (bars) yield and modulus"}}, .engine = 1,
              .engine_words = {"CURVE data is missing", "property group   1 of the structure"}},
        Model{.what = "pier_beam_never_visited", .pile = pile_round(), .column = member_round(),
              .said = {{false, "Beam not specified - pile segment 1 used, Check!"}, {false, "Center Beam not specified - pile segment 1 used, Check!"}}},
        Model{.what = "pier_column_never_visited", .pile = pile_round(), .beam = member_round(),
              .said = {{false, "Column not specified - pile segment 1 used, Check!"}}},
        Model{.what = "pier_piles_never_visited", .pile = {"never visited", none, none, none}, .column = member_round(),
              .beam = member_round(), .piles = false, .said = {{true, "Pile segment 1: no material option"}}, .engine = 1,
              .engine_words = {"THE VALUE OF MATOPT MUST BE 1 OR 2", "pile segment   1"}},
        Model{.what = "pier_beam_bars_never_given", .pile = pile_round(), .column = member_rect(),
              .beam = with(member_rect(), [](Section& x) { x.bars = none; }),
              .said = {{true, "Beam (structure property 4): no reinforcement option"}, {true, "Center Beam (structure property 5): no reinforcement option"}},
              .engine = 1, .engine_words = {"ISTNOPT MUST BE 1 OR 2", "property group   2 of the structure"}},
        Model{.what = "pier_beam_mild_yield_left_0", .pile = pile_round(), .column = member_rect(),
              .beam = with(member_rect(), [](Section& x) { x.materials = standard_curves(4, 3600, {{0, 29000}}); }),
              .said = {{true, "Beam (structure property 4): no mild steel (bars) yield and modulus"},
                       {true, "Center Beam (structure property 5): no mild steel (bars) yield and modulus"}},
              .engine = 1, .engine_words = {"CURVE data is missing", "property group   2 of the structure"}},
        // Leaving a section before its curves is refused until they are given.
        Model{.what = "pier_column_left_before_its_curves", .pile = pile_round(),
              .column = with(member_round(), [](Section& x) {
                x.materials = [](GenScript& s, const Units& u, int boxes) {
                  s.box(1, boxes).dismiss();  // "Curve Properties NOT specified"
                  standard_curves(4, 3600, {{60, 29000}})(s, u, boxes);
                };
              }),
              .beam = member_round()},
        Model{.what = "pier_linear_with_section_properties_piles", .pile = pile_bars(), .column = member_round(), .beam = member_round(), .pile_design = 3},
        Model{.what = "pier_no_soil", .pile = pile_round(), .column = member_round(), .beam = member_round(), .soil = false},
        Model{.what = "pier_no_load_case", .pile = pile_round(), .column = member_round(), .beam = member_round(), .loads = false},
        Model{.what = "pier_load_case_without_loads", .pile = pile_round(), .column = member_round(), .beam = member_round(),
              .no_load_on_nodes = true, .said = {{true, "Loads: load case 1 has no load on any node"}}, .engine = 1,
              .engine_words = {"No loads applied to the structure"}},
        Model{.what = "pier_cap_refused_by_new", .pile = pile_round(), .column = member_round(), .beam = member_round(),
              .cap = {{1, "-10"}, {2, "1e38"}, {3, "-1"}}, .said = {{true, "Pile cap: invalid: PILE CAP POISSONS RATIO U =  -1.000"}}, .engine = 1,
              .engine_words = {"PILE CAP POISSONS RATIO U =  -1.000"}},
        Model{.what = "mast_pile_bars_never_given", .mast = true, .pile = with(pile_bars(), [](Section& x) { x.bars = none; }),
              .column = member_round(), .beam = member_round(), .said = {no_bars}, .engine = 1,
              .engine_words = {"ISTNOPT MUST BE 1 OR 2", "pile segment   1"}},
        Model{.what = "mast_arm_never_visited", .mast = true, .pile = pile_round(), .column = member_round(),
              .said = {{false, "Arm not specified - pile segment 1 used, Check!"}}},
        Model{.what = "mast_arm_bars_never_given", .mast = true, .pile = pile_round(), .column = member_round(),
              .beam = with(member_rect(), [](Section& x) { x.bars = none; }),
              .said = {{true, "Arm (structure property 4): no reinforcement option"}}, .engine = 1,
              .engine_words = {"ISTNOPT MUST BE 1 OR 2", "property group   2 of the structure"}},
        Model{.what = "mast_no_wind", .mast = true, .pile = pile_round(), .column = member_round(), .beam = member_round(), .loads = false},
        Model{.what = "mast_linear_piles_kN_m", .mast = true, .units = &kn_m, .column = member_round(), .beam = member_round()}
        ),
    [](const ::testing::TestParamInfo<Model>& i) { return std::string(i.param.what); });

}  // namespace
}  // namespace zandor::testing
