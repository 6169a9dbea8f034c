/*
 * Platform holds the state shared between the program's thread and a backend, and passes each
 * change on through a do_ hook. Console text is buffered into lines and logged, and window
 * settings, menus, the about text and the log sit under misc_mutex_. The raster, the pen and the
 * display list sit under drawing_mutex_. Drawing calls map world points through the pen's window
 * into viewport pixels. Each shape is drawn on the raster and also recorded in the display list,
 * so a scaled snapshot can be drawn again at full quality. Dialogs, help, printing and saved
 * images are logged as LogEntry records. A guarded close sets a flag that the next read_key or
 * wait_mouse_event turns into CloseRequested.
 */
#include "zandor/platform/platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <streambuf>

#include "display_list.h"
#include "raster_draw.h"
#include "zandor/platform/stroke_font.h"

namespace zandor::platform {

// The pen: everything a drawing call reads besides the raster.
struct PenState {
  // Index 15 of default_palette is white and index 0 is black, so a fresh pen draws white on
  // black.
  int colour = 15;
  int background = 0;
  // With every bit set, a line is drawn solid. Each cleared bit leaves a pixel of the pattern out.
  std::uint16_t mask = 0xFFFF;
  double cur_x = 0.0;  // current position, viewport pixels
  double cur_y = 0.0;
  // The world point the pen was last placed at, while it stands there.
  bool world_known = false;
  double world_x = 0.0, world_y = 0.0;
  bool viewport_set = false;  // else the whole area
  // set_viewport marks an empty viewport by writing vx1 = vy1 = 1 and vx2 = vy2 = 0.
  int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;  // an empty one (vx2 < vx1) draws nothing
  bool window_set = false;
  bool y_up = true;
  // set_world_window sorts the corners, so wx1 <= wx2 and wy1 <= wy2. A zero span is left to map_x
  // and map_y, which then pass coordinates through unchanged.
  double wx1 = 0.0, wy1 = 0.0, wx2 = 1.0, wy2 = 1.0;
  // A negative value means no font has been chosen. current_font and set_font then use font 0.
  int font = -1;
  int font_height = 16;  // pixels of the cell
  int font_width = 8;    // pixels per average character
};

namespace {

constexpr double world_pixel_snap = 1.0e-3;

// The graphics area's start-up palette: the 16 colours of a VGA display, then
// a grey ramp.
std::array<ColourValue, 256> default_palette() {
  static constexpr ColourValue vga[16] = {
      rgb(0, 0, 0),       rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128),
      rgb(128, 0, 0),     rgb(128, 0, 128), rgb(128, 128, 0), rgb(192, 192, 192),
      rgb(128, 128, 128), rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255),
      rgb(255, 0, 0),     rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255)};
  std::array<ColourValue, 256> p{};
  // The first 16 entries are the VGA colours as listed.
  for (int k = 0; k < 16; ++k) p[static_cast<std::size_t>(k)] = vga[k];
  for (int k = 16; k < 256; ++k) {
    // The ramp runs from 0 at index 16 to 255 at index 255, truncated. For example, index 135
    // gives 119 * 255 / 239 = 126.
    const int g = (k - 16) * 255 / 239;
    p[static_cast<std::size_t>(k)] = rgb(g, g, g);
  }
  return p;
}

// The pixel of a world point's pixel position v: truncated toward zero, after
// a thousandth of a pixel is added so that a world point converted from a
// pixel (in 4-byte floats) comes back to that pixel rather than the one
// before. The toolkit's world-to-device conversion does the same.
double world_pixel(double v) { return std::trunc(v + world_pixel_snap); }

// Console text as a line-buffered stream.
class ConsoleBuf : public std::streambuf {
 public:
  // No put area is ever set on this buffer, so every single character written goes to overflow.
  explicit ConsoleBuf(Platform& p) : platform_(p) {}

 protected:
  int_type overflow(int_type ch) override {
    // An EOF is not text. not_eof reports success without adding anything.
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    pending_.push_back(traits_type::to_char_type(ch));
    // Characters gather in pending_ until a newline, and then the whole line goes out at once.
    if (ch == '\n') flush_pending();
    return ch;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    // A block containing a newline is sent whole, including any tail after its last newline. For
    // example, "ab\ncd" goes out as five characters in one call.
    pending_.append(s, static_cast<std::size_t>(n));
    if (pending_.find('\n') != std::string::npos) flush_pending();
    return n;
  }
  int sync() override {
    // std::flush sends a partial line as well, so a prompt without a newline still reaches the
    // console.
    flush_pending();
    return 0;
  }

 private:
  void flush_pending() {
    if (pending_.empty()) return;
    std::string text;
    // pending_ is emptied before write_console runs, so text that was sent is not sent again if
    // that call throws.
    text.swap(pending_);
    platform_.write_console(text);
  }
  Platform& platform_;
  std::string pending_;
};

}  // namespace

