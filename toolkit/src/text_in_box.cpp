#include "zandor/toolkit/text_in_box.h"

#include "zandor/toolkit/screen_layout.h"

namespace zandor::toolkit {

int trimmed_length(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return text.empty() ? 1 : static_cast<int>(text.size());
  return static_cast<int>(last) + 1;
}

void text_at(Graphics& g, float x, float y, std::string_view text) { draw_text(g, x, y, text); }

void text_left_in_box(Graphics& g, std::string_view text, float x1, float x2, float y, int colour) {
  if (colour == g.roles.no_colour) return;
  set_class_colour(g, colour);
  const float width = static_cast<float>(trimmed_length(text)) * g.layout.char_width;
  draw_text(g, x1, y, width < 0.99f * (x2 - x1) ? text : std::string_view("Too wide"));
}

void text_centred_in_box(Graphics& g, std::string_view text, float x1, float x2, float y, int colour) {
  if (colour == g.roles.no_colour) return;
  set_class_colour(g, colour);
  const float width = static_cast<float>(trimmed_length(text)) * g.layout.char_width;
  draw_text(g, x1 + 0.5f * (x2 - x1 - width), y, text);
}

void text_right_in_box(Graphics& g, std::string_view text, float x1, float x2, float y, int colour) {
  text_centred_in_box(g, text, x1, x2, y, colour);
}

}  // namespace zandor::toolkit
