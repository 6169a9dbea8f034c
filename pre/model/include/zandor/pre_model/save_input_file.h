#pragma once
// Save: the description and units lines kept or replaced, the file chosen,
// the unit form chosen, then the whole input file written so that no file is
// ever lost: every section is composed, and every refusal met, before the
// file is touched; the text goes to a temporary file beside the target,
// which is flushed, closed and renamed over it.
#include <string>
#include <string_view>

#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/main_menu.h"

namespace zandor::pre_model {

// The name offered when the model has none: the working directory's
// "default.in".
std::string default_save_name();
// The name after its last '/': what the model view's stamp shows.
std::string file_label(std::string_view path);

// The file choice: the model's name, or the default, offered in the save
// dialog. False after a cancel, which says "No file name choosen!".
bool choose_save_file(PreSession& session, std::string& name);

// Every section of the input file, in order, in the unit form; refused when
// a section is. The model takes the adjustments the file needs.
struct ComposedFile {
  WriteOutcome outcome;
  std::string text;
};
ComposedFile compose_input_file(PreModel& model, std::array<int, 2>& py_row_counts, UnitForm form, Notices& notices);

// The whole Save; true when the file was written.
bool save_input_file(PreSession& session);

}  // namespace zandor::pre_model
