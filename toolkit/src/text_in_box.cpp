#include "zandor/toolkit/text_in_box.h"

#include <algorithm>

#include "zandor/toolkit/screen_layout.h"

namespace zandor::toolkit {

int trimmed_length(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return text.empty() ? 1 : static_cast<int>(text.size());
  return static_cast<int>(last) + 1;
}

void text_at(Graphics& g, float x, float y, std::string_view text) { draw_text(g, x, y, text); }

int text_room(const Graphics& g, float x1, float x2) {
  return world_to_device_x(g, x2) - world_to_device_x(g, x1) - 2 * text_clearance;
}

namespace {

// Below about 0.6 of its size the stroke font's letters run together; a
// text that would cross its box there still goes smaller, down to this
// share, since letters outside a box read as belonging to the next one.
constexpr float last_share = 0.35f;

// The text up to its last non-blank character: trailing blanks take no room.
std::string_view inked(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// Draws the text between x1 and x2 at y: where the current font fits it,
// at `fitting_x` (the caller's own placement); where it does not, in a font
// shrunk until it fits (not below `last_share` of its size), placed by
// `place` from the shrunk text's width in world units. The font is put back.
template <class Place>
void draw_fitted(Graphics& g, std::string_view text, float x1, float x2, float y, float fitting_x, Place place) {
  const int room = text_room(g, x1, x2);
  const std::string_view ink = inked(text);
  const int needed = g.platform.text_width(ink);
  if (needed <= room || room <= 0) {
    draw_text(g, fitting_x, y, text);
    return;
  }
  const float height = 0.5f * g.font.font_height;
  float share = std::max(last_share, static_cast<float>(room) / static_cast<float>(needed));
  set_char_height(g, share * height);
  while (g.platform.text_width(ink) > room && share > last_share) {
    share = std::max(last_share, share - 0.05f);
    set_char_height(g, share * height);
  }
  const float pixels_per_unit = static_cast<float>(world_to_device_x(g, x2) - world_to_device_x(g, x1)) / (x2 - x1);
  const float width = static_cast<float>(g.platform.text_width(ink)) / pixels_per_unit;
  draw_text(g, place(width), y, text);
  set_char_height(g, height);
}

}  // namespace

void text_at_within(Graphics& g, float x, float y, std::string_view text, float x2) {
  draw_fitted(g, text, x, x2, y, x, [x](float) { return x; });
}

void text_left_in_box(Graphics& g, std::string_view text, float x1, float x2, float y, int colour) {
  if (colour == g.roles.no_colour) return;
  set_class_colour(g, colour);
  draw_fitted(g, text, x1, x2, y, x1, [x1](float) { return x1; });
}

void text_centred_in_box(Graphics& g, std::string_view text, float x1, float x2, float y, int colour) {
  if (colour == g.roles.no_colour) return;
  set_class_colour(g, colour);
  text_centred_within(g, x1, x2, y, text);
}

void text_centred_within(Graphics& g, float x1, float x2, float y, std::string_view text) {
  const int drawn = g.platform.text_width(inked(text));
  const float pixels_per_unit = static_cast<float>(world_to_device_x(g, x2) - world_to_device_x(g, x1)) / (x2 - x1);
  const float width = pixels_per_unit > 0.0f ? static_cast<float>(drawn) / pixels_per_unit : 0.0f;
  draw_fitted(g, text, x1, x2, y, x1 + 0.5f * (x2 - x1 - width),
              [x1, x2](float shrunk) { return x1 + 0.5f * (x2 - x1 - shrunk); });
}

std::vector<std::string> wrapped_lines(const Graphics& g, std::string_view text, int room) {
  if (const auto end = text.find('\n'); end != std::string_view::npos) {
    std::vector<std::string> lines = wrapped_lines(g, text.substr(0, end), room);
    const std::vector<std::string> after = wrapped_lines(g, text.substr(end + 1), room);
    lines.insert(lines.end(), after.begin(), after.end());
    return lines;
  }
  std::vector<std::string> lines;
  const auto fits = [&](std::string_view t) { return g.platform.text_width(t) <= room; };
  std::string_view rest = inked(text);
  while (!rest.empty()) {
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
    if (rest.empty()) break;
    if (fits(rest)) {
      lines.emplace_back(rest);
      break;
    }
    // The longest head ending at a blank that fits; else the longest head
    // that fits (at least one character, so the loop always moves on).
    std::size_t cut = 0;
    for (std::size_t b = rest.find(' '); b != std::string_view::npos; b = rest.find(' ', b + 1)) {
      if (!fits(inked(rest.substr(0, b)))) break;
      cut = b;
    }
    if (cut == 0) {
      cut = 1;
      while (cut < rest.size() && fits(rest.substr(0, cut + 1))) ++cut;
    }
    lines.emplace_back(inked(rest.substr(0, cut)));
    rest.remove_prefix(cut);
  }
  return lines;
}

void text_right_in_box(Graphics& g, std::string_view text, float x1, float x2, float y, int colour) {
  text_centred_in_box(g, text, x1, x2, y, colour);
}

}  // namespace zandor::toolkit
