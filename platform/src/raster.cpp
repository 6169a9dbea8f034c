/*
 * Keeps an 8-bit indexed image as one row-major vector of palette indices and writes a rectangle
 * of it as an uncompressed 8-bit BMP. Reads assert that their point lies inside, while writes
 * outside the raster are dropped. write_bmp clamps its rectangle to the raster, then builds the
 * headers, the palette and the padded bottom-up rows in one buffer that goes to the file in a
 * single write.
 */
#include "zandor/platform/raster.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <fstream>

namespace zandor::platform {

// Negative sizes become 0, so the pixel count is never negative.
Raster::Raster(int width, int height, std::uint8_t fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

std::uint8_t Raster::at(int x, int y) const {
  assert(contains(x, y));
  // Pixels are stored row by row: (3, 2) on a 10-wide raster is index 2 * 10 + 3 = 23.
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Raster::put(int x, int y, std::uint8_t index) {
  if (!contains(x, y)) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = index;
}

void Raster::fill(std::uint8_t index) { std::fill(pixels_.begin(), pixels_.end(), index); }

namespace {

void put_u16(std::vector<unsigned char>& b, std::size_t at, unsigned v) {
  b[at] = static_cast<unsigned char>(v & 0xFF);
  b[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
void put_u32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<unsigned char>((v >> (8 * k)) & 0xFF);
}

}  // namespace

// The layout is the Windows device-independent bitmap: a 14-byte file header,
// the 40-byte information header, 256 palette entries of blue, green, red and
// a zero byte, then the rows bottom-up, each padded to a multiple of 4 bytes.
bool write_bmp(const Raster& raster, const std::string& path, int x1, int y1, int x2, int y2) {
  // Corners may come in either order. A rectangle wholly off the raster leaves x1 > x2 after
  // clamping and writes nothing, and so does any rectangle on an empty raster, where width() - 1
  // is -1.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, raster.width() - 1);
  y2 = std::min(y2, raster.height() - 1);
  if (x1 > x2 || y1 > y2) return false;
  const int w = x2 - x1 + 1;
  const int h = y2 - y1 + 1;
  // Each row rounds up to a multiple of 4 bytes: width 5 gives (5 + 3) / 4 * 4 = 8, and the
  // padding stays zero from the buffer's fill.
  const std::size_t row = (static_cast<std::size_t>(w) + 3) / 4 * 4;
  const std::size_t header = 14 + 40 + 256 * 4;
  const std::size_t size = header + row * static_cast<std::size_t>(h);
  std::vector<unsigned char> b(size, 0);
  b[0] = 'B';
  b[1] = 'M';
  put_u32(b, 2, static_cast<std::uint32_t>(size));
  put_u32(b, 10, static_cast<std::uint32_t>(header));
  put_u32(b, 14, 40);
  put_u32(b, 18, static_cast<std::uint32_t>(w));
  put_u32(b, 22, static_cast<std::uint32_t>(h));
  put_u16(b, 26, 1);
  put_u16(b, 28, 8);
  put_u32(b, 30, 0);  // no compression
  put_u32(b, 34, static_cast<std::uint32_t>(row * static_cast<std::size_t>(h)));
  put_u32(b, 38, 2835);  // 72 dots per inch
  put_u32(b, 42, 2835);
  put_u32(b, 46, 256);
  put_u32(b, 50, 0);
  for (std::size_t k = 0; k < 256; ++k) {
    const ColourValue c = raster.palette()[k];
    b[54 + 4 * k] = static_cast<unsigned char>(blue_of(c));
    b[54 + 4 * k + 1] = static_cast<unsigned char>(green_of(c));
    b[54 + 4 * k + 2] = static_cast<unsigned char>(red_of(c));
  }
  for (int r = 0; r < h; ++r) {
    const int y = y2 - r;  // bottom row first
    unsigned char* out = b.data() + header + row * static_cast<std::size_t>(r);
    for (int x = 0; x < w; ++x) out[x] = raster.at(x1 + x, y);
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  // False if either the open or the write failed.
  return static_cast<bool>(f);
}

}  // namespace zandor::platform
