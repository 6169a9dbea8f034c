/*
 * A Notices that stores each console line and message box instead of showing it, so tests can
 * check what the user would have been told.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "zandor/pre_model/notices.h"

namespace zandor::pre_model::testing {

// Keeps what the model's routines told the user.
class RecordingNotices : public Notices {
 public:
  void console_line(std::string_view line) override { console.emplace_back(line); }
  void message_box(std::string_view first, std::string_view second) override {
    // Both texts are joined with a bar, so "Error" and "Bad value" are stored as "Error|Bad
    // value".
    boxes.push_back(std::string(first) + "|" + std::string(second));
  }
  std::vector<std::string> console;
  std::vector<std::string> boxes;
};

}  // namespace zandor::pre_model::testing
