#pragma once
// Scalable stroke fonts read from Hershey .jhf files.
//
// A .jhf glyph record: columns 1-5 a glyph number, 6-8 the count of
// coordinate pairs (the first pair included), then the pairs, two characters
// each, each coordinate being its character code minus 'R'. The first pair is
// the glyph's left and right bound; " R" lifts the pen. Records may be
// wrapped over several lines. A text font holds the glyphs of the printable
// ASCII characters, space first, in order. Coordinates run x to the right
// and y downward, the baseline lying at y = 9 in the roman faces.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zandor::platform {

struct StrokePoint {
  int x = 0;
  int y = 0;
};

struct StrokeGlyph {
  int left = 0;
  int right = 0;
  std::vector<std::vector<StrokePoint>> strokes;  // each a pen-down polyline
};

struct StrokeFont {
  std::string name;
  std::vector<StrokeGlyph> glyphs;  // glyph k is character 32 + k
  // The glyph of a character, the '?' glyph for characters the font lacks.
  const StrokeGlyph& glyph(char c) const;
  double average_advance() const;
};

// Parses the text of a .jhf file; nullopt when it holds no glyph record.
std::optional<StrokeFont> parse_jhf(std::string_view text, std::string name);

// Where the fonts are looked for: $ZANDOR_HERSHEY_DIR, else the Debian
// hershey-fonts-data directory.
std::filesystem::path hershey_font_directory();

// The typefaces the programs use, by the names the programs ask for
// ("modern" is the plain single-stroke roman face). Also any .jhf file of the
// directory by its own name.
class StrokeFontSet {
 public:
  // Loads what the directory holds; count() is 0 when nothing was found.
  explicit StrokeFontSet(const std::filesystem::path& directory);
  int count() const { return static_cast<int>(fonts_.size()); }
  // The index of a typeface by name (case-insensitive), or -1.
  int find(std::string_view name) const;
  const StrokeFont& font(int index) const { return fonts_.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<StrokeFont> fonts_;
};

}  // namespace zandor::platform
