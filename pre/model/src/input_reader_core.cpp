#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zandor/pre_model/input_reader.h"

#include "zandor/common/standard_bars.h"
#include "zandor/common/units.h"
#include "zandor/common/section_headers.h"
#include "zandor/deck/combination_deck.h"
#include "zandor/deck/free_length_deck.h"
#include "zandor/deck/held_messages.h"
#include "zandor/deck/stored_value_stop.h"
#include "zandor/deck/structure_deck.h"
#include "silent_echo.h"

namespace zandor::pre_model {

ReaderOptions pre_reader_options() {
  ReaderOptions o;
  o.comments = CommentCards::skip;
  o.header_guard = HeaderGuard::title_lines_by_count;
  o.end_of_file = EndOfFile::silent;
  o.blank_key_skips_column_key = false;
  // Evaluated in 8 bytes and rounded once to the model's 4: every value the
  // writer wrote reads back as the same 4-byte value.
  o.single_precision_reals = false;
  return o;
}

bool PreChannels::pre_open_unit(int channel, const std::string& file_name, int mode) {
  if (mode < 0) return false;
  pre_close_unit(channel);
  const auto how = mode == 1 ? std::ios::in : std::ios::in | std::ios::binary;
  auto in = std::make_unique<std::ifstream>(file_name, how);
  if (!in->is_open()) return false;
  open_.push_back({channel, std::move(in)});
  return true;
}

void PreChannels::pre_close_unit(int channel) {
  std::erase_if(open_, [&](const Open& o) { return o.channel == channel; });
}

std::istream* PreChannels::stream(int channel) {
  for (Open& o : open_)
    if (o.channel == channel) return o.in.get();
  return nullptr;
}

void fail_read(std::string first, std::string second) { throw ReadFailure{std::move(first), std::move(second)}; }

void check_read_bound(std::string_view section, std::string_view what, long long value, long long lo, long long hi) {
  if (value >= lo && value <= hi) return;
  std::ostringstream first;
  first << section << ": " << what << " " << value;
  std::ostringstream second;
  second << "is outside " << lo << " to " << hi << " - nothing retrieved";
  fail_read(first.str(), second.str());
}

namespace {

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool number_word(const std::string& w) {
  char* end = nullptr;
  std::strtod(w.c_str(), &end);
  return end != w.c_str() && *end == '\0';
}

bool name_word(const std::string& w) {
  return std::isalpha(static_cast<unsigned char>(w.front())) != 0 &&
         std::all_of(w.begin(), w.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The lines with each row of names the run prints over rows of their values
// (a group's values in columns, a format's fields wrapping to a further
// row) joined into one line of "name=value" pairs: centred in a box in a
// proportional font, the columns would not stand under one another, and a
// wrapped row would part a name from its value.
std::vector<std::string> names_joined_to_values(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::vector<std::string> names = words_of(lines[k]);
    std::vector<std::string> values;
    std::size_t next = k + 1;
    if (names.size() >= 2 && std::all_of(names.begin(), names.end(), name_word)) {
      for (; next < lines.size() && values.size() < names.size(); ++next) {
        const std::vector<std::string> row = words_of(lines[next]);
        if (row.empty() || !std::all_of(row.begin(), row.end(), number_word)) break;
        values.insert(values.end(), row.begin(), row.end());
      }
    }
    if (values.empty() || values.size() != names.size()) {
      out.push_back(lines[k]);
      continue;
    }
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) joined += (i > 0 ? ", " : "") + names[i] + "=" + values[i];
    out.push_back(joined);
    k = next - 1;
  }
  return out;
}

}  // namespace

[[noreturn]] void refuse_read(std::string_view where, const Message& stop) {
  const auto trimmed = [](std::string line) {
    for (const std::string error : {" *** Error - ", " *** ERROR - ", " *** - ERROR - ", " *** - ERROR "})
      if (line.starts_with(error)) line.erase(0, error.size());
    const auto first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
  };
  std::vector<std::string> lines;
  // The run's closing words are not Retrieve's, nor its banner of stars
  // around ERROR, which says no more than the box does.
  const auto banner = [](const std::string& t) {
    return t.starts_with("*") && t.ends_with("*") && t.find_first_not_of("*ERROR") == std::string::npos;
  };
  for (const std::string& line : stop.lines())
    if (std::string t = trimmed(line);
        !t.empty() && !banner(t) && !t.starts_with("Analysis is not run") && !t.starts_with("Analysis not run"))
      lines.push_back(std::move(t));
  lines = names_joined_to_values(lines);
  const std::string first = lines.empty() ? std::string() : lines.front();
  if (lines.size() < 2) fail_read(std::string(where) + ": " + first, "Nothing was retrieved");
  // Every line after the first, each on its own: the lines between say why
  // (a value taken from feet to inches) or give the values the first names.
  std::string rest;
  for (std::size_t k = 1; k < lines.size(); ++k) rest += (k > 1 ? "\n" : "") + lines[k];
  fail_read(std::string(where) + ": " + first, rest + " - nothing retrieved");
}

ReadFailure refusal_of(const ValueBeyondStore& refused) {
  try {
    refuse_read(deck::section_name(refused.section), deck::stored_value_stop(refused));
  } catch (const ReadFailure& f) {
    return f;
  }
}

void tell_in_run_words(const Message& warning, Notices& notices) {
  std::string text;
  for (const std::string& line : warning.lines()) text += line + " ";
  for (const std::string lead : {"*** Warning - ", "*** WARNING - "})
    if (const auto at = text.find(lead); at != std::string::npos) text.erase(0, at + lead.size());
  std::string words;
  for (const char c : text)
    if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
  while (!words.empty() && words.back() == ' ') words.pop_back();
  // The run's "- line skipped" or "; line skipped" on the second line.
  const auto split = words.find_last_of(";-");
  if (split == std::string::npos || split == 0) {
    notices.message_box(words, "");
    return;
  }
  std::string first = words.substr(0, split);
  while (!first.empty() && first.back() == ' ') first.pop_back();
  notices.message_box(first, words.substr(words.find_first_not_of(' ', split + 1)));
}

bool check_standard_bar_cover(int bar_size, UnitsOption units, float& area, float& diameter) {
  const StandardBar* bar = standard_bar(bar_size);
  if (bar == nullptr) return false;
  diameter = static_cast<float>(bar->diameter * unit::length_of_inch(units));
  area = static_cast<float>(bar->area * unit::area_of_square_inch(units));
  return true;
}

namespace {

// Whether the line opens a section the run finds by its header: in its first
// ten columns, after blanks and tabs, a section's key (the reader matches
// the key's letters as the start of the word, in any case).
bool opens_a_section(const std::string& line) {
  std::string cols = line.substr(0, std::min<std::size_t>(line.size(), 10));
  for (char& c : cols) c = c == '\t' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::size_t b = cols.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const std::string_view word = std::string_view(cols).substr(b);
  for (std::string_view key : section_header_keys)
    if (word.starts_with(key)) return true;
  return false;
}

// The file's lines as they stand (a trailing CR dropped), each with the
// place it starts, so that where the reader stands names a line.
struct FileLines {
  std::vector<std::string> text;
  std::vector<std::streamoff> starts;
  // The line the stream stands at (the count of lines at its end).
  std::size_t at(std::istream& in) const {
    in.clear();
    const std::streamoff p = in.tellg();
    if (p < 0) return text.size();
    return static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), p) - starts.begin());
  }
};

