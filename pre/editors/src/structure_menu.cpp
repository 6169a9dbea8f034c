/*
 * Drives the structure editor's box menu. Each structure kind has its own list of boxes, each tied
 * to a StructureAction. structure_menu_labels gives the labels, and structure_action maps a picked
 * box number back to its action. structure_menu loops over picks and calls the editor for each
 * one. It keeps two flags for the next pass: regenerate, which reruns generation and forces a
 * redraw, and redraw. pre_choose_structure_type sets exactly one kind flag and fills in values
 * still unset.
 */
#include "zandor/pre_editors/structure_menu.h"

#include <array>

#include "node_editing.h"
#include "structure_common.h"
#include "zandor/pre_editors/comment_lines.h"
#include "zandor/pre_editors/extra_members.h"
#include "zandor/pre_editors/member_properties.h"
#include "zandor/pre_editors/member_sections.h"
#include "zandor/pre_editors/structure_geometry.h"
#include "zandor/pre_editors/wall_soil.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/model_defaults.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;
using pm::StructureKind;
using A = StructureAction;

namespace {

// Caps the menu loop, so after this many picks structure_menu returns with no further picks.
constexpr int most_passes = 999999;

// One menu box: the label shown and the action it stands for.
struct Box {
  const char* label;
  A action;
};

// Box 1 first. A mast's arm box leads to the tapered arm's form when the
// arm is tapered (see structure_action).
const std::vector<Box> pier_menu{{"Main Menu", A::leave},           {"Geometry", A::geometry},
                                 {"Material Sel", A::material},     {"Column Prop.", A::column_properties},
                                 {"Beam Prop.", A::beam_properties}, {"Center Prop.", A::center_properties},
                                 {"Extra Memb.", A::extra_members}, {"Plot/Unplot", A::plot_toggles},
                                 {"Change View", A::view_direction}, {"Change Type", A::change_type},
                                 {"Comments", A::comments},         {"Bearing Loc.", A::bearings},
                                 {"Tapered", A::taper},             {"Cant. Prop.", A::cantilever_properties}};
// Eleven boxes. Box 5 is the arm, which structure_action may send to the cantilever properties
// instead.
const std::vector<Box> mast_menu{{"Main Menu", A::leave},           {"Geometry", A::geometry},
                                 {"Material Sel", A::material},     {"Column Prop.", A::column_properties},
                                 {"Mast Arm Prp", A::beam_properties}, {"Plot/Unplot", A::plot_toggles},
                                 {"Change View", A::view_direction}, {"Change Type", A::change_type},
                                 {"Comments", A::comments},         {"Wind Load", A::load_cases},
                                 {"Tapered", A::taper}};
// Box 2 edits the wall's height and box 5 its soil layers; there are no bearing or extra-member
// boxes.
const std::vector<Box> retaining_menu{{"Main Menu", A::leave},         {"Height", A::geometry},
                                      {"Material Sel", A::material},   {"Wall  Prop.", A::column_properties},
                                      {"Soil Layers", A::wall_soil},   {"Plot/Unplot", A::plot_toggles},
                                      {"Change View", A::view_direction}, {"Change Type", A::change_type},
                                      {"Comments", A::comments},       {"Load Cases", A::load_cases},
                                      {"Tapered", A::taper}};
// Ten boxes, with no beam or arm properties box.
const std::vector<Box> sound_menu{{"Main Menu", A::leave},          {"Geometry", A::geometry},
                                  {"Material Sel", A::material},    {"Column Prop.", A::column_properties},
                                  {"Plot/Unplot", A::plot_toggles}, {"Change View", A::view_direction},
                                  {"Change Type", A::change_type},  {"Comments", A::comments},
                                  {"Wind Load", A::load_cases},     {"Tapered", A::taper}};

// The pier's list is the fallback after the switch.
const std::vector<Box>& menu_of(const pm::PreModel& m) {
  switch (pm::structure_kind(m.structure)) {
    case StructureKind::high_mast: return mast_menu;
    case StructureKind::retaining_wall: return retaining_menu;
    case StructureKind::sound_wall: return sound_menu;
    case StructureKind::pier: break;
  }
  return pier_menu;
}

std::string centred(const std::string& text, std::size_t width) {
  // Example: "Geometry" (8 characters) at width 12 gets 2 leading spaces and is then padded to 12.
  // Text as long as the width or longer gets none.
  const std::size_t left = text.size() < width ? (width - text.size()) / 2 : 0;
  return detail::padded(std::string(left, ' ') + text, width);
}

const char* kind_label(const pm::StructureTypeFlags& f) {
  // When no kind flag is 1, the label reads None before structure_kind is asked.
  if (!detail::kind_chosen(f)) return "None";
  switch (pm::structure_kind(f)) {
    case StructureKind::high_mast: return "High Mast";
    case StructureKind::retaining_wall: return "Retain. Wall";
    case StructureKind::sound_wall: return "Sound  Wall";
    case StructureKind::pier: break;
  }
  return "Pier";
}

// Values still unset after a kind is chosen.
void fill_unset(pm::PierParameters& p, bool keep_spacing, UnitsOption units) {
  // Each node count below 1 becomes 3, and lengths of exactly 0 take the model defaults converted
  // to the units code.
  for (std::int32_t* n : {&p.column_nodes, &p.beam_nodes, &p.cantilever_nodes})
    if (*n < 1) *n = 3;
  if (p.cantilever_length == 0.0f)
    p.cantilever_length = pm::default_in_units(pm::model_default::cantilever_length, units);
  if (p.height == 0.0f) p.height = pm::default_in_units(pm::model_default::pier_height, units);
  // The high mast (answer 3) keeps its column spacing as it is. The other kinds fill a zero
  // spacing, which a wall uses as its width.
  if (!keep_spacing && p.column_spacing == 0.0f)
    p.column_spacing = pm::default_in_units(pm::model_default::column_spacing, units);
}

// Casts the kind to int for the shared detail routine.
bool member_properties(pm::PreSession& s, MemberKind kind) { return detail::member_properties(s, static_cast<int>(kind)); }

}  // namespace