struct Platform::State {
  // The stream is built on console_buf's address. console_buf is declared before console_stream,
  // so it is constructed first.
  explicit State(Platform& p) : console_buf(p), console_stream(&console_buf) {
    // A frame that closed stops the program at its next console line: the
    // stream passes the stop on instead of swallowing it.
    console_stream.exceptions(std::ios::badbit);
  }

  // Guarded by misc_mutex_.
  std::vector<LogEntry> log;
  // Characters written since the last newline that have not yet become a log entry.
  std::string partial_line;
  int console_columns = 80;
  int console_rows = 25;
  FrameSize frame{0, 0, 640, 480};
  WindowConfig config{640, 480, 80, 25, 256, 0, ""};
  std::string about;
  std::vector<Menu> menus;
  ExitBehaviour exit = ExitBehaviour::prompt_before_close;

  // Program thread only.
  ConsoleBuf console_buf;
  // This member must stay declared after console_buf, or the stream would be handed a buffer that
  // is not yet constructed.
  std::ostream console_stream;

  // Guarded by drawing_mutex_.
  Raster raster{640, 480};
  // What was drawn on the raster since it was cleared, for a larger frame.
  detail::DisplayList display;
  PenState pen;
  // This is created on first use by ensure_fonts and stays loaded for the life of the state.
  std::unique_ptr<StrokeFontSet> fonts;

  // -- drawing helpers, drawing_mutex_ held --
  int vp_x1() const { return pen.viewport_set ? pen.vx1 : 0; }
  int vp_y1() const { return pen.vy2 < pen.vy1 ? 0 : pen.vy1; }
  // Without a viewport, the whole raster is used, from column 0 to width - 1.
  int vp_x2() const { return pen.viewport_set ? pen.vx2 : raster.width() - 1; }
  int vp_y2() const { return pen.viewport_set ? pen.vy2 : raster.height() - 1; }

  // World to viewport pixels. A world point falls on the pixel whose cell
  // holds it (truncation, as the toolkit converts a world point to a device
  // pixel), so a box outlined with lines and the same box filled row by row
  // cover the same pixels, and filling it white erases its frame.
  double map_x(double wx) const {
    // With no window, or one of zero width, world x is used as a viewport pixel unchanged.
    if (!pen.window_set || pen.wx2 == pen.wx1) return wx;
    // For example, with a window from 0 to 100 and a viewport 640 wide: wx = 50 gives 50 * 639 /
    // 100 = 319.5, which snaps and truncates to 319.
    return world_pixel((wx - pen.wx1) * (vp_x2() - vp_x1()) / (pen.wx2 - pen.wx1));
  }
  double map_y(double wy) const {
    if (!pen.window_set || pen.wy2 == pen.wy1) return wy;
    const double span = vp_y2() - vp_y1();
    // With y up, wy2 maps to the top row and wy1 to the bottom. For a window from 0 to 10 and a
    // span of 479: wy = 10 gives 0, and wy = 0 gives trunc(479.001) = 479.
    if (pen.y_up) return world_pixel((pen.wy2 - wy) * span / (pen.wy2 - pen.wy1));
    return world_pixel((wy - pen.wy1) * span / (pen.wy2 - pen.wy1));
  }

  // The clip is in device pixels, covering the viewport's own corners.
  detail::Clip viewport_clip() const { return {vp_x1(), vp_y1(), vp_x2(), vp_y2()}; }

  // A line between viewport pixel points, clipped to the viewport (so far-off
  // ends cost nothing), each pixel drawn when its bit of the mask is set.
  void line(double x0, double y0, double x1, double y1, std::uint16_t mask, int colour) {
    // Callers pass viewport-relative points. The viewport origin is added here, so the raster and
    // the display list get the same device coordinates.
    const double ox = vp_x1(), oy = vp_y1();
    const detail::Clip clip = viewport_clip();
    detail::draw_line(raster, x0 + ox, y0 + oy, x1 + ox, y1 + oy, clip, mask, colour);
    display.add_line(x0 + ox, y0 + oy, x1 + ox, y1 + oy, clip, mask, colour);
  }

  // Filled device rows ya..yb between columns xa and xb.
  void cells(int xa, int ya, int xb, int yb, int colour) {
    // Unlike line, cells takes device coordinates. Callers add the viewport origin themselves.
    const detail::Clip clip = viewport_clip();
    detail::fill_cells(raster, xa, ya, xb, yb, clip, colour);
    display.add_cells(xa, ya, xb, yb, clip, colour);
  }

  void clear(int background) {
    // The raster and the display list are cleared together, so a scaled rendering starts from the
    // same background.
    raster.fill(static_cast<std::uint8_t>(background));
    display.clear(background);
  }