// One section the model carries, as the run reads it: its header line (the
// one the run's search lands on) and its cards, each with the line after its
// last, and each in a form the run reads back to the same values.
struct CarriedReading {
  std::size_t header = 0;
  std::vector<std::size_t> card_ends;
  std::vector<std::string> card_texts;
  std::vector<bool> card_past_end;  // the blank card the run reads past the end of the file
  bool past_end() const { return !card_past_end.empty() && card_past_end.back(); }
};

// The cards the deck's reader took for the section, read again one by one
// to find where each ends.
void find_card_ends(FreeFormatReader& reader, std::istream& in, const FileLines& lines, std::string_view key,
                    CarriedReading& r) {
  reader.find_section(key);
  r.header = lines.at(in) - 1;
  for (std::size_t k = 0; k < r.card_texts.size(); ++k) {
    reader.read_card();
    r.card_ends.push_back(lines.at(in));
    r.card_past_end.push_back(reader.card_past_end());
  }
}

// The text Save writes of a section: the lines the run read for it up to the
// first line on which the run's search for some section lands (lines after
// it are that section's, even where this one's reading runs on into them),
// then each card read past that line in its values' form. A section the run
// reads to the end of the file is left so, for the run to read the saved
// file to its end as well.
std::string carried_text(const CarriedReading& r, const FileLines& lines, std::size_t next_landing) {
  std::size_t own = 0;
  while (own < r.card_ends.size() && r.card_ends[own] <= next_landing) ++own;
  const std::size_t verbatim_end = own == 0 ? r.header + 1 : r.card_ends[own - 1];
  std::string text;
  for (std::size_t j = r.header; j < verbatim_end && j < lines.text.size(); ++j) text += lines.text[j] + "\n";
  if (own == r.card_ends.size()) {
    // Past the last card the run reads nothing of the section: lines up to
    // a ':' line go along, as a section Zandor_gen writes ends.
    for (std::size_t j = verbatim_end; j < std::min(next_landing, lines.text.size()); ++j) {
      if (opens_a_section(lines.text[j])) break;
      text += lines.text[j] + "\n";
      const std::size_t b = lines.text[j].find_first_not_of(' ');
      if (b != std::string::npos && lines.text[j][b] == ':') break;
    }
    return text;
  }
  // Comment lines ahead of the first card past that line, unless one of them
  // continues onto it.
  bool continued = false;
  for (std::size_t j = verbatim_end; j < next_landing; ++j)
    continued = continued || lines.text[j].substr(0, 80).find('\\') != std::string::npos;
  if (!continued)
    for (std::size_t j = verbatim_end; j < next_landing; ++j) text += lines.text[j] + "\n";
  for (std::size_t k = own; k < r.card_texts.size(); ++k)
    if (!r.card_past_end[k]) text += r.card_texts[k] + "\n";
  return text;
}

}  // namespace

