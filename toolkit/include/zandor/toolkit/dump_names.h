#pragma once
// Names of the numbered screen dumps both graphical programs write.
#include <optional>
#include <string>
#include <string_view>

#include "zandor/toolkit/screen_layout.h"

namespace zandor::toolkit {

// base + "_" + number with the digits it needs + ".bmp".
std::string dump_file_name(std::string_view base, int number);

// Takes numbers from the counter until base_N.bmp names no existing file (a
// dump never replaces one, of this run or an earlier one) and returns that
// name; nothing when no free name turns up within 100000 numbers.
std::optional<std::string> take_free_dump_name(DumpCounter& counter, std::string_view base);

}  // namespace zandor::toolkit
