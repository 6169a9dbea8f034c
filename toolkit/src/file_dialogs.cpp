/*
 * Runs the platform's open and save file dialogs and turns their numeric error codes into messages
 * for the user. message_number maps a code to an index into the sentence table,
 * common_dialog_error_text builds the message from that sentence, and common_dialog_error_box
 * shows it in a box captioned "Error". open_file_dialog and save_file_dialog both go through
 * run_dialog. It fills a request from the caller's path and filter and starts in the path's
 * folder. When the result is not cancelled, it writes the chosen path back into the caller's
 * string.
 */
#include "zandor/toolkit/file_dialogs.h"

#include <cstdio>
#include <filesystem>

namespace zandor::toolkit {

namespace {

// The sentence of each message number; number 28 has none (no code maps to it).
constexpr const char* sentences[] = {
    "",
    "The file dialog could not be opened.",                       // 1: the dialog failed
    "The file dialog was called with a record of the wrong size.",  // 2-12: general failures
    "The file dialog could not be set up.",
    "The file dialog's layout could not be found.",
    "The file dialog was called without its program.",
    "A text of the file dialog could not be loaded.",
    "A resource of the file dialog could not be found.",
    "A resource of the file dialog could not be loaded.",
    "A resource of the file dialog could not be locked.",
    "There was not enough memory for the file dialog.",
    "Memory for the file dialog could not be locked.",
    "The file dialog's hook routine is missing.",
    "The printer could not be set up.",  // 13-23: printing
    "The printer settings could not be read.",
    "The default printer settings could not be returned.",
    "The printer driver could not be loaded.",
    "The printer driver could not give its settings.",
    "The print dialog could not be set up.",
    "No printer is installed.",
    "There is no default printer.",
    "The printer settings do not agree with each other.",
    "The printer could not be reached.",
    "The printer was not found.",
    "No fonts are installed.",                                   // 24
    "The file list could not be shown.",                         // 25
    "The file name is not valid.",                               // 26
    "The file name is longer than the dialog can take.",         // 27
    "",                                                          // 28
    "The file dialog failed.",                                   // 29: any other code
};

// Traced cases: 0xFFFF gives 1, code 5 gives 6, 0x1003 gives 15, 0x2001 gives 24 and 0x3002 gives
// 26. Anything else, 12 and 0x100C included, gives 29. Every result lies in 1 to 27 or is 29, so
// it always indexes inside sentences.
int message_number(unsigned code) {
  if (code == 0xFFFF) return 1;
  if (code >= 1 && code <= 11) return static_cast<int>(code) + 1;
  if (code >= 0x1001 && code <= 0x100B) return static_cast<int>(code - 0x1001) + 13;
  if (code == 0x2001) return 24;
  if (code >= 0x3001 && code <= 0x3003) return static_cast<int>(code - 0x3001) + 25;
  return 29;
}

// The folder of `path` when it names one that exists, else the working folder.
std::string starting_folder(const std::string& path) {
  std::error_code ec;
  if (!path.empty()) {
    // absolute can fail and set ec; that case, like a parent that is not a directory, falls
    // through to the working folder.
    const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    if (!ec && std::filesystem::is_directory(folder, ec)) return folder.generic_string();
  }
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  // When even the working folder cannot be read, the dialog starts at "." instead.
  return ec ? std::string(".") : cwd.generic_string();
}

bool run_dialog(platform::Platform& p, platform::FileDialogKind kind, std::string& path, std::string_view filter,
                platform::WindowHandle owner) {
  platform::FileDialogRequest request;
  request.kind = kind;
  request.filters = platform::parse_filter_list(filter);
  // Only a save dialog gets the caller's path as its pre-filled name; an open dialog gets only the
  // starting folder.
  if (kind == platform::FileDialogKind::save) request.initial_name = path;
  request.initial_folder = starting_folder(path);
  request.owner = owner;
  const platform::FileDialogResult r = p.file_dialog(request);
  if (!r.cancelled) {
    path = r.path;
    // Returns false once the chosen path has replaced the caller's string; on the other branch the
    // string is left as it was.
    return false;
  }
  // The failure box has no owner, as a box raised from a dialog that is
  // already gone.
  common_dialog_error_box(p, r.error_code, {}, r.error_text);
  // common_dialog_error_box does nothing for code 0, so a result with error code 0 returns true
  // without showing any box.
  return true;
}

}  // namespace

std::string common_dialog_error_text(unsigned code) {
  if (code == 0) return "";
  const int number = message_number(code);
  std::string text = sentences[number];
  if (number == 29) {
    char detail[48];
    std::snprintf(detail, sizeof detail, " (error code 0x%X)", code);
    // Puts the code before the sentence's final period; code 0x1234 gives "The file dialog failed
    // (error code 0x1234)."
    text.insert(text.size() - 1, detail);
  }
  return text;
}

void common_dialog_error_box(platform::Platform& p, unsigned code, platform::WindowHandle owner,
                             std::string_view display_text) {
  if (code == 0) return;
  platform::MessageBoxRequest request;
  request.caption = "Error";
  request.text = common_dialog_error_text(code);
  if (!display_text.empty()) {
    request.text += '\n';
    request.text += display_text;
  }
  request.owner = owner;
  p.message_box(request);
}

bool open_file_dialog(platform::Platform& p, std::string& path, std::string_view filter,
                      platform::WindowHandle owner) {
  return run_dialog(p, platform::FileDialogKind::open, path, filter, owner);
}

bool save_file_dialog(platform::Platform& p, std::string& path, std::string_view filter,
                      platform::WindowHandle owner) {
  return run_dialog(p, platform::FileDialogKind::save, path, filter, owner);
}

}  // namespace zandor::toolkit
