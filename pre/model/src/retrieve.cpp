#include "zandor/pre_model/retrieve.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "zandor/common/output_files.h"
#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/old_input_reader.h"

namespace zandor::pre_model {

namespace {

const std::string yes_no[] = {"Yes", "No "};

// A model as the program holds one at start-up.
struct FreshModel {
  explicit FreshModel(const PreModel& like) : model(model_at_start(like)) {}
  std::unique_ptr<PreModel> model;
};

// True to go on: the unsaved model saved, or given up on purpose, or no
// model to lose.
bool may_replace(PreSession& s) {
  if (unsaved_work(s)) {
    switch (ask_unsaved(s)) {
      case platform::MessageAnswer::yes:
        return save_model(s);
      case platform::MessageAnswer::no:
        return true;
      default:
        return false;
    }
  }
  if (!s.model.model_present) return true;
  return s.ui.question_box("Retrieve New file,", "Losing Current", "Structure?", yes_no) == 1;
}

}  // namespace

void adopt_model(PreModel& target, const PreModel& fresh) {
  const ModelLimits limits = target.limits;
  target = fresh;
  target.limits = limits;
}

bool choose_retrieve_file(PreSession& s, std::string& path) {
  std::string chosen = path;
  if (s.ui.open_file_dialog(chosen)) {
    path = chosen;
    return true;
  }
  platform::MessageBoxRequest box;
  box.caption = "NO File Name";
  box.text = "No file name choosen!\nNOTHING DONE!";
  box.icon = platform::MessageIcon::warning;
  s.ui.system_box(box);
  return false;
}

bool retrieve_input_file(PreSession& s) {
  s.menu.regeneration_request = false;
  if (!may_replace(s)) return false;
  std::string path = s.model.texts.file_name;
  if (!choose_retrieve_file(s, path)) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    s.ui.message_box(path, "Does not exist");
    // A Save cut off on a file system that can neither exchange two names
    // nor give a file a second one leaves the earlier file only aside.
    if (!std::filesystem::exists(path, ec)) {
      for (const std::filesystem::path& kept : kept_aside_files(output_place(path).target)) {
        s.ui.message_box("A Save of this name did not end; the earlier file may be kept as",
                         "\"" + kept.string() + "\"");
      }
    }
    return false;
  }
  PreChannels channels;
  const int channel = s.model.units.current_input;
  if (!channels.pre_open_unit(channel, path, 1)) {
    s.ui.message_box(path, "Cannot be read");
    return false;
  }
  FreshModel fresh(s.model);
  std::istream& in = *channels.stream(channel);
  // A file without a PILE header is of the older positional layout.
  const ReadOutcome r = has_pile_header(in) ? read_input_file(in, *fresh.model, s.ui)
                                            : read_old_input_file(in, path, *fresh.model, s.ui);
  channels.pre_close_unit(channel);
  if (!r.ok) {
    s.ui.message_box(r.failure.first, r.failure.second);
    return false;
  }
  if (r.dropped_load_lines > 0)
    s.ui.message_box(std::to_string(r.dropped_load_lines) + " load line(s) name cases beyond NUMLC",
                     "They were dropped");

  fresh.model->texts.file_name = path;
  fresh.model->counts.current_load_case = 0;
  adopt_model(s.model, *fresh.model);
  s.menu.py_multiplier_row_counts = r.py_multiplier_row_counts;
  s.menu.column_model_defined = r.column_model_defined;
  s.menu.regeneration_request = true;
  toolkit::ModelViewState& v = s.plot.view;
  v.zoom_scale = 1.0f;
  v.zoom_depth = 0;
  v.current_window = v.default_window;
  if (s.model.structure.pier == 1) s.plot.toggles.bearing_pads = r.bearing_pads_shown ? 1 : 0;
  return true;
}

}  // namespace zandor::pre_model
