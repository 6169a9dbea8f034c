#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

#include "zandor/pre_model/input_reader.h"

namespace zandor::pre_model {

namespace {

// The pre-processor's reader tells nothing itself: its callers do.
class SilentEcho final : public ReaderEcho {
 public:
  void screen(std::string_view) override {}
  void report(std::span<const std::string>) override {}
};

}  // namespace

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

InputFileReader::InputFileReader(std::istream& in, PreModel& model, Notices& notices)
    : in_(in), echo_(std::make_unique<SilentEcho>()), model_(model), notices_(notices) {
  reader_ = std::make_unique<FreeFormatReader>(in_, *echo_, pre_reader_options());
}

bool InputFileReader::find(std::string_view key, std::string_view section) {
  // A fresh reader per section: the end of the file met in one section says
  // nothing of the next.
  reader_ = std::make_unique<FreeFormatReader>(in_, *echo_, pre_reader_options());
  section_ = section;
  held_ = false;
  return reader_->find_section(key);
}

void InputFileReader::card(CommentCards comments) {
  if (held_) {
    held_ = false;
    return;
  }
  reader_->read_card(comments);
}

void InputFileReader::counted_card(CommentCards comments) {
  if (held_) {
    held_ = false;
    return;
  }
  reader_->read_card(comments);
  if (reader_->at_end())
    fail(end_message_.empty() ? "The input file ends inside the " + section_ + " section" : end_message_);
}

namespace {
// A header that begins with C (CAP, COLUMN, COMBINATION, CONTROL) written
// straight after a section's last line is that header, not a comment: the
// engine finds its sections by these same first letters.
bool is_c_header(const InputCard& c) {
  std::string first;
  for (int k = 1; k <= 6; ++k) first += static_cast<char>(std::toupper(static_cast<unsigned char>(c.at(k))));
  for (std::string_view key : {"CAP", "COLUMN", "COMBIN", "CONTRO"})
    if (first.starts_with(key)) return true;
  return false;
}

bool is_c_header(std::string_view card) {
  InputCard c;
  std::copy_n(card.begin(), std::min<std::size_t>(card.size(), 6), c.text.begin());
  return is_c_header(c);
}

bool is_comment(const InputCard& c) { return (c.at(1) == 'C' || c.at(1) == 'c') && !is_c_header(c); }

// A comment's text: from column 3 when column 2 is blank (as it is written),
// else from column 2; trailing blanks dropped.
std::string comment_text(std::string_view v) {
  std::string t(v.size() > 2 && v[1] == ' ' ? v.substr(2) : v.size() > 1 ? v.substr(1) : std::string_view());
  while (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.size() > 79) t.resize(79);
  return t;
}
std::string comment_text(const InputCard& c) { return comment_text(c.view()); }
}  // namespace

void keep_comment_cards(const deck::HeldMessages& held, std::int32_t owner, PreModel& model) {
  for (const std::string& card : deck::comment_cards(held))
    if (!is_c_header(card)) model.comments.lines.push_back({owner, comment_text(card)});
}

void InputFileReader::comments_then_card(std::int32_t owner, bool counted) {
  for (;;) {
    if (counted)
      counted_card(CommentCards::keep);
    else
      card(CommentCards::keep);
    const InputCard& c = reader_->card();
    if (!is_comment(c)) {
      reader_->upcase_input_line();
      return;
    }
    if (reader_->at_end()) return;
    model_.comments.lines.push_back({owner, comment_text(c)});
  }
}

void InputFileReader::hold() { held_ = true; }

int InputFileReader::read_int(char key, int current) { return reader_->read_int(key, current); }

void InputFileReader::read_ints(char key, std::span<int> values) { reader_->read_ints(key, values); }

float InputFileReader::read_real(char key, float current) {
  return static_cast<float>(reader_->read_real(key, static_cast<double>(current)));
}

void InputFileReader::read_reals(char key, std::span<float> values) {
  std::vector<double> v(values.begin(), values.end());
  reader_->read_reals(key, v);
  std::transform(v.begin(), v.end(), values.begin(), [](double x) { return static_cast<float>(x); });
}

std::vector<float> InputFileReader::reals(char key, int count) {
  std::vector<float> v(static_cast<std::size_t>(std::max(count, 0)), 0.0f);
  read_reals(key, v);
  return v;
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

void InputFileReader::fail(std::string first, std::string second) const { fail_read(std::move(first), std::move(second)); }

void InputFileReader::check_bound(std::string_view what, long long value, long long lo, long long hi) const {
  check_read_bound(section_, what, value, lo, hi);
}

bool check_standard_bar_cover(int bar_size, int units_code, float& area, float& diameter) {
  struct Bar {
    int size;
    float area, diameter;
  };
  static constexpr Bar bars[] = {{3, 0.11f, 0.375f}, {4, 0.20f, 0.5f},   {5, 0.31f, 0.625f}, {6, 0.44f, 0.75f},
                                 {7, 0.60f, 0.875f}, {8, 0.79f, 1.0f},   {9, 1.00f, 1.128f}, {10, 1.27f, 1.27f},
                                 {11, 1.56f, 1.41f}, {14, 2.25f, 1.693f}, {18, 4.00f, 2.257f}};
  for (const Bar& b : bars) {
    if (b.size != bar_size) continue;
    switch (units_code) {
      case 1:
        diameter = b.diameter * 0.0254f;
        area = b.area * 0.00064516f;
        break;
      case 2:
        diameter = b.diameter * 25.4f;
        area = b.area * 645.16f;
        break;
      default:
        diameter = b.diameter;
        area = b.area;
        break;
    }
    return true;
  }
  return false;
}

std::vector<std::string> read_carried_sections(std::istream& in) {
  static constexpr std::string_view keys[] = {"COMBIN", "FREELD", "BOUNDA"};
  in.clear();
  in.seekg(0);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  in.clear();
  in.seekg(0);
  // Header columns as the reader compares them: ten, upper-cased, blanks skipped.
  const auto header_of = [](const std::string& l) {
    std::string h = l.substr(0, 10);
    std::size_t b = 0;
    while (b < h.size() && h[b] == ' ') ++b;
    h = h.substr(b);
    for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return h;
  };
  long problem_line = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (header_of(lines[i]).starts_with("PROBLE")) {
      problem_line = static_cast<long>(i) + 1;
      break;
    }
  std::vector<std::string> out;
  for (std::string_view key : keys) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (static_cast<long>(i) + 1 <= problem_line + 3 || !header_of(lines[i]).starts_with(key)) continue;
      std::string text = lines[i] + "\n";
      for (std::size_t j = i + 1; j < lines.size(); ++j) {
        text += lines[j] + "\n";
        const std::size_t b = lines[j].find_first_not_of(' ');
        if (b != std::string::npos && lines[j][b] == ':') break;
      }
      out.push_back(std::move(text));
      break;
    }
  }
  return out;
}

}  // namespace zandor::pre_model
