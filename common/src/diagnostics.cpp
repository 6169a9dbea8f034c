/*
 * Records diagnostics in arrival order and writes each one to a screen stream and a report once
 * the sink counts as attached. Entries added before attach wait and are written by attach, still
 * in order. stop records its diagnostic, then throws RunStop. SinkEcho turns reader output into
 * sink entries. After a report block holding end_of_input_message, it echoes the next block to the
 * screen and stops the run.
 */
#include "zandor/common/diagnostics.h"

#include <algorithm>
#include <ostream>

#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"

namespace zandor {

// Each target is skipped when it is null or the diagnostic is not shown there. A stop goes to the
// report's closing, every other severity to a block.
void write_diagnostic(const Diagnostic& d, std::ostream* screen, Report* report) {
  if (screen != nullptr && d.on_screen()) {
    for (const auto& line : d.lines) *screen << line << '\n';
    screen->flush();
  }
  if (report != nullptr && d.on_report()) {
    if (d.severity == Severity::stop) {
      report->closing(d.lines);
    } else {
      report->block(d.lines);
    }
  }
}

void DiagnosticSink::add(Diagnostic d) {
  entries_.push_back(std::move(d));
  deliver();
}

void DiagnosticSink::warning(std::vector<std::string> lines, Shown shown) {
  add(Diagnostic{Severity::warning, shown, std::move(lines)});
}

void DiagnosticSink::note(std::vector<std::string> lines, Shown shown) {
  add(Diagnostic{Severity::note, shown, std::move(lines)});
}

void DiagnosticSink::stop(std::vector<std::string> lines, Shown shown) {
  add(Diagnostic{Severity::stop, shown, std::move(lines)});
  // The entry is added and delivered before the throw, so a stop reaches the screen and the report
  // while the run unwinds.
  throw RunStop(1);
}

void DiagnosticSink::attach(std::ostream* screen, Report* report) {
  screen_ = screen;
  report_ = report;
  deliver();
}

void DiagnosticSink::deliver() {
  // written_ counts the entries already written, so repeated calls never write one twice.
  if (!attached()) return;
  while (written_ < entries_.size()) write_diagnostic(entries_[written_++], screen_, report_);
}

// Lines of every entry with this severity, joined in recorded order; empty when there is none.
std::vector<std::string> DiagnosticSink::lines(Severity severity) const {
  std::vector<std::string> out;
  for (const auto& d : entries_) {
    if (d.severity == severity) out.insert(out.end(), d.lines.begin(), d.lines.end());
  }
  return out;
}

bool DiagnosticSink::stopped() const {
  for (const auto& d : entries_) {
    if (d.severity == Severity::stop) return true;
  }
  return false;
}

void SinkEcho::screen(std::string_view line) {
  sink_.note({std::string(line)}, Shown::screen_only);
}

void SinkEcho::report(std::span<const std::string> lines) {
  sink_.warning(std::vector<std::string>(lines.begin(), lines.end()), Shown::report_only);
  if (card_follows_) {
    // The reader tells the card to the screen after the report: told here,
    // before the stop that ends what it would have said next.
    card_follows_ = false;
    sink_.note(std::vector<std::string>(lines.begin(), lines.end()), Shown::screen_only);
    sink_.stop(incomplete_input_stop());
  }
  // Checked after the echo above, so the flag always describes the block just written.
  card_follows_ = std::find(lines.begin(), lines.end(), end_of_input_message) != lines.end();
}

std::vector<std::string> incomplete_input_stop() {
  return {" *** ERROR - The input file ends inside a section, or a line of it cannot be read:",
          " the section being read needs the card shown above; the run stops", ""};
}

}  // namespace zandor
