#include "zandor/toolkit/text_entry.h"

#include <algorithm>

#include "widget_trace.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::toolkit {

namespace {

constexpr int key_backspace = 8;
constexpr int key_enter = 13;
constexpr int key_escape = 27;
// Codes below this are control keys, never characters.
constexpr int first_character = 28;
// The echo's advance per character, whatever the font.
constexpr float echo_advance = 10.0f;
// read_text_field's own field.
constexpr int text_field_limit = 80;

// The "?" before an entry, in the message text role.
void question_mark(Graphics& g, float x, float y) {
  set_class_colour(g, g.roles.message_text);
  text_at(g, x, y, "?");
}

TextEntry entry_box(Graphics& g, std::string_view trace_name, std::initializer_list<std::string_view> lines,
                    int length) {
  const ScreenLayout& s = g.layout;
  float x1 = s.entry_x1, x2 = s.entry_x2;
  const float top = s.entry_y2, bottom = s.entry_y1;
  const float needed = static_cast<float>(std::min(std::max(length, 0), text_field_limit)) * echo_advance;
  float mark_x = x1 + 0.1f * (x2 - x1), echo_x = x1 + 0.2f * (x2 - x1);
  if (echo_x + needed > x2 - echo_advance) {
    x1 = s.dialog_x1;
    x2 = s.dialog_x2;
    mark_x = x1 + 0.02f * (x2 - x1);
    echo_x = mark_x + 2.0f * echo_advance;
  }
  const float share = needed > 0.0f ? std::clamp((x2 - echo_advance - echo_x) / needed, 0.6f, 1.0f) : 1.0f;
  const float h = top - bottom;
  // Two lines stand at 3/4 and 2/4 of the height, three at 4/5, 3/5 and
  // 2/5; the entry takes the next step down.
  const float parts = static_cast<float>(lines.size() + 2);
  clear_box(g, x1, x2, top, bottom);
  outline_box(g, x1, x2, top, bottom, g.roles.dialog_outline);
  float at = static_cast<float>(lines.size() + 1);
  for (std::string_view line : lines) {
    text_centred_in_box(g, line, x1, x2, bottom + at * h / parts, g.roles.dialog_text);
    at -= 1.0f;
  }
  g.platform.trace(trace_name, detail::trace_lines(lines));
  const float y = bottom + h / parts;
  question_mark(g, mark_x, y);
  TextEntry entry = *read_text_field(g, echo_x, y, length, g.roles.message_text, share);
  clear_box(g, x1, x2, top, bottom);
  return entry;
}

}  // namespace

int read_typed_text(Graphics& g, float x, float y, std::string& field, float share) {
  return read_typed_keys(g, x, y, field, share).count;
}

TypedKeys read_typed_keys(Graphics& g, float x, float y, std::string& field, float share) {
  const int size = static_cast<int>(field.size());
  int count = 0;
  bool dropped = false;
  float echo_x = x;
  const float advance = echo_advance * share;
  // The font goes back however the entry ends, a close request included.
  struct FontBack {
    Graphics& g;
    float height;
    bool shrunk;
    ~FontBack() {
      if (shrunk) set_char_height(g, height);
    }
  } font_back{g, 0.5f * g.font.font_height, share < 1.0f};
  if (font_back.shrunk) set_char_height(g, share * font_back.height);
  g.platform.discard_pending_keys();
  for (;;) {
    const int key = g.platform.read_key();
    if (key == 0) {
      // A function or arrow key: its second code is no character either.
      g.platform.read_key();
      continue;
    }
    if (key == key_enter || key == key_escape) {
      if (count < size) field[static_cast<std::size_t>(count)] = ' ';
      break;
    }
    if (key == key_backspace) {
      // The user edits what the echo shows, which never held the dropped keys.
      dropped = false;
      if (count > 0) {
        echo_x -= advance;
        draw_rectangle(g, echo_x, y - 12.0f * share, echo_x + 13.0f * share, y + 16.0f * share, 0);
        --count;
        field[static_cast<std::size_t>(count)] = ' ';
      }
      continue;
    }
    if (key < first_character || key > 255) continue;
    if (count >= size) {
      dropped = true;
      continue;
    }
    const char c = static_cast<char>(key);
    field[static_cast<std::size_t>(count)] = c;
    ++count;
    draw_text(g, echo_x, y, std::string_view(&c, 1));
    echo_x += advance;
  }
  g.platform.trace("typed", field.substr(0, static_cast<std::size_t>(count)));
  return {count, dropped};
}

std::optional<TextEntry> read_text_field(Graphics& g, float x, float y, int length, int colour, float share) {
  if (colour == g.roles.no_colour) return std::nullopt;
  set_class_colour(g, colour);
  const int n = std::max(length, 0);
  // The field holds no more than the caller can take, so nothing typed is
  // counted that the caller would not get.
  std::string field(static_cast<std::size_t>(std::min(n, text_field_limit)), ' ');
  TextEntry entry;
  const TypedKeys keys = read_typed_keys(g, x, y, field, share);
  entry.count = keys.count;
  entry.dropped = keys.dropped;
  field.resize(static_cast<std::size_t>(n), ' ');
  entry.text = std::move(field);
  return entry;
}

TextEntry text_entry_box(Graphics& g, std::string_view line1, std::string_view line2, int length) {
  return entry_box(g, "text_entry_box", {line1, line2}, length);
}

TextEntry prompt_entry_box(Graphics& g, std::string_view line1, std::string_view line2, std::string_view line3,
                           int length) {
  return entry_box(g, "prompt_entry_box", {line1, line2, line3}, length);
}

TypedKeys prompt_at_mark(Graphics& g, std::string_view line1, std::string_view line2, float right, float bottom,
                   std::string& field) {
  const float top = g.layout.screen_height;
  const float h = top - bottom;
  fill_box(g, 0.0f, right, top, bottom);
  outline_box(g, 0.0f, right, top, bottom, g.roles.dialog_outline);
  text_centred_in_box(g, line1, 0.0f, right, top - 0.25f * h, g.roles.dialog_text);
  text_centred_in_box(g, line2, 0.0f, right, top - 0.5f * h, g.roles.dialog_text);
  g.platform.trace("prompt_at_mark", detail::trace_lines({line1, line2}));
  const float y = top - 0.75f * h;
  question_mark(g, 0.1f * right, y);
  return read_typed_keys(g, 0.1f * right + 3.0f * g.layout.char_width, y, field);
}

}  // namespace zandor::toolkit
