#pragma once
// How a run ends early: the routine that finds the fault hands its message to
// the run's DiagnosticSink (diagnostics.h), which writes it (screen first, then
// the report) and throws RunStop; the program's main routine catches it once,
// closes every unit and exits with the status.
#include <exception>

namespace zandor {

class RunStop : public std::exception {
 public:
  explicit RunStop(int status = 1) : status_(status) {}
  int status() const { return status_; }
  const char* what() const noexcept override { return "run stopped"; }

 private:
  int status_;
};

}  // namespace zandor