void detail::regenerate(pm::PreSession& s) {
  // A session hook, when set, takes the place of the built-in generation.
  if (s.hooks.gen_struct)
    s.hooks.gen_struct(s);
  else
    pm::gen_struct(s.model, s.ui);
}

bool detail::member_properties(pm::PreSession& s, int kind) {
  // Passes straight to structure_properties with the session's graphics and model.
  return structure_properties(*s.graphics, s.model, kind);
}

std::vector<std::string> structure_menu_labels(const pm::PreModel& m) {
  std::vector<std::string> out;
  for (const Box& b : menu_of(m)) out.push_back(centred(b.label, 12));
  return out;
}

StructureAction structure_action(const pm::PreModel& m, int box) {
  const std::vector<Box>& menu = menu_of(m);
  // A pick outside the boxes, such as 0 or past the last box, is treated as zoom.
  if (box < 1 || box > static_cast<int>(menu.size())) return A::zoom;
  // Boxes are numbered from 1, so box k is entry k − 1.
  const A action = menu[static_cast<std::size_t>(box - 1)].action;
  const bool mast = pm::structure_kind(m.structure) == StructureKind::high_mast;
  // A mast with tapered arm steps sends its arm box to the cantilever properties.
  if (mast && action == A::beam_properties && m.pier.taper_cantilever_steps > 0) return A::cantilever_properties;
  return action;
}

TypeChoice pre_choose_structure_type(toolkit::Graphics& g, pm::PreModel& m) {
  static const std::array<std::string, 5> options{"   Cancel   ", "    Pier    ", " High Mast  ", "Retain. Wall",
                                                  "Sound  Wall "};
  const int answer = toolkit::choice_box(g, "Choose the type of structure", "to define. Current is",
                                         kind_label(m.structure), options);
  // Cancel (answer 1), or any answer outside 2 to 5, leaves the flags untouched and reports a
  // cancel.
  if (answer < 2 || answer > 5) return {false, false, true};
  pm::StructureTypeFlags& f = m.structure;
  // All four flags are cleared so that exactly one is set below.
  f.pier = f.high_mast = f.retaining_wall = f.sound_wall = 0;
  pm::PierParameters& p = m.pier;
  switch (answer) {
    case 2:
      f.pier = 1;
      // A pier keeps its column count; only a negative count becomes 0.
      if (p.columns < 1) p.columns = 0;
      break;
    case 3:
      f.high_mast = 1;
      p.columns = 1;
      break;
    case 4:
      f.retaining_wall = 1;
      p.columns = 1;
      break;
    default:
      f.sound_wall = 1;
      p.columns = 1;
      break;
  }
  // Unset node counts and lengths are filled in once the kind is fixed.
  fill_unset(p, answer == 3, m.control.units_code);
  return {true, true, false};
}

