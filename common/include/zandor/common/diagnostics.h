#pragma once
// Warnings, notes and stop messages as data. A routine that finds something to
// tell appends it to the run's one DiagnosticSink; it needs neither the screen
// nor the report. The driver attaches the screen and the report once, and from
// then on every entry is written the moment it is appended, so the messages keep
// their order among the report lines the writers print. A sink with nothing
// attached only collects: a test reads entries() and checks them as values.
//
//   void read_boundary(FreeFormatReader& reader, DiagnosticSink& sink, ...) {
//     ...
//     if (outside) sink.warning(message_lines("(' *** Warning - ...',I6)", {node}));
//     ...
//     if (hopeless) sink.stop({" *** ERROR - ...", ""});   // throws RunStop(1)
//   }
//
// A stop is the one way a run ends after a fatal message: the entry is written
// (screen first, then the report after its page check) and RunStop(1) is
// thrown; the program's main routine catches it, closes the files and exits
// with the status. Entries appended while nothing is attached are written, in
// order, when the driver attaches (the engine attaches the screen before
// anything can be appended, and the report as soon as it is open).
#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/reader_echo.h"

namespace zandor {

class Report;

enum class Severity {
  note,     // progress and echo lines ("USING GRID GENERATION", a comment card)
  warning,  // the run goes on
  stop,     // the run ends with status 1
};

// Where an entry's lines go. Screen lines come first, then the report's.
enum class Shown {
  screen_and_report,
  report_only,
  screen_only,
};

struct Diagnostic {
  Severity severity = Severity::warning;
  Shown shown = Shown::screen_and_report;
  std::vector<std::string> lines;  // without line ends

  bool on_screen() const { return shown != Shown::report_only; }
  bool on_report() const { return shown != Shown::screen_only; }
};

// Writes one entry: its screen lines (flushed), then its report lines as one
// block that stays on a page. A stop's lines are checked for room but the
// report does not count them, as nothing follows them.
void write_diagnostic(const Diagnostic& d, std::ostream* screen, Report* report);

class DiagnosticSink {
 public:
  DiagnosticSink() = default;
  DiagnosticSink(const DiagnosticSink&) = delete;
  DiagnosticSink& operator=(const DiagnosticSink&) = delete;

  // Appends an entry (written at once when outputs are attached).
  void add(Diagnostic d);
  void warning(std::vector<std::string> lines, Shown shown = Shown::screen_and_report);
  void warning(std::initializer_list<std::string> lines) { warning(std::vector<std::string>(lines)); }
  void note(std::vector<std::string> lines, Shown shown);
  // Appends a stop entry, writes it when outputs are attached, throws RunStop(1).
  [[noreturn]] void stop(std::vector<std::string> lines, Shown shown = Shown::screen_and_report);
  [[noreturn]] void stop(std::initializer_list<std::string> lines) { stop(std::vector<std::string>(lines)); }

  // The driver's side: where entries are written. Entries not yet written go
  // out at once, in order. Either pointer may be null (that channel is dropped).
  void attach(std::ostream* screen, Report* report);
  void detach() { attach(nullptr, nullptr); }
  bool attached() const { return screen_ != nullptr || report_ != nullptr; }

  std::span<const Diagnostic> entries() const { return entries_; }
  // Every line of the entries of one severity, in order (for tests and checks).
  std::vector<std::string> lines(Severity severity) const;
  bool stopped() const;

 private:
  void deliver();

  std::vector<Diagnostic> entries_;
  std::size_t written_ = 0;
  std::ostream* screen_ = nullptr;
  Report* report_ = nullptr;
};

// The free-format reader's messages as sink entries: its screen lines
// (comment cards) as screen-only notes, its report lines as report-only
// warnings kept together on a page.
//
// A card the run takes past the end of the file (or past a line that could
// not be read) stops the run once the reader's message and the card are
// told: the section that asked for it is incomplete, and a run that went on
// would analyse what it could not read (a load cut to its first digits, or
// none) as if it were the input.
class SinkEcho final : public ReaderEcho {
 public:
  explicit SinkEcho(DiagnosticSink& sink) : sink_(sink) {}
  void screen(std::string_view line) override;
  void report(std::span<const std::string> lines) override;

 private:
  DiagnosticSink& sink_;
  bool card_follows_ = false;  // the end-of-file message was told: its card comes next
};

// The stop that follows the reader's end-of-file message and its card.
std::vector<std::string> incomplete_input_stop();

}  // namespace zandor
