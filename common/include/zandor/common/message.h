#pragma once
// The lines of one warning or stop message, built in order from plain texts
// and fixed-width layouts (an integer too wide for its field in full), then
// handed to the run's diagnostics sink:
//
//   Message()
//       .text(" *** ERROR - THE VALUE OF MATOPT MUST BE 1 OR 2")
//       .fmt("(' The input value of MATOPT = ',I5)", {matopt})
//       .stop(sink);
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/fortran_format.h"

namespace zandor {

class Message {
 public:
  Message& text(std::string line) {
    lines_.push_back(std::move(line));
    return *this;
  }
  Message& blank() { return text(""); }
  Message& fmt(std::string_view layout, std::initializer_list<FieldArg> values) {
    for (auto& l : message_lines(layout, values)) lines_.push_back(std::move(l));
    return *this;
  }
  // Ends the run with the message (DiagnosticSink::stop).
  [[noreturn]] void stop(DiagnosticSink& sink) const { sink.stop(lines_); }
  // A warning on the screen and the report, its lines kept on one page.
  void warn(DiagnosticSink& sink, Shown shown = Shown::screen_and_report) const { sink.warning(lines_, shown); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace zandor
