#pragma once
// Where the model's routines report to the user: console lines and the
// two-line message box that waits for a click. The program puts them on the
// toolkit; tests record them.
#include <string_view>

namespace zandor::pre_model {

class Notices {
 public:
  virtual ~Notices() = default;
  // One line on the console text window.
  virtual void console_line(std::string_view line) = 0;
  // Shows the two lines and waits until the user has read them.
  virtual void message_box(std::string_view first, std::string_view second) = 0;
};

// Notices nobody hears: for storing what has been checked before, so that a
// limit it would tell of cannot be met.
class SilentNotices final : public Notices {
 public:
  void console_line(std::string_view) override {}
  void message_box(std::string_view, std::string_view) override {}
};

}  // namespace zandor::pre_model