  void ensure_fonts() {
    if (!fonts) fonts = std::make_unique<StrokeFontSet>(hershey_font_directory());
  }

  const StrokeFont* current_font() {
    ensure_fonts();
    // No fonts were found, so callers draw and measure nothing.
    if (fonts->count() == 0) return nullptr;
    const int f = pen.font < 0 ? 0 : pen.font;
    return &fonts->font(f);
  }
};

Platform::Platform(std::vector<std::string> arguments)
    : arguments_(std::move(arguments)), state_(std::make_unique<State>(*this)) {
  // The raster starts with the VGA colours and the grey ramp.
  state_->raster.palette() = default_palette();
}

Platform::~Platform() = default;

// An index past the end gives an empty string.
std::string Platform::argument(std::size_t n) const { return n < arguments_.size() ? arguments_[n] : std::string(); }

// ---- Console ---------------------------------------------------------------

std::ostream& Platform::console() { return state_->console_stream; }

void Platform::write_console(std::string_view text) {
  {
    std::lock_guard lock(misc_mutex_);
    std::string& part = state_->partial_line;
    // '\r' is dropped, and each '\n' logs the text since the previous newline. For example,
    // "a\r\nb" logs "a" and leaves "b" waiting in partial_line for the next call.
    for (char c : text) {
      if (c == '\n') {
        LogEntry e;
        e.text = part;
        state_->log.push_back(std::move(e));
        part.clear();
      } else if (c != '\r') {
        part.push_back(c);
      }
    }
  }
  // The backend gets the raw text, carriage returns included, after misc_mutex_ is released.
  do_console_text(text);
}

void Platform::set_console_size(int columns, int rows) {
  {
    std::lock_guard lock(misc_mutex_);
    state_->console_columns = columns;
    state_->console_rows = rows;
  }
  do_frame_changed();
}

int Platform::console_columns() const {
  std::lock_guard lock(misc_mutex_);
  return state_->console_columns;
}

int Platform::console_rows() const {
  std::lock_guard lock(misc_mutex_);
  return state_->console_rows;
}

// ---- Frame -----------------------------------------------------------------

void Platform::set_frame_size(int x, int y, int width, int height) {
  {
    std::lock_guard lock(misc_mutex_);
    state_->frame = {x, y, width, height};
  }
  do_frame_changed();
}

Platform::FrameSize Platform::frame_size() const {
  std::lock_guard lock(misc_mutex_);
  return state_->frame;
}

bool Platform::set_window_config(const WindowConfig& config) {
  // The backend may grant less than was asked. What it grants is what gets stored and used.
  const WindowConfig actual = do_adjust_config(config);
  {
    std::lock_guard lock(misc_mutex_);
    state_->config = actual;
  }
  {
    std::lock_guard lock(drawing_mutex_);
    // The raster is rebuilt only when its size changes. A change of colour count alone keeps the
    // picture.
    if (actual.graphics_width != state_->raster.width() || actual.graphics_height != state_->raster.height()) {
      // The palette survives a resize. The new raster and the display list start filled with the
      // background colour.
      const auto palette = state_->raster.palette();
      state_->raster = Raster(actual.graphics_width, actual.graphics_height,
                              static_cast<std::uint8_t>(state_->pen.background));
      state_->raster.palette() = palette;
      state_->display.clear(state_->pen.background);
      // The old viewport may lie outside the new raster, so the whole area is used again.
      state_->pen.viewport_set = false;
    }
    do_raster_changed();
  }
  do_frame_changed();
  // This returns false when the backend changed the size or the colour count, even though the
  // adjusted config is already in force. For example, asking for 800x600 and getting 640x480
  // returns false.
  return actual.graphics_width == config.graphics_width && actual.graphics_height == config.graphics_height &&
         actual.colours == config.colours;
}

WindowConfig Platform::window_config() const {
  std::lock_guard lock(misc_mutex_);
  return state_->config;
}

void Platform::set_about_text(std::string text) {
  std::lock_guard lock(misc_mutex_);
  state_->about = std::move(text);
}

std::string Platform::about_text() const {
  std::lock_guard lock(misc_mutex_);
  return state_->about;
}

void Platform::set_menus(std::vector<Menu> menus) {
  {
    std::lock_guard lock(misc_mutex_);
    state_->menus = std::move(menus);
  }
  do_menus_changed();
}

std::vector<Menu> Platform::menus() const {
  std::lock_guard lock(misc_mutex_);
  return state_->menus;
}