std::vector<std::string> read_carried_sections(std::istream& in) {
  in.clear();
  in.seekg(0);
  FileLines lines;
  for (std::string l;;) {
    const std::streamoff at = in.tellg();
    if (!std::getline(in, l)) break;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.text.push_back(std::move(l));
    lines.starts.push_back(at);
  }
  // The run's own reader and deck: where its search for each section lands,
  // and the cards it reads of each carried one.
  deck::HoldingEcho echo;
  FreeFormatReader reader(in, echo, ReaderOptions{});
  std::vector<std::size_t> landings;
  for (std::string_view key : section_header_keys)
    if (reader.find_section(key)) landings.push_back(lines.at(in) - 1);
  std::sort(landings.begin(), landings.end());

  std::vector<CarriedReading> readings;
  if (const auto c = deck::read_combination_deck(reader, echo)) {
    CarriedReading& r = readings.emplace_back();
    r.card_texts = {deck::combination_card(*c, 0), deck::combination_card(*c, 1)};
    find_card_ends(reader, in, lines, "COMBIN", r);
  }
  if (const auto f = deck::read_free_length_deck(reader, echo)) {
    CarriedReading& r = readings.emplace_back();
    for (std::size_t k = 0; k <= f->lines.size(); ++k) r.card_texts.push_back(deck::free_length_card(*f, k));
    find_card_ends(reader, in, lines, "FREELD", r);
  }
  if (const auto b = deck::read_boundary_deck(reader, echo)) {
    CarriedReading& r = readings.emplace_back();
    for (const deck::BoundaryLine& line : *b) r.card_texts.push_back(deck::boundary_card(line));
    find_card_ends(reader, in, lines, "BOUNDA", r);
  }
  // In the file's order, so that a line of one that spells another's header
  // stays after that one; a section the run reads to the end of the file
  // last.
  std::stable_sort(readings.begin(), readings.end(), [&](const CarriedReading& a, const CarriedReading& b) {
    const auto place = [&](const CarriedReading& r) {
      return std::pair{r.past_end(), r.header};
    };
    return place(a) < place(b);
  });
  std::vector<std::string> out;
  for (const CarriedReading& r : readings) {
    const auto next = std::upper_bound(landings.begin(), landings.end(), r.header);
    out.push_back(carried_text(r, lines, next == landings.end() ? lines.text.size() : *next));
  }
  in.clear();
  in.seekg(0);
  return out;
}

}  // namespace zandor::pre_model
