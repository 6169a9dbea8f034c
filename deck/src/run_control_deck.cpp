#include "zandor/deck/run_control_deck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "card_keys.h"
#include "layout_card.h"

namespace zandor::deck {

namespace {

using detail::int_key;
using detail::EmptyCard;
using detail::LayoutCard;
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
  d.closing_comments = detail::closing_comments(reader, echo);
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
  d.closing_comments = detail::closing_comments(reader, echo);
  return d;
}

// A title line fills the 79 columns the pre-processor writes, or more.
std::string title_columns(std::string text) {
  if (text.size() < 79) text.resize(79, ' ');
  return text;
}

// T=: the tip option, typed as a whole number, and the tip stiffness.
void tip_key(LayoutCard& line, const std::vector<double>& t) {
  line.text("' T='");
  for (std::size_t k = 0; k < t.size(); ++k) k == 0 ? line.whole("I5", t[k]) : line.field("G15.5", t[k]);
}

}  // namespace

int layout_version(double v) {
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::round(100.0 * v), lo, hi));
}

UnitsOption units_option(int u, int layout_version) {
  if (u < 0) u = 0;
  if (u > 3) u = 2;
  if (layout_version >= 100 && u == 0) u = 3;
  return static_cast<UnitsOption>(u);
}

RunControlDeck read_run_control_deck(FreeFormatReader& reader, HoldingEcho& echo) {
  RunControlDeck d;
  // The reader stands at the top of the file.
  std::vector<std::string> head = detail::comments_before_next_card(reader, echo);
  if (reader.find_section("PROBLE")) {
    ProblemDeck p;
    p.head_comments = std::move(head);
    p.lines_in_file = 0;
    p.title = title_line(reader, p.lines_in_file);
    p.second_line = title_line(reader, p.lines_in_file);
    // The run reads no card of the section: only the comments of the card
    // after the titles are kept.
    if (p.lines_in_file == 2) p.closing_comments = detail::comments_before_next_card(reader, echo);
    d.problem = std::move(p);
  }
  // Told by the search that last ran through the PROBLEM section.
  const auto note_left_open = [&] {
    if (d.problem && reader.problem_left_open()) d.problem->left_open = true;
  };
  if (reader.find_section("PRINT ")) d.print = read_print(reader, echo);
  note_left_open();
  if (reader.find_section("CONTRO")) d.control = read_control(reader, echo);
  note_left_open();
  echo.take();  // finding a section tells nothing; nothing else is left
  return d;
}

RunControlDeck read_run_control_deck(std::istream& in, const ReaderOptions& options) {
  HoldingEcho echo;
  FreeFormatReader reader(in, echo, options);
  return read_run_control_deck(reader, echo);
}

std::optional<std::vector<std::string>> no_control_header_words(const RunControlDeck& control) {
  if (control.control) return std::nullopt;
  std::vector<std::string> words = {" *** Error - No CONTROL header found "};
  if (control.problem && control.problem->left_open)
    words.push_back(" *** No line with ':' in columns 1-10 ends the PROBLEM section");
  return words;
}

void write_run_control_deck(const RunControlDeck& control, std::ostream& out) {
  if (control.problem) {
    for (const std::string& card : control.problem->head_comments) out << card << '\n';
    out << "PROBLEM\n" << title_columns(control.problem->title) << '\n'
        << title_columns(control.problem->second_line) << '\n';
    detail::write_end_line(out, control.problem->closing_comments);
  }
  if (control.print) {
    LayoutCard line(EmptyCard::blank);
    for (std::size_t k = 0; k < print_keys.size(); ++k)
      line.key("' " + std::string(1, print_keys[k]) + "='", "I1", control.print->switches[k]);
    out << "PRINT\n";
    line.write(out, control.print->card);
    detail::write_end_line(out, control.print->closing_comments);
  }
  if (!control.control) return;
  const ControlDeck& c = *control.control;
  // The counts first: the unkeyed values of a line are those that stand
  // outside every key's value.
  LayoutCard line1(EmptyCard::blank);
  if (c.line1.counts[1] != 0) {
    line1.text("2I5", {c.line1.counts[0], c.line1.counts[1]});
  } else {
    line1.text("I5", {c.line1.counts[0]});
  }
  line1.key("' U='", "I5", c.line1.u).key("' S='", "I5", c.line1.s).key("' V='", "F5.2", c.line1.v);
  line1.key("' P='", "I5", c.line1.p).key("' N='", "I5", c.line1.n).key("' Z='", "I5", c.line1.z);
  line1.text("' : NUMLC'");
  LayoutCard line2(EmptyCard::blank);
  line2.key("'S='", "I5", c.line2.s);
  // The list reader takes any word after its values as a value of its own,
  // a key too: a T= short of its two values goes last on the line.
  const bool tip_full = c.line2.t.value && c.line2.t.value->size() >= 2;
  if (tip_full) tip_key(line2, *c.line2.t.value);
  line2.key("' P='", "I5", c.line2.p);
  if (c.line2.t.value && !tip_full) tip_key(line2, *c.line2.t.value);
  LayoutCard line3(EmptyCard::blank);
  line3.key("'I='", "I8", c.line3.i).key("' T='", "G12.5", c.line3.t);
  out << "CONTROL\n";
  line1.write(out, c.line1.card);
  line2.write(out, c.line2.card);
  line3.write(out, c.line3.card);
  detail::write_end_line(out, c.closing_comments);
}

}  // namespace zandor::deck