bool Platform::activate_menu_item(std::size_t menu, std::size_t item) {
  MenuItem chosen;
  {
    std::lock_guard lock(misc_mutex_);
    if (menu >= state_->menus.size() || item >= state_->menus[menu].items.size()) return false;
    // The item is copied so it can be acted on after the lock is released. A callback may replace
    // the menus without invalidating it.
    chosen = state_->menus[menu].items[item];
  }
  // A disabled item, an out-of-range index and a separator all report false.
  if (!chosen.enabled) return false;
  switch (chosen.action) {
    case MenuAction::callback:
      // An item with no callback still counts as activated.
      if (chosen.callback) chosen.callback();
      return true;
    case MenuAction::print_screen:
      print_screen();
      return true;
    case MenuAction::about:
      show_about();
      return true;
    case MenuAction::exit:
      // A guarded close goes to the program; otherwise the backend's frame
      // handles Exit itself, and headless there is no frame.
      hand_close_to_program();
      return true;
    case MenuAction::separator:
      return false;
  }
  return false;
}

void Platform::set_exit_behaviour(ExitBehaviour behaviour) {
  std::lock_guard lock(misc_mutex_);
  state_->exit = behaviour;
}

ExitBehaviour Platform::exit_behaviour() const {
  std::lock_guard lock(misc_mutex_);
  return state_->exit;
}

// ---- Boxes and dialogs -----------------------------------------------------

MessageAnswer Platform::message_box(const MessageBoxRequest& request) {
  add_log(LogKind::message_box, request.caption, request.text);
  return do_message_box(request);
}

FileDialogResult Platform::file_dialog(const FileDialogRequest& request) {
  FileDialogResult r = do_file_dialog(request);
  std::string answer = r.path;
  // The log records the path. When the dialog was cancelled, it records "cancelled" for a zero
  // error code, or otherwise the code in hex, such as "failed 0x3002".
  if (r.cancelled) {
    char failed[32];
    std::snprintf(failed, sizeof failed, "failed 0x%X", r.error_code);
    answer = r.error_code == 0 ? "cancelled" : failed;
  }
  add_log(LogKind::file_dialog, request.kind == FileDialogKind::open ? "open" : "save", std::move(answer));
  return r;
}

void Platform::show_help(const std::string& path) {
  add_log(LogKind::help, "help", path);
  do_show_help(path);
}

void Platform::show_about() {
  const std::string text = about_text();
  add_log(LogKind::about, "About", text);
  do_show_about(text);
}

void Platform::print_screen() {
  add_log(LogKind::print, "Print Screen", "");
  do_print_screen();
}

// The list holds NUL-separated names and patterns, in pairs, and ends at an empty entry or at the
// end of the view. For example, "Text\0*.txt\0All\0*.*\0\0" gives {Text, *.txt} and {All, *.*}.
std::vector<FileFilter> parse_filter_list(std::string_view list) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos < list.size()) {
    const std::size_t end = list.find('\0', pos);
    const std::string_view part = list.substr(pos, end == std::string_view::npos ? list.size() - pos : end - pos);
    if (part.empty()) break;  // the empty entry ends the list
    parts.emplace_back(part);
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  std::vector<FileFilter> filters;
  // A trailing name without a pattern is dropped.
  for (std::size_t k = 0; k + 1 < parts.size(); k += 2) filters.push_back({parts[k], parts[k + 1]});
  return filters;
}

// ---- Time and input --------------------------------------------------------

LocalDateTime Platform::local_time() { return do_local_time(); }

void Platform::wait_seconds(int n) {
  // Zero and negative waits return at once without reaching the backend.
  if (n > 0) do_wait_seconds(n);
}

MouseEvent Platform::wait_mouse_event(unsigned mask) {
  // A pending close is raised before the call blocks. exchange clears the flag, so each request
  // throws once.
  throw_if_close_requested();
  return do_wait_mouse_event(mask);
}

int Platform::read_key() {
  throw_if_close_requested();
  return do_read_key();
}

void Platform::discard_pending_keys() { do_discard_pending_keys(); }

void Platform::set_close_guard(bool on) {
  close_guard_.store(on);
  // Turning the guard off also drops any close already asked for.
  if (!on) close_requested_.store(false);
}

bool Platform::hand_close_to_program() {
  // Without a guard, false tells the caller to close the frame itself.
  if (!close_guard_.load()) return false;
  close_requested_.store(true);
  // The flag is set before the wake, so an input call that comes back then finds it.
  do_wake_input();
  return true;
}

void Platform::throw_if_close_requested() {
  if (close_requested_.exchange(false)) throw CloseRequested();
}

// ---- Palette ---------------------------------------------------------------

void Platform::remap_all_palette(std::span<const ColourValue> colours) {
  std::lock_guard lock(drawing_mutex_);
  auto& p = state_->raster.palette();
  // At most as many entries as the palette holds are copied, with the top byte cleared. Entries
  // past the given span keep their colours.
  for (std::size_t k = 0; k < colours.size() && k < p.size(); ++k) p[k] = colours[k] & 0xFFFFFF;
  do_raster_changed();
}