void structure_menu(pm::PreSession& s) {
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  // In stiffness mode no structure can be defined, so the menu does not open.
  if (m.counts.stiffness_mode == 1) {
    toolkit::message_box(g, "Stiffness option Selected", "Can NOT define structure");
    return;
  }
  bool regenerate = false, redraw = false;
  if (!detail::kind_chosen(m.structure)) {
    const TypeChoice c = pre_choose_structure_type(g, m);
    // Cancelling the first choice leaves the menu with no kind set.
    if (c.cancelled) return;
    // The kind just chosen is shown at once.
    regenerate = c.regenerate;
    redraw = c.redraw;
  }
  for (int pass = 0; pass < most_passes; ++pass) {
    // Regeneration always brings a redraw in the same pass.
    if (regenerate) {
      detail::regenerate(s);
      redraw = true;
    }
    if (redraw) detail::redraw(s);
    const std::vector<std::string> labels = structure_menu_labels(m);
    // Both flags are reset after use, so each pass acts only on the latest pick.
    regenerate = redraw = false;
    pm::MenuPick pick = s.ui.menu_of_boxes(labels);
    switch (structure_action(m, pick.box)) {
      case A::zoom:
        // The raw pick goes to the zoom hook when one is set, and the view is redrawn either way.
        if (s.hooks.zoom_command) s.hooks.zoom_command(s, pick);
        redraw = true;
        break;
      case A::leave:
        return;
      case A::geometry:
        // structure_geometry returns true on every path, so geometry always regenerates.
        regenerate = structure_geometry(g, m, pile_group_length_x(m));
        break;
      case A::material:
        choose_structure_type(g, m);
        redraw = true;
        break;
      case A::column_properties:
        regenerate = member_properties(s, MemberKind::column);
        redraw = true;
        break;
      case A::beam_properties:
        regenerate = member_properties(s, MemberKind::beam);
        redraw = true;
        break;
      case A::center_properties:
        regenerate = member_properties(s, MemberKind::center_beam);
        redraw = true;
        break;
      case A::extra_members:
        // The menu generates and draws after each of its own changes.
        extra_members_menu(s);
        break;
      case A::plot_toggles:
        detail::view_box(s, 2);
        redraw = true;
        break;
      case A::view_direction:
        detail::view_box(s, 3);
        redraw = true;
        break;
      case A::change_type:
        // The result is ignored, so even a cancelled choice regenerates and redraws.
        pre_choose_structure_type(g, m);
        regenerate = redraw = true;
        break;
      case A::comments:
        edit_comment_lines(g, m.comments, pm::comment_owner::structure, 0);
        redraw = true;
        break;
      case A::wall_soil:
        retaining_wall_soil_menu(g, m);
        // Wall nodes come from the soil layers, so the structure is generated again.
        regenerate = redraw = true;
        break;
      case A::load_cases:
        wall_load_cases(g, m);
        redraw = true;
        break;
      case A::bearings:
        // The structure is regenerated only when bearing_locations reports a change.
        regenerate = bearing_locations(g, m, s.plot.toggles);
        redraw = true;
        break;
      case A::taper:
        // The result of taper_steps decides whether the structure is generated again.
        regenerate = taper_steps(g, m);
        redraw = true;
        break;
      case A::cantilever_properties:
        // The pier's Cant. Prop. box reaches this case directly, so the taper check is made here
        // too. Untapered cantilevers use the beam's properties.
        if (m.pier.taper_cantilever_steps > 0) {
          regenerate = member_properties(s, MemberKind::cantilever);
          redraw = true;
        } else {
          toolkit::message_box(g, "Can NOT specify cantilever properties unless",
                               "cantilevers are tapered (default to beam)");
        }
        break;
    }
  }
}

}  // namespace zandor::pre_editors
