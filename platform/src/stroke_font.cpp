/*
 * Reads Hershey JHF stroke fonts and collects a directory's files into a set looked up by
 * lower-case name. parse_jhf joins the lines into one string, reads each record's length from its
 * pair count, and turns coordinate letters into offsets from 'R'. A glyph's index is its character
 * code minus 32. So glyph() and average_advance() rely on the records coming in character order,
 * starting from the space.
 */
#include "zandor/platform/stroke_font.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zandor::platform {

const StrokeGlyph& StrokeFont::glyph(char c) const {
  const int code = static_cast<unsigned char>(c);
  const int k = code - 32;
  // Other codes, bytes of 128 and up among them, get '?'. When the font is too short to hold '?',
  // they get the first glyph.
  if (k >= 0 && k < static_cast<int>(glyphs.size())) return glyphs[static_cast<std::size_t>(k)];
  const int q = '?' - 32;
  if (q < static_cast<int>(glyphs.size())) return glyphs[static_cast<std::size_t>(q)];
  return glyphs.front();
}

double StrokeFont::average_advance() const {
  // Over the characters of ordinary text: digits and letters.
  double sum = 0.0;
  int n = 0;
  // Only letters and digits count. The walk stops at the first one past the font's last glyph.
  for (char c = '0'; c <= 'z'; ++c) {
    if (!std::isalnum(static_cast<unsigned char>(c))) continue;
    const int k = c - 32;
    if (k >= static_cast<int>(glyphs.size())) break;
    const auto& g = glyphs[static_cast<std::size_t>(k)];
    sum += g.right - g.left;
    ++n;
  }
  if (n == 0 || sum <= 0.0) return 16.0;
  return sum / n;
}

std::optional<StrokeFont> parse_jhf(std::string_view text, std::string name) {
  StrokeFont font;
  font.name = std::move(name);
  // The records without their line breaks: a record's length is known from
  // its pair count, so wrapped records are read across lines.
  std::string flat;
  flat.reserve(text.size());
  // Records where each line begins in flat, so a bad record can be skipped to the next line.
  std::vector<std::size_t> line_starts{0};
  for (char c : text) {
    if (c == '\n') {
      line_starts.push_back(flat.size());
      continue;
    }
    if (c == '\r') continue;
    flat.push_back(c);
  }
  std::size_t pos = 0;
  auto skip_to_line_start = [&]() {
    auto it = std::lower_bound(line_starts.begin(), line_starts.end(), pos);
    pos = it == line_starts.end() ? flat.size() : *it;
  };
  while (pos + 8 <= flat.size()) {
    // A record holds 5 characters of glyph number, 3 of pair count, then the pairs. The first pair
    // holds the left and right edges.
    const std::string count_text = flat.substr(pos + 5, 3);
    char* end = nullptr;
    const long pairs = std::strtol(count_text.c_str(), &end, 10);
    if (end == count_text.c_str() || pairs < 1 || pos + 8 + 2 * static_cast<std::size_t>(pairs) > flat.size()) {
      // Not a record: go on at the next line.
      ++pos;
      skip_to_line_start();
      continue;
    }
    const char* d = flat.data() + pos + 8;
    StrokeGlyph g;
    // Coordinates are offsets from 'R': 'R' is 0 and 'M' is -5.
    g.left = d[0] - 'R';
    g.right = d[1] - 'R';
    std::vector<StrokePoint> stroke;
    for (long k = 1; k < pairs; ++k) {
      const char a = d[2 * k];
      const char b = d[2 * k + 1];
      // The pair ' R' ends a stroke; a stroke of one point is dropped.
      if (a == ' ' && b == 'R') {
        if (stroke.size() > 1) g.strokes.push_back(std::move(stroke));
        stroke.clear();
        continue;
      }
      stroke.push_back({a - 'R', b - 'R'});
    }
    if (stroke.size() > 1) g.strokes.push_back(std::move(stroke));
    font.glyphs.push_back(std::move(g));
    pos += 8 + 2 * static_cast<std::size_t>(pairs);
    skip_to_line_start();
  }
  if (font.glyphs.empty()) return std::nullopt;
  return font;
}

std::filesystem::path hershey_font_directory() {
  if (const char* dir = std::getenv("ZANDOR_HERSHEY_DIR"); dir != nullptr && *dir != '\0') return dir;
  return "/usr/share/hershey-fonts";
}

namespace {

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::optional<StrokeFont> load_file(const std::filesystem::path& path, std::string name) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream s;
  s << f.rdbuf();
  return parse_jhf(s.str(), std::move(name));
}

}  // namespace

StrokeFontSet::StrokeFontSet(const std::filesystem::path& directory) {
  // The programs' typeface first, under its own name.
  if (auto f = load_file(directory / "rowmans.jhf", "modern")) fonts_.push_back(std::move(*f));
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // With the error_code form, a missing directory gives no files instead of throwing.
  for (const auto& e : std::filesystem::directory_iterator(directory, ec)) {
    if (e.path().extension() == ".jhf") files.push_back(e.path());
  }
  // Sorting fixes the order of the fonts, and so find's indices, across runs.
  std::sort(files.begin(), files.end());
  for (const auto& p : files) {
    if (auto f = load_file(p, lower(p.stem().string()))) fonts_.push_back(std::move(*f));
  }
}

int StrokeFontSet::find(std::string_view name) const {
  const std::string n = lower(name);
  for (std::size_t k = 0; k < fonts_.size(); ++k) {
    if (fonts_[k].name == n) return static_cast<int>(k);
  }
  return -1;
}

}  // namespace zandor::platform