void Platform::remap_palette(int index, ColourValue colour) {
  // An index outside 0..255 is ignored.
  if (index < 0 || index > 255) return;
  std::lock_guard lock(drawing_mutex_);
  state_->raster.palette()[static_cast<std::size_t>(index)] = colour & 0xFFFFFF;
  do_raster_changed();
}

void Platform::set_background_colour(int index) {
  std::lock_guard lock(drawing_mutex_);
  // Out-of-range indexes are clamped. For example, 300 becomes 255 and -1 becomes 0.
  state_->pen.background = std::clamp(index, 0, 255);
}

void Platform::set_colour(int index) {
  std::lock_guard lock(drawing_mutex_);
  state_->pen.colour = std::clamp(index, 0, 255);
}

int Platform::colour() const {
  std::lock_guard lock(drawing_mutex_);
  return state_->pen.colour;
}

// ---- Viewport and window ---------------------------------------------------

void Platform::set_viewport(int x1, int y1, int x2, int y2) {
  std::lock_guard lock(drawing_mutex_);
  PenState& pen = state_->pen;
  pen.viewport_set = true;
  // The corners are sorted and clipped to the raster. On a 640x480 raster, (700, -10, 100, 50)
  // gives the viewport 100,0 to 639,50.
  pen.vx1 = std::max(std::min(x1, x2), 0);
  pen.vy1 = std::max(std::min(y1, y2), 0);
  pen.vx2 = std::min(std::max(x1, x2), state_->raster.width() - 1);
  pen.vy2 = std::min(std::max(y1, y2), state_->raster.height() - 1);
  if (pen.vx2 < pen.vx1 || pen.vy2 < pen.vy1) {
    // Wholly outside the area: an empty viewport draws nothing.
    pen.vx1 = pen.vy1 = 1;
    pen.vx2 = pen.vy2 = 0;
  }
  // The current position moves to the new viewport's own origin.
  pen.cur_x = 0.0;
  pen.cur_y = 0.0;
}

void Platform::set_world_window(bool y_up, double x1, double y1, double x2, double y2) {
  std::lock_guard lock(drawing_mutex_);
  PenState& pen = state_->pen;
  pen.window_set = true;
  pen.y_up = y_up;
  pen.wx1 = std::min(x1, x2);
  pen.wx2 = std::max(x1, x2);
  pen.wy1 = std::min(y1, y2);
  // Only the mapping changes. The pen's current position is not moved.
  pen.wy2 = std::max(y1, y2);
}

// ---- Lines and shapes ------------------------------------------------------

void Platform::set_line_mask(std::uint16_t mask) {
  std::lock_guard lock(drawing_mutex_);
  state_->pen.mask = mask;
}

std::uint16_t Platform::line_mask() const {
  std::lock_guard lock(drawing_mutex_);
  return state_->pen.mask;
}

void Platform::move_to(int x, int y) {
  std::lock_guard lock(drawing_mutex_);
  state_->pen.cur_x = x;
  state_->pen.cur_y = y;
  // A pixel position carries no world point for the text log.
  state_->pen.world_known = false;
}

void Platform::line_to(int x, int y) {
  std::lock_guard lock(drawing_mutex_);
  State& s = *state_;
  // The line starts at the current position, which then moves to the end point.
  s.line(s.pen.cur_x, s.pen.cur_y, x, y, s.pen.mask, s.pen.colour);
  s.pen.cur_x = x;
  s.pen.cur_y = y;
  do_raster_changed();
}

void Platform::fill_span(int y, int x1, int x2) {
  std::lock_guard lock(drawing_mutex_);
  State& s = *state_;
  const int ox = s.vp_x1(), oy = s.vp_y1();
  // The ends may come in either order. The span is viewport-relative, so the origin is added
  // before calling cells.
  s.cells(std::min(x1, x2) + ox, y + oy, std::max(x1, x2) + ox, y + oy, s.pen.colour);
  // The pen ends where a line along the row would have left it.
  s.pen.cur_x = x2;
  s.pen.cur_y = y;
  s.pen.world_known = false;
  do_raster_changed();
}

void Platform::move_to_w(double x, double y) {
  std::lock_guard lock(drawing_mutex_);
  state_->pen.cur_x = state_->map_x(x);
  state_->pen.cur_y = state_->map_y(y);
  // The world point is kept so that out_text can log where text was placed in world terms.
  state_->pen.world_known = true;
  state_->pen.world_x = x;
  state_->pen.world_y = y;
}

void Platform::line_to_w(double x, double y) {
  std::lock_guard lock(drawing_mutex_);
  State& s = *state_;
  const double px = s.map_x(x), py = s.map_y(y);
  s.line(s.pen.cur_x, s.pen.cur_y, px, py, s.pen.mask, s.pen.colour);
  s.pen.cur_x = px;
  s.pen.cur_y = py;
  do_raster_changed();
}

