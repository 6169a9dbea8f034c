/*
 * Puts the file choice's interface on the windowing layer: every dialog and box this class
 * declares is an override of FileChoiceUi, reached through the platform it is built with.
 */
#pragma once
// The file choice's dialogs and boxes on the windowing layer.
#include "zandor/driver/file_choice.h"
#include "zandor/platform/platform.h"

namespace zandor::driver {

class PlatformFileChoiceUi final : public FileChoiceUi {
 public:
  // Only a reference is kept, so the platform must outlive this object.
  explicit PlatformFileChoiceUi(platform::Platform& platform) : platform_(platform) {}

  std::optional<std::string> open_file_dialog(std::span<const FileFilter> filters) override;
  std::optional<std::string> save_file_dialog(const std::string& default_name,
                                              std::span<const FileFilter> filters) override;
  bool ask_yes_no(std::string_view caption, std::string_view text) override;
  void tell(std::string_view caption, std::string_view text) override;

 private:
  platform::Platform& platform_;
};

}  // namespace zandor::driver
