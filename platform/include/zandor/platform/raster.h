#pragma once
// An 8-bit indexed raster with its palette of 256 colour values, and the BMP
// file it is saved as.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zandor::platform {

// A palette colour: red in the low byte, green in the next, blue in the third.
using ColourValue = std::uint32_t;

constexpr ColourValue rgb(int red, int green, int blue) {
  return static_cast<ColourValue>(red & 0xFF) | (static_cast<ColourValue>(green & 0xFF) << 8) |
         (static_cast<ColourValue>(blue & 0xFF) << 16);
}
constexpr int red_of(ColourValue c) { return static_cast<int>(c & 0xFF); }
constexpr int green_of(ColourValue c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blue_of(ColourValue c) { return static_cast<int>((c >> 16) & 0xFF); }

class Raster {
 public:
  Raster() = default;
  Raster(int width, int height, std::uint8_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Palette index at (x, y); (x, y) must lie inside.
  std::uint8_t at(int x, int y) const;
  // Sets the pixel when it lies inside; outside is ignored.
  void put(int x, int y, std::uint8_t index);
  void fill(std::uint8_t index);
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  std::array<ColourValue, 256>& palette() { return palette_; }
  const std::array<ColourValue, 256>& palette() const { return palette_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::array<ColourValue, 256> palette_{};
};

// Writes the pixel rectangle x1..x2, y1..y2 (inclusive, clipped to the
// raster) as an uncompressed 8-bit BMP with the full 256-colour palette.
// Returns false when the rectangle is empty or the file cannot be written.
bool write_bmp(const Raster& raster, const std::string& path, int x1, int y1, int x2, int y2);

}  // namespace zandor::platform