void Platform::rectangle_w(bool filled, double x1, double y1, double x2, double y2) {
  std::lock_guard lock(drawing_mutex_);
  State& s = *state_;
  const double ax = s.map_x(x1), ay = s.map_y(y1), bx = s.map_x(x2), by = s.map_y(y2);
  if (filled) {
    const double ox = s.vp_x1(), oy = s.vp_y1();
    double ya = std::round(std::min(ay, by)) + oy, yb = std::round(std::max(ay, by)) + oy;
    double xa = std::round(std::min(ax, bx)) + ox, xb = std::round(std::max(ax, bx)) + ox;
    // A mapped point can be infinite or NaN when the window's span is tiny. Casting such a value
    // to int is undefined, so the fill is skipped.
    if (!std::isfinite(ya) || !std::isfinite(yb) || !std::isfinite(xa) || !std::isfinite(xb)) return;
    // Rows are limited to the viewport. When the rectangle lies wholly above or below it, ya
    // exceeds yb and nothing is filled.
    ya = std::max(ya, static_cast<double>(s.vp_y1()));
    yb = std::min(yb, static_cast<double>(s.vp_y2()));
    xa = std::max(xa, static_cast<double>(s.vp_x1()) - 1.0);
    xb = std::min(xb, static_cast<double>(s.vp_x2()) + 1.0);
    if (ya <= yb) s.cells(static_cast<int>(xa), static_cast<int>(ya), static_cast<int>(xb), static_cast<int>(yb), s.pen.colour);
  } else {
    // The outline is four lines from corner to corner, each using the mask.
    s.line(ax, ay, bx, ay, s.pen.mask, s.pen.colour);
    s.line(bx, ay, bx, by, s.pen.mask, s.pen.colour);
    s.line(bx, by, ax, by, s.pen.mask, s.pen.colour);
    s.line(ax, by, ax, ay, s.pen.mask, s.pen.colour);
  }
  do_raster_changed();
}

void Platform::ellipse_w(bool filled, double x1, double y1, double x2, double y2) {
  std::lock_guard lock(drawing_mutex_);
  State& s = *state_;
  const double ox = s.vp_x1(), oy = s.vp_y1();
  // Here the corners are shifted to device pixels, because draw_ellipse takes device coordinates.
  const double ax = s.map_x(x1) + ox, ay = s.map_y(y1) + oy, bx = s.map_x(x2) + ox, by = s.map_y(y2) + oy;
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;
  const double cx = 0.5 * (ax + bx), cy = 0.5 * (ay + by);
  // For example, corners (10,20) and (30,60) give a centre of (20,40), rx 10 and ry 20.
  const double rx = 0.5 * std::abs(bx - ax), ry = 0.5 * std::abs(by - ay);
  const detail::Clip clip = s.viewport_clip();
  detail::draw_ellipse(s.raster, cx, cy, rx, ry, filled, clip, s.pen.colour);
  s.display.add_ellipse(cx, cy, rx, ry, filled, clip, s.pen.colour);
  do_raster_changed();
}

void Platform::clear_screen() {
  std::lock_guard lock(drawing_mutex_);
  // The screen is cleared in the background colour. The pen and the viewport are kept.
  state_->clear(state_->pen.background);
  do_raster_changed();
}

void Platform::reset_video_mode() {
  std::lock_guard lock(drawing_mutex_);
  const int font = state_->pen.font;
  // Everything is reset except the chosen font: colours, mask, viewport, window and position. The
  // screen is then cleared to index 0.
  state_->pen = PenState{};
  state_->pen.font = font;
  state_->raster.palette() = default_palette();
  state_->clear(0);
  do_raster_changed();
}

// ---- Text ------------------------------------------------------------------

int Platform::initialize_fonts() {
  std::lock_guard lock(drawing_mutex_);
  state_->ensure_fonts();
  // This returns the number of fonts, or -1 when none were found.
  return state_->fonts->count() > 0 ? state_->fonts->count() : -1;
}

