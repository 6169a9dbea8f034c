#pragma once
// The lines a widget adds to the platform log.
#include <initializer_list>
#include <string>
#include <string_view>

namespace zandor::toolkit::detail {

// The texts joined by line ends, each without its trailing blanks (fields
// come blank-padded; the padding says nothing).
inline std::string trace_lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  bool first = true;
  for (std::string_view line : lines) {
    const auto last = line.find_last_not_of(' ');
    if (!first) out += '\n';
    out += last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
    first = false;
  }
  return out;
}

}  // namespace zandor::toolkit::detail
