#pragma once
#include <span>
#include <string>
#include <string_view>

#include "zandor/common/input_reader.h"

namespace zandor::pre_model {

// The pre-processor's reader tells nothing itself: its callers do.
class SilentEcho final : public ReaderEcho {
 public:
  void screen(std::string_view) override {}
  void report(std::span<const std::string>) override {}
};

}  // namespace zandor::pre_model