int Platform::set_font(std::string_view options) {
  std::lock_guard lock(drawing_mutex_);
  State& s = *state_;
  s.ensure_fonts();
  if (s.fonts->count() == 0) return -1;
  // Changes are gathered in locals and written to the pen only at the end, so any failure returns
  // -1 and leaves the pen as it was.
  int font = s.pen.font < 0 ? 0 : s.pen.font;
  int height = s.pen.font_height;
  int width = s.pen.font_width;
  std::size_t k = 0;
  auto read_number = [&](int& out) {
    // Blanks may come before the digits. For example, "h 24" and "h24" both set the height to 24.
    std::size_t j = k;
    while (j < options.size() && options[j] == ' ') ++j;
    int v = 0;
    std::size_t digits = 0;
    // At most six digits are read, so v stays at or below 999999 and cannot overflow an int.
    while (j < options.size() && options[j] >= '0' && options[j] <= '9' && digits < 6) {
      v = v * 10 + (options[j] - '0');
      ++j;
      ++digits;
    }
    if (digits == 0) return false;
    out = v;
    k = j;
    return true;
  };
  while (k < options.size()) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(options[k])));
    ++k;
    // The font is chosen by name, as in t'name'. A 't' without a quote is skipped like any other
    // letter.
    if (c == 't' && k < options.size() && options[k] == '\'') {
      const std::size_t end = options.find('\'', k + 1);
      if (end == std::string_view::npos) return -1;
      const int found = s.fonts->find(options.substr(k + 1, end - k - 1));
      if (found < 0) return -1;
      font = found;
      k = end + 1;
    } else if (c == 'h') {
      if (!read_number(height)) return -1;
    } else if (c == 'w') {
      if (!read_number(width)) return -1;
    }
    // Other option letters (vector, best fit, ...) and blanks need nothing.
  }
  // Digits are never negative, so only "h0" can reach this check.
  if (height <= 0) return -1;
  s.pen.font = font;
  s.pen.font_height = height;
  // A width of 0 is taken from the height. For example, "h20w0" gives height 20 and width 10.
  s.pen.font_width = width > 0 ? width : std::max(1, height / 2);
  return font;
}

namespace {

// The cell of h pixels: capitals of the roman faces (y = -12 to the baseline
// at 9) fill its upper half, the baseline lies at its middle and descenders
// reach into the lower half. So text placed by its lower left corner stands
// on that point, with capitals half the cell high.
constexpr double cap_units = 21.0;
// sy = 0.5 * h / 21 fits the 21 units from -12 to 9 into half the cell. For h = 16, the baseline
// at 9 lands 21 * 16 / 42 = 8 pixels below the pen.
constexpr double cell_top = -12.0;

}  // namespace

// Text is drawn from the current position. It moves cur_x to the end of the text and leaves cur_y
// where it was.
void Platform::out_text(std::string_view text) {
  std::lock_guard lock(drawing_mutex_);
  State& s = *state_;
  const StrokeFont* f = s.current_font();
  if (f == nullptr) return;
  const double sy = 0.5 * s.pen.font_height / cap_units;
  // The font is scaled so that its average advance becomes font_width pixels.
  const double sx = s.pen.font_width / f->average_advance();
  double x = s.pen.cur_x;
  const double y = s.pen.cur_y;
  if (headless()) {
    LogEntry e;
    e.kind = LogKind::text;
    e.text = std::string(text);
    // The headless log records the device pixel position, including the viewport origin, and the
    // world point the pen stood at, if there was one.
    e.pixel_x = static_cast<int>(std::lround(x)) + s.vp_x1();
    e.pixel_y = static_cast<int>(std::lround(y)) + s.vp_y1();
    e.world_known = s.pen.world_known;
    e.world_x = s.pen.world_x;
    e.world_y = s.pen.world_y;
    e.colour = s.pen.colour;
    add_log(std::move(e));
  }
  // Once the text is drawn, the pen no longer stands at that world point.
  s.pen.world_known = false;
  for (char c : text) {
    const StrokeGlyph& g = f->glyph(c);
    for (const auto& stroke : g.strokes) {
      for (std::size_t k = 1; k < stroke.size(); ++k) {
        // Glyph strokes are always drawn solid, whatever the line mask.
        s.line(x + (stroke[k - 1].x - g.left) * sx, y + (stroke[k - 1].y - cell_top) * sy,
               x + (stroke[k].x - g.left) * sx, y + (stroke[k].y - cell_top) * sy, 0xFFFF, s.pen.colour);
      }
    }
    // Each character advances by its glyph's width, scaled.
    x += (g.right - g.left) * sx;
  }
  s.pen.cur_x = x;
  do_raster_changed();
}

int Platform::text_width(std::string_view text) const {
  std::lock_guard lock(drawing_mutex_);
  State& s = *state_;
  const StrokeFont* f = s.current_font();
  if (f == nullptr) return 0;
  const double sx = s.pen.font_width / f->average_advance();
  double w = 0.0;
  for (char c : text) {
    const StrokeGlyph& g = f->glyph(c);
    w += (g.right - g.left) * sx;
  }
  // This is the same sum of advances out_text uses, rounded, so it matches how far out_text moves
  // the pen.
  return static_cast<int>(std::lround(w));
}

