#pragma once
// The open and save file dialogs of the three programs, and the box that
// reports a dialog's failure.
//
// A filter list is the classic NUL-separated form: a description and a
// pattern, each ended by a NUL, the list ended by an empty entry, e.g.
// "Input files (*.in)\0*.in\0All files (*.*)\0*.*\0\0"sv. Paths are whole,
// of any length.
#include <string>
#include <string_view>

#include "zandor/platform/platform.h"

namespace zandor::toolkit {

// Shows the open dialog. Returns false with the chosen path in `path`;
// returns true (cancelled) with `path` unchanged when the user cancelled or
// the dialog failed, a failure being reported by common_dialog_error_box.
bool open_file_dialog(platform::Platform& p, std::string& path, std::string_view filter,
                      platform::WindowHandle owner = {});

// The same with the save dialog, which offers `path` as the name when it is
// not empty and asks before an existing file is replaced.
bool save_file_dialog(platform::Platform& p, std::string& path, std::string_view filter,
                      platform::WindowHandle owner = {});

// Shows an OK box with a sentence for a file-dialog error code (and the
// display's own text of it, when it gave one). Code 0, a plain cancel,
// shows nothing.
void common_dialog_error_box(platform::Platform& p, unsigned code, platform::WindowHandle owner = {},
                             std::string_view display_text = {});

// The sentence shown for an error code; empty for 0.
std::string common_dialog_error_text(unsigned code);

}  // namespace zandor::toolkit
