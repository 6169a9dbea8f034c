#include "zandor/deck/run_control_deck.h"

#include <optional>
#include <ostream>
#include <string>

#include "card_keys.h"
#include "deck_text.h"

namespace zandor::deck {

namespace {

using detail::int_key;
using detail::next_card;
using detail::real_key;
using detail::reals_key;

// Every column a physical line can hold.
constexpr int line_width = 80;

// Empty past the end of the file, where `lines_in_file` does not count it.
std::string title_line(FreeFormatReader& reader, int& lines_in_file) {
  const std::optional<std::string> line = reader.read_text_line(line_width);
  if (!line) return std::string();
  ++lines_in_file;
  std::string text = *line;
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

PrintDeck read_print(FreeFormatReader& reader, HoldingEcho& echo) {
  PrintDeck d;
  d.card = next_card(reader, echo);
  for (std::size_t k = 0; k < print_keys.size(); ++k) d.switches[k] = int_key(reader, echo, print_keys[k]);
  return d;
}

// The keys of each line in the order the run takes them, so that a message
// is told between the same warnings as before.
ControlDeck read_control(FreeFormatReader& reader, HoldingEcho& echo) {
  ControlDeck d;
  ControlLine1& l1 = d.line1;
  l1.card = next_card(reader, echo);
  l1.u = int_key(reader, echo, 'U');
  l1.v = real_key(reader, echo, 'V');
  l1.s = int_key(reader, echo, 'S');
  l1.p = int_key(reader, echo, 'P');
  l1.n = int_key(reader, echo, 'N');
  l1.z = int_key(reader, echo, 'Z');
  read_unkeyed_ints(reader, l1.counts);
  l1.counts_held = echo.take();

  ControlLine2& l2 = d.line2;
  l2.card = next_card(reader, echo);
  l2.s = int_key(reader, echo, 'S');
  l2.t = reals_key(reader, echo, 'T', 2);
  l2.p = int_key(reader, echo, 'P');

  ControlLine3& l3 = d.line3;
  l3.card = next_card(reader, echo);
  l3.i = int_key(reader, echo, 'I');
  l3.t = real_key(reader, echo, 'T');
  return d;
}

void add(std::string& text, char key, const Key<int>& k) {
  if (k.value) text += std::string(" ") + key + "=" + std::to_string(*k.value);
}

void add(std::string& text, char key, const Key<double>& k) {
  if (k.value) text += std::string(" ") + key + "=" + real_text(*k.value);
}

}  // namespace

RunControlDeck read_run_control_deck(FreeFormatReader& reader, HoldingEcho& echo) {
  RunControlDeck d;
  if (reader.find_section("PROBLE")) {
    ProblemDeck p;
    p.lines_in_file = 0;
    p.title = title_line(reader, p.lines_in_file);
    p.second_line = title_line(reader, p.lines_in_file);
    d.problem = std::move(p);
  }
  if (reader.find_section("PRINT ")) d.print = read_print(reader, echo);
  if (reader.find_section("CONTRO")) d.control = read_control(reader, echo);
  echo.take();  // finding a section tells nothing; nothing else is left
  return d;
}

RunControlDeck read_run_control_deck(std::istream& in, const ReaderOptions& options) {
  HoldingEcho echo;
  FreeFormatReader reader(in, echo, options);
  return read_run_control_deck(reader, echo);
}

void write_run_control_deck(const RunControlDeck& control, std::ostream& out) {
  if (control.problem) {
    out << "PROBLEM\n" << control.problem->title << '\n' << control.problem->second_line << "\n:\n";
  }
  if (control.print) {
    std::string text;
    for (std::size_t k = 0; k < print_keys.size(); ++k) add(text, print_keys[k], control.print->switches[k]);
    out << "PRINT\n";
    write_card(out, text.empty() ? " " : text);
    out << ":\n";
  }
  if (!control.control) return;
  const ControlDeck& c = *control.control;
  // The counts first: the unkeyed values of a line are those that stand
  // outside every key's value.
  std::string line1 = " " + std::to_string(c.line1.counts[0]) + " " + std::to_string(c.line1.counts[1]);
  add(line1, 'U', c.line1.u);
  add(line1, 'V', c.line1.v);
  add(line1, 'S', c.line1.s);
  add(line1, 'P', c.line1.p);
  add(line1, 'N', c.line1.n);
  add(line1, 'Z', c.line1.z);
  std::string line2;
  add(line2, 'S', c.line2.s);
  add(line2, 'P', c.line2.p);
  // Last on its line: the list reader takes any word after its values as a
  // value of its own, a key too.
  if (c.line2.t.value) {
    line2 += " T=";
    for (double v : *c.line2.t.value) line2 += " " + real_text(v);
  }
  std::string line3;
  add(line3, 'I', c.line3.i);
  add(line3, 'T', c.line3.t);
  out << "CONTROL\n";
  for (const std::string* line : {&line1, &line2, &line3}) write_card(out, line->empty() ? " " : *line);
  out << ":\n";
}

}  // namespace zandor::deck