Platform::InkRows Platform::text_ink_rows(std::string_view text) const {
  std::lock_guard lock(drawing_mutex_);
  State& s = *state_;
  const StrokeFont* f = s.current_font();
  if (f == nullptr) return {};
  const double sy = 0.5 * s.pen.font_height / cap_units;
  bool any = false;
  double lo = 0.0, hi = 0.0;
  for (char c : text) {
    for (const auto& stroke : f->glyph(c).strokes) {
      for (const StrokePoint& p : stroke) {
        // Rows are measured from the pen's y, as out_text places them.
        const double y = (p.y - cell_top) * sy;
        lo = any ? std::min(lo, y) : y;
        hi = any ? std::max(hi, y) : y;
        any = true;
      }
    }
  }
  if (!any) return {};
  // The range is widened by one row on each side. For h = 16, points from -12 to 9 give 0..8 and
  // return {-1, 9}.
  return {static_cast<int>(std::floor(lo)) - 1, static_cast<int>(std::ceil(hi)) + 1};
}

// ---- Raster ----------------------------------------------------------------

Raster Platform::snapshot() const {
  std::lock_guard lock(drawing_mutex_);
  return state_->raster;
}

Raster Platform::snapshot_at_scale(double scale) const {
  std::lock_guard lock(drawing_mutex_);
  const Raster& from = state_->raster;
  // A zero, negative, infinite or NaN scale falls back to 1, which returns a plain copy.
  const double s = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
  if (s == 1.0) return from;
  Raster to(static_cast<int>(std::lround(from.width() * s)), static_cast<int>(std::lround(from.height() * s)));
  to.palette() = from.palette();
  // A complete display list is drawn again at the new size. Otherwise the raster's pixels are
  // enlarged.
  if (state_->display.complete()) {
    state_->display.render(to, s);
    return to;
  }
  // Nearest raster pixel: an indexed-colour screen stays crisp.
  for (int j = 0; j < to.height(); ++j) {
    // The target pixel reads the source pixel i / s. For example, at scale 2, target (5,7) reads
    // source (2,3). The min keeps rounding from reading past the last row or column.
    const int sj = std::min(from.height() - 1, static_cast<int>(j / s));
    for (int i = 0; i < to.width(); ++i) to.put(i, j, from.at(std::min(from.width() - 1, static_cast<int>(i / s)), sj));
  }
  return to;
}

int Platform::pixel(int x, int y) const {
  std::lock_guard lock(drawing_mutex_);
  // A point outside the raster gives -1.
  if (!state_->raster.contains(x, y)) return -1;
  return state_->raster.at(x, y);
}

bool Platform::save_image_bmp(const std::string& path, int x1, int y1, int x2, int y2) {
  bool ok = false;
  {
    std::lock_guard lock(drawing_mutex_);
    // The image is written under drawing_mutex_, but logged after it is released.
    ok = write_bmp(state_->raster, path, x1, y1, x2, y2);
  }
  add_log(LogKind::save_image, ok ? "saved" : "failed", path);
  return ok;
}

bool Platform::save_image_bmp(const std::string& path) {
  int w = 0, h = 0;
  {
    std::lock_guard lock(drawing_mutex_);
    // The size is read under the lock. The rectangle form then takes the lock again for the write.
    w = state_->raster.width();
    h = state_->raster.height();
  }
  return save_image_bmp(path, 0, 0, w - 1, h - 1);
}

// No lock is taken here, so a caller reads the raster safely only while holding drawing_mutex_,
// for example through a DrawingHold.
const Raster& Platform::raster_locked() const { return state_->raster; }

// A DrawingHold keeps drawing_mutex_ locked for its lifetime and saves the pen.
Platform::DrawingHold::DrawingHold(Platform& p)
    : platform_(p), lock_(p.drawing_mutex_), saved_(std::make_unique<PenState>(p.state_->pen)) {}

// The saved pen is restored, so drawing done during the hold leaves the program's pen as it was.
Platform::DrawingHold::~DrawingHold() { platform_.state_->pen = *saved_; }

// ---- Log -------------------------------------------------------------------

void Platform::add_log(LogKind kind, std::string caption, std::string text) {
  LogEntry e;
  e.kind = kind;
  e.caption = std::move(caption);
  e.text = std::move(text);
  add_log(std::move(e));
}

// Every log entry is added here under misc_mutex_.
void Platform::add_log(LogEntry entry) {
  std::lock_guard lock(misc_mutex_);
  state_->log.push_back(std::move(entry));
}

void Platform::trace(std::string_view widget, std::string_view text) {
  add_log(LogKind::widget, std::string(widget), std::string(text));
}

void Platform::tell_drawn_message(std::string_view text) { do_drawn_message(text); }

std::vector<LogEntry> Platform::log() const {
  std::lock_guard lock(misc_mutex_);
  // The caller gets a copy, so later entries do not change it.
  return state_->log;
}

void Platform::clear_log() {
  std::lock_guard lock(misc_mutex_);
  state_->log.clear();
}

}  // namespace zandor::platform
