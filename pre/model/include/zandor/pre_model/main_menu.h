#pragma once
// The pre-processor's top-level command loop: the column of 18 boxes beside
// the model view, the guards that run before a box is obeyed, the dispatch to
// the editors, the regeneration a pass asks for and the redraw. Also three
// small commands of its own: node information, the zoom instructions and the
// choice of units.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "zandor/platform/platform.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::pre_model {

// A pick of the menu column: box 1 at the top, 0 for a pick outside it
// (then the pick kind and the world position tell what and where).
struct MenuPick {
  int box = 0;
  int kind = 0;  // 1 left click, 2 both buttons, 3 right click, 4 left drag
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
};

// What the menu shows and asks; the program puts it on the toolkit, tests
// script it.
class PreUi : public Notices {
 public:
  virtual void menu_title(std::string_view title) = 0;
  virtual MenuPick menu_of_boxes(std::span<const std::string> labels) = 0;
  // Up to three lines and a row of answers; the answer's number from 1.
  virtual int question_box(std::string_view first, std::string_view second, std::string_view third,
                           std::span<const std::string> answers) = 0;
  // A titled choice with the current value; the option's number from 1.
  virtual int choice_box(std::string_view title, std::string_view line, std::string_view current,
                         std::span<const std::string> options) = 0;
  // A system message box (the unsaved-changes question).
  virtual platform::MessageAnswer system_box(const platform::MessageBoxRequest& request) = 0;
  // The zoom instructions, until the user clicks in their box.
  virtual void show_zoom_help() = 0;
  // The node information panel with its "Done" box; waits for one pick and
  // returns it, with box 1 when it fell inside "Done".
  virtual MenuPick node_info_panel(std::span<const std::string> lines) = 0;
  // The model-view region: left of the menu column, up to 0.9 of the height.
  virtual void set_model_view_region() = 0;
  virtual void end_graphics() = 0;
  // A typed line of up to `length` characters under two prompt lines; empty
  // when nothing was typed.
  virtual std::string text_entry_box(std::string_view, std::string_view, int) { return {}; }
  // The save dialog offering `path`; false, with `path` unchanged, when the
  // user cancelled.
  virtual bool save_file_dialog(std::string&) { return false; }
  // The open dialog; false, with `path` unchanged, when the user cancelled.
  virtual bool open_file_dialog(std::string&) { return false; }
};



// What the loop keeps between passes.
struct MainMenuState {
  int unsaved = 0;                     // 1: changed since the last save
  bool regeneration_request = false;   // RegenerationRequest of the pass
  int column_model_defined = 0;        // ColumnModelDefined
  std::array<int, 2> py_multiplier_row_counts{};  // PyMultiplierRowCounts, X and Y
  int last_soil_answer = 0;
};

struct PreSession;

// The editors and views the menu opens. One left empty does nothing, so the
// menu runs before every editor exists.
struct EditorHooks {
  using Action = std::function<void(PreSession&)>;
  Action new_structure;  // sets regeneration_request when New went ahead
  // True only when the whole file was read, or written.
  std::function<bool(PreSession&)> retrieve_input_file;
  std::function<bool(PreSession&)> save_input_file;
  Action setpiletable;
  Action pile_layout_menu;
  // The soil option choice: 1 to 4, 4 = cancel. Empty: cancel.
  std::function<int(PreSession&)> choose_soil_option;
  Action soil_menu;
  Action edit_cap_properties;
  Action structure_menu;
  Action loads_menu;
  Action springs_menu;
  Action control_menu;
  Action view_direction_menu;
  Action element_plot_toggles;
  Action print_options_menu;
  Action stiffness_option_menu;
  Action column_analysis_menu;
  Action gen_struct;
  Action plot_model;
  // Obeys a zoom drag or right click of the model view and may turn the pick
  // into something else; a plain left click stays kind 1.
  std::function<void(PreSession&, MenuPick&)> zoom_command;
  // The node nearest the world point, 0 when none is clearly nearest.
  std::function<std::int32_t(PreSession&, float x, float y)> pick_nearest_node;
};

struct PreSession {
  PreModel& model;
  MainMenuState& menu;
  PreUi& ui;
  toolkit::PlotView& plot;
  const EditorHooks& hooks;
  // The window the model view and the editors draw on; none when the menu
  // runs without a screen (tests of the menu alone).
  toolkit::Graphics* graphics = nullptr;
};

// True when changes are unsaved and there is a model to save: a New or a
// column analysis left before its model was made leaves nothing that Save
// could write, so nothing is lost and no question is asked.
bool unsaved_work(const PreSession& session);
// The unsaved-changes question of QUIT ("File not saved"): yes, no, or
// cancel when it was closed.
platform::MessageAnswer ask_unsaved(PreSession& session);
// Saves through the Save hook; the unsaved mark is cleared only when the
// whole file was written. False without a Save hook.
bool save_model(PreSession& session);

// The 18 labels of the menu column, nine characters each.
std::span<const std::string> main_menu_labels();

// Whether the sizes the model's views and generation add up stay finite in
// 4 bytes: the pile's length (the sum of its segments), the cap's top and
// the pile tip's elevation, the soil layers' elevations and the height the
// soil profile spans, and every generated node coordinate. Values each of
// which is finite (a pile of 1E38 under a cap 3E38 thick) can add up to
// infinity, and then to coordinates that are not numbers.
bool model_sizes_finite(const PreModel& model);

// Empties the model, then runs passes until QUIT (or a close of the frame
// that the unsaved-changes question lets through).
void main_menu_loop(PreSession& session);

// The five lines node information shows for a node (numbered from 1): the
// prompt, the node, its freedoms, the coordinates' heading with their unit
// and the coordinates to four significant digits.
std::array<std::string, 5> node_info_lines(const PreModel& model, std::int32_t node);
// Node information at a pick, again at each new click on the model; the
// model view is redrawn after a zoom between them.
void pre_show_node_info(PreSession& session, float x, float y);

// The units code (0, 1 or 2) chosen from a list; any other code is left
// alone and nothing is shown.
void choose_units(PreSession& session);

}  // namespace zandor::pre_model
