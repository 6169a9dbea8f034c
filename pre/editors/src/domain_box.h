#pragma once
// A value outside its domain, told in a form's message box in the run's own
// words: the line naming the value, then the one giving its domain.
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/message.h"
#include "zandor/toolkit/message_boxes.h"

namespace zandor::pre_editors::detail {

inline void tell_domain(toolkit::Graphics& g, const Message& stop) {
  std::vector<std::string> lines;
  for (std::string t : stop.lines()) {
    for (const std::string lead : {" *** ERROR - ", " *** Error - "})
      if (t.starts_with(lead)) t.erase(0, lead.size());
    const auto first = t.find_first_not_of(' ');
    if (first != std::string::npos) lines.push_back(t.substr(first));
  }
  toolkit::message_box(g, lines.empty() ? std::string() : lines.front(), lines.size() < 2 ? std::string() : lines.back());
}

// True where `stop` holds a refusal, told as above: the form is shown
// again and the model keeps its value.
inline bool refused(toolkit::Graphics& g, const std::optional<Message>& stop) {
  if (!stop) return false;
  tell_domain(g, *stop);
  return true;
}

}  // namespace zandor::pre_editors::detail
