#pragma once
// Retrieve: the model replaced by an input file, read whole into a fresh
// model with the start-up defaults. The current model, its file name and the
// unsaved mark change only when the whole file was read; a failure shows its
// message and leaves them as they were.
#include <string>

#include "zandor/pre_model/main_menu.h"

namespace zandor::pre_model {

// The file dialog of Retrieve, offering `path`. A cancel shows the "NO File
// Name" warning and gives false; `path` is changed only by a choice.
bool choose_retrieve_file(PreSession& session, std::string& path);

// Retrieve as a whole; true when a file was read into the model.
bool retrieve_input_file(PreSession& session);

// Puts everything of `fresh`, its tables too, into `target`; the target
// keeps its limits.
void adopt_model(PreModel& target, const PreModel& fresh);

}  // namespace zandor::pre_model
