#include "zandor/pre_model/retrieve.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/named_work_store.h"
#include "zandor/pre_model/old_input_reader.h"

namespace zandor::pre_model {

namespace {

const std::string yes_no[] = {"Yes", "No "};

// A model as the program holds one at start-up, over a store of its own.
struct FreshModel {
  explicit FreshModel(const PreModel& like) : model(std::make_unique<PreModel>()) {
    model->limits = like.limits;
    model->units = like.units;
    store = std::make_unique<NamedWorkStore>(model->limits.mtot, screen);
    carve_model(*model, *store);
    reset_model(*model, 1);
    model->structure.nodes_per_pile = like.structure.nodes_per_pile;
    model->print.fill(0);
    clear_load_list(model->load_list);
  }
  std::ostringstream screen;  // a store as large as the program's never runs short
  std::unique_ptr<PreModel> model;
  std::unique_ptr<NamedWorkStore> store;
};

template <class T>
void copy_array(ArrayView<T> to, ArrayView<T> from) {
  std::copy_n(from.data.begin(), std::min(from.data.size(), to.data.size()), to.data.begin());
}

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
  const ModelArrays arrays = target.arrays;
  const LoadSpringList list = target.load_list;
  const ModelLimits limits = target.limits;
  const ModelArrays& from = fresh.arrays;
  copy_array(arrays.xyz, from.xyz);
  copy_array(arrays.id, from.id);
  copy_array(arrays.elem, from.elem);
  copy_array(arrays.load, from.load);
  copy_array(arrays.sxyz, from.sxyz);
  copy_array(arrays.pspacx, from.pspacx);
  copy_array(arrays.pspacy, from.pspacy);
  copy_array(arrays.rmcap, from.rmcap);
  copy_array(arrays.lrmcap, from.lrmcap);
  copy_array(arrays.lthcap, from.lthcap);
  copy_array(arrays.thcap, from.thcap);
  copy_array(arrays.bpad, from.bpad);
  copy_array(arrays.colay, from.colay);
  copy_array(arrays.lmxtrt, from.lmxtrt);
  copy_array(arrays.lmxtra, from.lmxtra);
  copy_array(arrays.pymult, from.pymult);
  copy_array(arrays.mspile, from.mspile);
  copy_array(arrays.pydata, from.pydata);
  copy_array(arrays.batter, from.batter);
  copy_array(arrays.xycbat, from.xycbat);
  copy_array(arrays.ldsprt, from.ldsprt);
  copy_array(arrays.ldspri, from.ldspri);
  copy_array(arrays.icap, from.icap);
  copy_array(arrays.ibeam, from.ibeam);
  copy_array(arrays.pgeo, from.pgeo);
  copy_array(arrays.ptable, from.ptable);
  copy_array(arrays.rwdata, from.rwdata);
  copy_array(arrays.prld, from.prld);
  target = fresh;
  target.arrays = arrays;
  target.load_list = list;
  target.load_list.count = fresh.load_list.count;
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
