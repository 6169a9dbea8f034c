/*
 * Saves the screen as a BMP stamped with the model's file name and the local time. A
 * ScreenDumpLink holds the name and the stamp style. The shown members that read or write these
 * lock its mutex. sync is fed the model's file name and passes the dump counter to the view.
 * take_file_name supplies the name, falling back to default_dump_input. save_screen_bmp takes the
 * base of that name and asks the link for a free dump name. It then draws the stamp and saves
 * through the platform, showing a message box on a missing name or a failed save.
 */
#include "zandor/pre_editors/screen_dump.h"

#include <utility>

#include "zandor/pre_editors/model_view.h"

namespace zandor::pre_editors {

// Scans backwards and removes only an extension in the last path component: "a/model.in" gives
// "a/model", while "dir.v2/model" stays whole.
std::string dump_base(std::string_view name) {
  for (std::size_t k = name.size(); k-- > 0;) {
    const char c = name[k];
    if (c == '/' || c == '\\') break;
    if (c == '.') return std::string(name.substr(0, k));
  }
  return std::string(name);
}

std::string ScreenDumpLink::sync(toolkit::ModelViewState& view, const std::string& model_file_name) {
  view.dump_counter = counter_;
  std::lock_guard<std::mutex> lock(mutex_);
  // A dump named a model that had no name; the model keeps that name.
  if (model_file_name.empty() && name_given_by_dump_) return file_name_;
  file_name_ = model_file_name;
  name_given_by_dump_ = false;
  return model_file_name;
}

void ScreenDumpLink::set_stamp_style(StampStyle style) {
  std::lock_guard<std::mutex> lock(mutex_);
  style_ = std::move(style);
}

std::string ScreenDumpLink::take_file_name(bool& replaced) {
  std::lock_guard<std::mutex> lock(mutex_);
  replaced = false;
  // A name that is empty, or that starts with a space or a NUL, counts as none.
  // name_given_by_dump_ then lets sync keep the default name while the model still has no name of
  // its own.
  if (file_name_.empty() || file_name_.front() == ' ' || file_name_.front() == '\0') {
    file_name_ = default_dump_input;
    name_given_by_dump_ = true;
    replaced = true;
  }
  return file_name_;
}

std::optional<StampStyle> ScreenDumpLink::stamp_style() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return style_;
}

namespace {

void show_box(platform::Platform& p, std::string caption, std::string text, platform::MessageIcon icon) {
  platform::MessageBoxRequest r;
  r.caption = std::move(caption);
  r.text = std::move(text);
  r.icon = icon;
  r.owner = p.frame_window();
  p.message_box(r);
}

// The stamp and the save, through the layer alone: the program thread's
// pen, viewport and font come back when the hold ends.
bool stamp_and_save(platform::Platform& p, const ScreenDumpLink& link, const std::string& file_name,
                    const std::string& path) {
  const platform::LocalDateTime now = p.local_time();
  const std::optional<StampStyle> style = link.stamp_style();
  // With no style set, the default style supplies the sizes, but the font and colour are left as
  // they are.
  const StampStyle s = style.value_or(StampStyle{});
  platform::Platform::DrawingHold hold(p);
  const platform::WindowConfig c = p.window_config();
  // The viewport covers the whole graphics area, and the world window uses the style's size so
  // that stamp_position and char_height are in the same units.
  p.set_viewport(0, 0, c.graphics_width - 1, c.graphics_height - 1);
  p.set_world_window(true, 0.0, 0.0, s.world_width, s.world_height);
  // Before the first drawing of the model the font and colour in hand do.
  if (style) {
    p.set_font(s.font_option);
    p.set_colour(s.colour);
  }
  const ScreenPoint at = stamp_position(s.world_width, s.world_height);
  // Solid line mask, so the stamp is not drawn with a dash pattern left over from the program
  // thread.
  p.set_line_mask(0xFFFF);
  // The text starts one character height above the stamp position.
  p.move_to_w(at.x, at.y + s.char_height);
  p.out_text(stamp_text(file_name, now));
  return p.save_image_bmp(path);
}

}  // namespace

DumpResult save_screen_bmp(platform::Platform& p, ScreenDumpLink& link) {
  bool replaced = false;
  const std::string file_name = link.take_file_name(replaced);
  if (replaced)
    show_box(p, "NO File Name", "No file name!\nSaved under default.in!", platform::MessageIcon::warning);
  const std::string base = dump_base(file_name);
  DumpResult result;
  const std::optional<std::string> free = link.take_free_name(base);
  // Without a free name, no save is tried. The path reported is then built from the numbers
  // already taken, and the error box names it.
  result.path = free.value_or(toolkit::dump_file_name(base, link.numbers_taken()));
  if (free) result.saved = stamp_and_save(p, link, file_name, result.path);
  if (!result.saved)
    show_box(p, "Screen not saved", "The screen could not be saved as\n" + result.path, platform::MessageIcon::error);
  return result;
}

// Drops the result; failures have already been shown to the user in message boxes.
void save_bmp_menu_callback(platform::Platform& p, ScreenDumpLink& link) { save_screen_bmp(p, link); }

}  // namespace zandor::pre_editors
