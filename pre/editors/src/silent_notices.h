#pragma once
#include "zandor/pre_model/notices.h"

namespace zandor::pre_editors::detail {

// For storing a property set whose number is always within the table: the
// store is never refused, so there is nothing to report.
struct SilentNotices final : pre_model::Notices {
  void console_line(std::string_view) override {}
  void message_box(std::string_view, std::string_view) override {}
};

}  // namespace zandor::pre_editors::detail
