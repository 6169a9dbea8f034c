/*
 * Carries file-choice prompts and message boxes onto the platform: both file dialogs go through
 * one helper that packs the filters and returns the chosen path, while questions and notices go
 * through the platform's message box, owned by the frame window.
 */
#include "zandor/driver/platform_file_choice.h"

#include <ostream>

#include "zandor/toolkit/file_dialogs.h"

namespace zandor::driver {

namespace {

std::optional<std::string> run_dialog(platform::Platform& p, platform::FileDialogKind kind,
                                      const std::string& initial, std::span<const FileFilter> filters) {
  // The dialogs take their filters as one list of NUL-ended entries.
  std::string list;
  for (const auto& f : filters) {
    list += f.description;
    list += '\0';
    list += f.pattern;
    list += '\0';
  }
  // One more NUL ends the list; with no filters the list is that lone NUL.
  list += '\0';
  // The dialog starts from this path and writes the choice back into it; an open dialog starts
  // from an empty one.
  std::string path = initial;
  const bool cancelled = kind == platform::FileDialogKind::open
                             ? toolkit::open_file_dialog(p, path, list, p.frame_window())
                             : toolkit::save_file_dialog(p, path, list, p.frame_window());
  // A true result from either dialog is taken as no choice, and the caller gets an empty optional.
  if (cancelled) {
    // Without a user there is nobody to choose: say so on the console, as the
    // box that follows does.
    if (p.headless()) p.console() << " No file chosen: the file dialog is not available in this run.\n";
    return std::nullopt;
  }
  return path;
}

}  // namespace

std::optional<std::string> PlatformFileChoiceUi::open_file_dialog(std::span<const FileFilter> filters) {
  return run_dialog(platform_, platform::FileDialogKind::open, "", filters);
}

std::optional<std::string> PlatformFileChoiceUi::save_file_dialog(const std::string& default_name,
                                                                  std::span<const FileFilter> filters) {
  return run_dialog(platform_, platform::FileDialogKind::save, default_name, filters);
}

bool PlatformFileChoiceUi::ask_yes_no(std::string_view caption, std::string_view text) {
  platform::MessageBoxRequest request;
  request.caption = caption;
  request.text = text;
  request.buttons = platform::MessageButtons::yes_no;
  request.owner = platform_.frame_window();
  request.unattended_answer = platform::MessageAnswer::yes;  // the questions ask whether to abort
  // Only a yes answer gives true; with nobody to answer, the unattended answer makes it yes.
  return platform_.message_box(request) == platform::MessageAnswer::yes;
}

void PlatformFileChoiceUi::tell(std::string_view caption, std::string_view text) {
  platform::MessageBoxRequest request;
  request.caption = caption;
  request.text = text;
  request.owner = platform_.frame_window();
  // The answer is dropped: the box only informs.
  platform_.message_box(request);
}

}  // namespace zandor::driver
