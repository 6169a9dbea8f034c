#pragma once
// Small helpers shared by the section readers.
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/section/section_input.h"

namespace zandor::section::detail {

// The next card of the group. The reader has written its end-of-file message
// when there is none; the run cannot go on without the group's lines.
inline void next_card(SectionInput& in) {
  in.reader.read_card();
  if (in.reader.at_end()) throw RunStop(1);
}

// Lines of a message: plain texts and formatted layouts in order.
class Message {
 public:
  Message& text(std::string line) {
    lines_.push_back(std::move(line));
    return *this;
  }
  Message& blank() { return text(""); }
  Message& fmt(std::string_view layout, std::initializer_list<FieldArg> values) {
    for (auto& l : format_lines(layout, values)) lines_.push_back(std::move(l));
    return *this;
  }
  [[noreturn]] void stop(EngineIo& io) const { fatal_stop(io, lines_); }
  // A warning: screen, then the report without the page rule.
  void warn(EngineIo& io) const {
    for (const auto& l : lines_) io.screen << l << '\n';
    for (const auto& l : lines_) io.report.out() << l << '\n';
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

inline int read_int(SectionInput& in, char key, int current) {
  int v = current;
  in.reader.read_ints(key, std::span<int>(&v, 1));
  return v;
}
inline double read_real(SectionInput& in, char key, double current) {
  double v = current;
  in.reader.read_reals(key, std::span<double>(&v, 1));
  return v;
}

// Nearest integer, halves away from zero.
inline int nearest(double v) { return static_cast<int>(std::lround(v)); }

inline std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// The limit of point fibres the section arrays hold.
void check_fibre_count(SectionInput& in, int ns);
// The count of bars of a layer or group.
void check_bar_count(SectionInput& in, int bars);

}  // namespace zandor::section::detail
