#pragma once
// How a run ends early: the routine that finds the fault hands its message to
// the run's DiagnosticSink (diagnostics.h), which writes it (screen first, then
// the report) and throws RunStop; the program's main routine catches it once,
// closes every unit and exits with the status.
#include <exception>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>

namespace zandor {

class Report;

class RunStop : public std::exception {
 public:
  explicit RunStop(int status = 1) : status_(status) {}
  int status() const { return status_; }
  const char* what() const noexcept override { return "run stopped"; }

 private:
  int status_;
};

// Retiring: the screen and the report handed to routines that still write
// their own messages. Converted routines take a DiagnosticSink& instead.
struct EngineIo {
  std::ostream& screen;
  Report& report;
};

// The fatal message path for routines not yet on the sink: written exactly as
// DiagnosticSink::stop writes a stop entry, then RunStop with status 1.
[[noreturn]] void fatal_stop(EngineIo& io, std::span<const std::string> lines);
[[noreturn]] void fatal_stop(EngineIo& io, std::initializer_list<std::string> lines);

}  // namespace zandor
