#pragma once
// How a run ends early: the routine that finds the fault writes its message
// (screen first, then the report) and throws RunStop; the program's main
// routine catches it once, closes every unit and exits with the status.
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

// What an engine routine needs to write: the screen unit and the paged report.
struct EngineIo {
  std::ostream& screen;
  Report& report;
};

// The fatal message path: the lines to the screen, the page check for them
// (not counted), the lines to the report, then RunStop with status 1.
[[noreturn]] void fatal_stop(EngineIo& io, std::span<const std::string> lines);
[[noreturn]] void fatal_stop(EngineIo& io, std::initializer_list<std::string> lines);

}  // namespace zandor
