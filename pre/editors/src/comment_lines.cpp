#include "zandor/pre_editors/comment_lines.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_entry.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

namespace {

enum Button : int { next = 1, previous = 2, erase = 3, replace = 4, add = 5, done = 6 };

// The three lines of the text area, from the top: heading, comment, notice.
struct TextArea {
  float x1, x2, heading_y, text_y, notice_y, top, bottom;
};

TextArea text_area(const toolkit::Graphics& g) {
  const toolkit::CellRect b = comment_editor_box(g);
  const float h = b.top - b.bottom;
  return {b.x1 + 0.005f * (b.x2 - b.x1), b.x2, b.top - 0.17f * h, b.top - 0.37f * h, b.top - 0.57f * h,
          b.top - 0.03f * h, b.top - 0.65f * h};
}

class Editor {
 public:
  Editor(toolkit::Graphics& g, pm::CommentLines& c, std::int32_t owner) : g_(g), c_(c), owner_(owner) {}

  void run() {
    const toolkit::CellRect b = comment_editor_box(g_);
    toolkit::clear_box(g_, b.x1, b.x2, b.top, b.bottom);
    current_ = find_from(0, +1);
    if (current_) {
      number_ = 1;
      show_current("");
    } else {
      show("", "", "No comment lines exist - Choose Add");
    }
    static const std::string labels[] = {"  Next ", "Previou", " Delete", "Replace", "  Add  ", " Done  "};
    for (;;) {
      toolkit::outline_box(g_, b.x1, b.x2, b.top, b.bottom, g_.roles.message_outline);
      const toolkit::CellRect r = comment_button_row(g_);
      const int button = toolkit::draw_button_row(g_, toolkit::ButtonLayout::row, r.x1, r.x2, r.top, r.bottom, labels,
                                                  g_.roles.message_outline, g_.roles.message_text, true);
      if (button == done) break;
      if (button == add) {
        add_line();
        continue;
      }
      // Nothing else acts while the owner has no line.
      if (count() == 0 || !current_) continue;
      switch (button) {
        case next:
          step(+1, "This is the last comment that exists");
          break;
        case previous:
          step(-1, "This is the first comment that exists");
          break;
        case erase:
          erase_line();
          break;
        case replace:
          replace_line();
          break;
        default:
          break;
      }
    }
    toolkit::clear_box(g_, b.x1, b.x2, b.top, b.bottom);
  }

 private:
  int count() const { return c_.count_for(owner_); }

  // The first slot of the owner from `from` on in the direction, if any.
  std::optional<std::size_t> find_from(std::ptrdiff_t from, int direction) const {
    for (std::ptrdiff_t i = from; i >= 0 && i < static_cast<std::ptrdiff_t>(c_.lines.size()); i += direction)
      if (c_.lines[static_cast<std::size_t>(i)].owner == owner_) return static_cast<std::size_t>(i);
    return std::nullopt;
  }

  void show(const std::string& heading, const std::string& text, const std::string& notice) {
    const TextArea a = text_area(g_);
    toolkit::fill_box(g_, a.x1, a.x2 - 0.005f * (a.x2 - a.x1), a.top, a.bottom);
    const int colour = g_.roles.message_text;
    toolkit::text_left_in_box(g_, heading, a.x1, a.x2, a.heading_y, colour);
    toolkit::text_left_in_box(g_, text, a.x1, a.x2, a.text_y, colour);
    toolkit::text_left_in_box(g_, notice, a.x1, a.x2, a.notice_y, colour);
    std::string trace = heading + "\n" + text;
    if (!notice.empty()) trace += "\n" + notice;
    g_.platform.trace("comment lines", trace);
  }

  void show_current(const std::string& notice) {
    show(comment_heading(number_), c_.lines[*current_].text, notice);
  }

  // Next (+1) or Previous (-1). The count is the owner's own, so a line of
  // the owner always lies beyond a line that is not its last.
  void step(int direction, const char* at_end) {
    const bool at_limit = direction > 0 ? number_ >= count() : number_ <= 1;
    const std::optional<std::size_t> found =
        at_limit ? std::nullopt : find_from(static_cast<std::ptrdiff_t>(*current_) + direction, direction);
    if (!found) {
      show_current(at_end);
      return;
    }
    current_ = found;
    number_ += direction;
    show_current("");
  }

  // The deleted line's slot keeps its place with key 0. The next line of the
  // owner (or, after its last, the one before) becomes current, so Replace
  // and Delete never act on a deleted slot.
  void erase_line() {
    const std::size_t gone = *current_;
    c_.lines[gone].owner = 0;
    current_ = find_from(static_cast<std::ptrdiff_t>(gone) + 1, +1);
    if (!current_) {
      current_ = find_from(static_cast<std::ptrdiff_t>(gone) - 1, -1);
      if (current_) --number_;
    }
    if (current_)
      show_current("Comment Deleted");
    else
      show("", "", "Comment Deleted");
  }

  // Typed text after a "?" on the comment's line, at most what a file line
  // carries.
  std::string read_text() {
    const TextArea a = text_area(g_);
    toolkit::fill_box(g_, a.x1, a.x2 - 0.005f * (a.x2 - a.x1), a.top, a.bottom);
    toolkit::set_class_colour(g_, g_.roles.message_text);
    toolkit::text_at(g_, a.x1, a.text_y, "?");
    const std::optional<toolkit::TextEntry> e =
        toolkit::read_text_field(g_, a.x1 + 1.5f * g_.layout.char_width, a.text_y, comment_text_length,
                                 g_.roles.message_text);
    std::string text = e ? e->text : std::string();
    const auto last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
  }

  void replace_line() {
    c_.lines[*current_].text.clear();
    c_.lines[*current_].text = read_text();
  }

  // The line shown before stays current; a first line of the owner becomes
  // current itself.
  void add_line() {
    c_.lines.push_back({owner_, std::string()});
    const std::size_t slot = c_.lines.size() - 1;
    c_.lines[slot].text = read_text();
    if (!current_) {
      current_ = slot;
      number_ = 1;
    }
  }

  toolkit::Graphics& g_;
  pm::CommentLines& c_;
  std::int32_t owner_;
  std::optional<std::size_t> current_;
  int number_ = 0;
};

}  // namespace

std::int32_t comment_owner_key(int kind, std::int32_t key) { return kind == comment_kind_property_set ? key : kind; }

std::string comment_heading(int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%2d", n);
  return std::string("Comment line number \"") + digits + "\" is";
}

toolkit::CellRect comment_editor_box(const toolkit::Graphics& g) {
  const toolkit::ScreenLayout& s = g.layout;
  return {0.005f * s.screen_width, s.menu_left - 0.005f * s.screen_width, 0.32f * s.screen_height,
          0.03f * s.screen_height};
}

toolkit::CellRect comment_button_row(const toolkit::Graphics& g) {
  const toolkit::CellRect b = comment_editor_box(g);
  const float w = b.x2 - b.x1, h = b.top - b.bottom;
  return {b.x1 + 0.1f * w, b.x2 - 0.1f * w, b.bottom + 0.25f * h, b.bottom + 0.08f * h};
}

void edit_comment_lines(toolkit::Graphics& g, pm::CommentLines& comments, int kind, std::int32_t key) {
  Editor(g, comments, comment_owner_key(kind, key)).run();
}

}  // namespace zandor::pre_editors
