#pragma once
// The windowing layer every program draws and asks through: a frame window
// with a console text pane and a graphics area, an 8-bit indexed raster with
// its palette, pixel and world drawing, stroke-font text, mouse and keyboard
// input, system message boxes, file dialogs, help, About, print and image save.
//
// Two backends share this interface: a headless one (tests, batch runs, CI)
// and an FLTK window. Drawing runs on the program thread; menu callbacks run
// on the first thread. The layer guards the raster and its drawing state with
// one lock, so a callback that draws or saves cannot race the program thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/platform/raster.h"

namespace zandor::platform {

// ---- Message boxes -------------------------------------------------------

enum class MessageButtons { ok, yes_no };

// The button a message box returns; the values are those callers have always
// tested against (YES = 6).
enum class MessageAnswer : int { ok = 1, cancel = 2, yes = 6, no = 7 };

enum class MessageIcon { none, information, warning, error };

// The frame window that owns dialogs and boxes.
struct WindowHandle {
  std::uintptr_t id = 0;
  bool valid() const { return id != 0; }
};

struct MessageBoxRequest {
  std::string caption;
  std::string text;  // lines separated by '\n'
  MessageButtons buttons = MessageButtons::ok;
  MessageIcon icon = MessageIcon::none;
  WindowHandle owner;
  // The answer a run without a user takes: the one that stops safely rather
  // than asking again. Left at `ok` for an OK box; for a YES/NO box the
  // default is YES (the programs ask "Abort ...?"); a caller whose safe answer
  // is NO must say so here.
  MessageAnswer unattended_answer = MessageAnswer::ok;
  // A YES/NO box whose closing (or Escape) answers cancel instead of NO, for
  // a question where NO loses something.
  bool closing_cancels = false;
  // The button Enter presses in a YES/NO box: the answer that keeps the
  // user's work, so a reflex Enter never discards it.
  MessageAnswer enter_answer = MessageAnswer::yes;
};

// ---- File dialogs --------------------------------------------------------

struct FileFilter {
  std::string description;  // "Zandor input files  (*.in)"
  std::string pattern;      // "*.in"; several patterns separated by ';'
};

// Splits a filter list of NUL-ended description/pattern pairs, ended by an
// empty entry, into its pairs. An unpaired last description is dropped.
std::vector<FileFilter> parse_filter_list(std::string_view nul_separated);

enum class FileDialogKind { open, save };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::open;
  std::vector<FileFilter> filters;
  std::string initial_name;  // the name offered first (save dialog)
  // The folder the dialog shows first: the current model's, else the working
  // folder, never a list of recent files the user must leave.
  std::string initial_folder;
  WindowHandle owner;
};

struct FileDialogResult {
  bool cancelled = true;
  std::string path;
  unsigned error_code = 0;  // 0 when the user merely cancelled
  std::string error_text;   // what the display said of a failure, when anything
};

// ---- Time ------------------------------------------------------------------

struct LocalDateTime {
  int year = 2000;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

// ---- Input events ----------------------------------------------------------

// Mouse events and the bit each one has in a wait mask. The second press
// of a double click comes as its own kind (left_double, right_double), as
// the windowing library reports it: no pick waits for it, so a double click
// on a box is one click and its second half is not taken by whatever waits
// next (a menu over the model would take it as a pick on the model). Its
// release is an ordinary release.
enum class MouseEventKind : unsigned {
  left_down = 1,
  left_up = 2,
  left_double = 4,
  right_down = 8,
  right_up = 16,
  right_double = 32
};

constexpr unsigned mouse_mask(MouseEventKind k) { return static_cast<unsigned>(k); }

struct MouseEvent {
  MouseEventKind kind = MouseEventKind::left_down;
  int x = 0;  // pixel column of the graphics area
  int y = 0;  // pixel row, growing downward
};

// A wait for input that can never be answered: the headless script ran out,
// or a run without a user asked for a mouse action or a key.
class InputExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown out of a wait for input on the program thread when the user asked
// to close the frame (File > Exit or the close button) while the program
// guards its close: the program decides what happens, e.g. after asking
// whether to save.
class CloseRequested : public std::runtime_error {
 public:
  CloseRequested() : std::runtime_error("the frame was asked to close") {}
};

// ---- Frame window ----------------------------------------------------------

struct WindowConfig {
  int graphics_width = 0;   // pixels
  int graphics_height = 0;  // pixels
  int text_columns = 0;
  int text_rows = 0;
  int colours = 0;
  int font_size = 0;
  std::string title;
};

// What a frame-menu item does.
enum class MenuAction { callback, print_screen, exit, about, separator };

struct MenuItem {
  std::string label;  // '&' marks the mnemonic
  MenuAction action = MenuAction::callback;
  std::function<void()> callback;  // runs on the first thread
  bool enabled = true;
};

struct Menu {
  std::string label;
  std::vector<MenuItem> items;
};

// What the program window does when the main routine ends.
enum class ExitBehaviour {
  prompt_before_close,   // the frame asks before it closes (the default)
  close_without_prompt,  // the frame closes at once
  keep_open,             // the frame stays until the user closes it
};

// ---- Log -------------------------------------------------------------------

enum class LogKind { console, message_box, file_dialog, help, about, print, save_image, widget, text };

// One thing shown to the user: console text (one line per entry, without the
// line end), a message box (caption and text), a dialog (its kind in the
// caption, the answer in the text), help, About, print or a saved image (its
// path), or a line of a drawn widget's trace (the widget's name in the
// caption; what it showed, or what it was answered, in the text). The
// headless backend also logs each text drawn on the graphics area (kind
// text): where it started, in pixels of the graphics area (top left of the
// font cell) and, when the pen was placed in world units, in those, and the
// palette index it was drawn in.
struct LogEntry {
  LogKind kind = LogKind::console;
  std::string caption;
  std::string text;
  int pixel_x = 0;
  int pixel_y = 0;
  bool world_known = false;
  double world_x = 0.0;
  double world_y = 0.0;
  int colour = -1;
};

// ---- The layer -------------------------------------------------------------

class StrokeFontSet;

class Platform {
 public:
  virtual ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Command-line arguments, argument 0 first.
  std::span<const std::string> arguments() const { return arguments_; }
  // Argument n, or an empty text when there is none.
  std::string argument(std::size_t n) const;

  // -- Console text (the screen unit) --
  // Line-buffered stream onto the console pane (headless: standard output).
  std::ostream& console();
  // Writes text; each completed line goes into the log.
  void write_console(std::string_view text);
  // Sizes the console pane in character cells.
  void set_console_size(int columns, int rows);
  int console_columns() const;
  int console_rows() const;

  // -- Frame window --
  void set_frame_size(int x, int y, int width, int height);
  struct FrameSize {
    int x = 0, y = 0, width = 0, height = 0;
  };
  FrameSize frame_size() const;
  // Applies a window configuration; false when the layer could not meet it
  // exactly (it then keeps its own adjusted values, read back with
  // window_config). Resizes and clears the raster.
  bool set_window_config(const WindowConfig& config);
  WindowConfig window_config() const;
  void set_about_text(std::string text);
  std::string about_text() const;
  // The frame menus; called from the program's menu hook.
  void set_menus(std::vector<Menu> menus);
  std::vector<Menu> menus() const;
  // Runs the action of menu item (menu, item), both from 0, as the frame
  // would on a click; returns false when there is no such enabled item.
  bool activate_menu_item(std::size_t menu, std::size_t item);
  WindowHandle frame_window() const { return WindowHandle{1}; }
  void set_exit_behaviour(ExitBehaviour behaviour);
  ExitBehaviour exit_behaviour() const;
  // While the guard is on, File > Exit and the frame's close button do not
  // end the program: the program thread's next (or current) wait for input
  // throws CloseRequested instead.
  void set_close_guard(bool on);
  bool close_guarded() const { return close_guard_.load(); }
  // The frame's close request (any thread): true when the guard took it and
  // handed it to the program, false when the frame is to close as usual.
  bool hand_close_to_program();

  // -- Boxes and dialogs --
  MessageAnswer message_box(const MessageBoxRequest& request);
  FileDialogResult file_dialog(const FileDialogRequest& request);
  // Shows the manual (an HTML file).
  void show_help(const std::string& path);
  void show_about();
  // Prints the graphics area.
  void print_screen();

  // -- Time --
  LocalDateTime local_time();
  // Waits whole seconds (headless: the virtual clock moves on at once).
  void wait_seconds(int n);

  // -- Input --
  // Waits for the next mouse event whose bit is in `mask`; others are dropped.
  MouseEvent wait_mouse_event(unsigned mask);
  // Waits for one key; function and arrow keys come as 0 and then a code.
  int read_key();
  // Drops the keys pressed so far and not yet read: a field that starts
  // takes only what is typed after it became active, never a key pressed
  // while nothing was listening (it would close the field at once, and the
  // next keys would land in the field after it).
  void discard_pending_keys();

  // -- Palette and colours --
  void remap_all_palette(std::span<const ColourValue> colours);
  void remap_palette(int index, ColourValue colour);
  void set_background_colour(int index);
  void set_colour(int index);
  int colour() const;

  // -- Viewport and world window --
  // The pixel rectangle that clips drawing and is the origin of pixel
  // coordinates (corners in either order).
  void set_viewport(int x1, int y1, int x2, int y2);
  // The world window mapped onto the viewport; with y_up, y grows upward.
  void set_world_window(bool y_up, double x1, double y1, double x2, double y2);

  // -- Lines and shapes (pixels relative to the viewport, or world) --
  void set_line_mask(std::uint16_t mask);
  std::uint16_t line_mask() const;
  void move_to(int x, int y);
  void line_to(int x, int y);
  // Fills pixel row y from column x1 to x2 (viewport pixels, ends
  // inclusive) in the current colour: one row of a filled area, which a
  // larger frame fills across its whole height rather than as a line. The
  // pen is left at (x2, y), as a line along the row would leave it.
  void fill_span(int y, int x1, int x2);
  void move_to_w(double x, double y);
  void line_to_w(double x, double y);
  void rectangle_w(bool filled, double x1, double y1, double x2, double y2);
  void ellipse_w(bool filled, double x1, double y1, double x2, double y2);
  // Fills the whole graphics area with the background colour.
  void clear_screen();
  // Back to the default graphics mode: default palette, full viewport,
  // identity window, solid lines, cleared screen.
  void reset_video_mode();

  // -- Text --
  // Loads the stroke fonts; the number of typefaces found, or a negative
  // number when there are none.
  int initialize_fonts();
  // Selects a font by an option text: t'name' the typeface, h<n> the cell
  // height and w<n> the average character width in pixels; other letters are
  // accepted and ignored. Capitals fill the upper half of the cell and the
  // baseline lies at its middle. Returns the typeface number, or -1 when the
  // typeface is unknown, a size is missing or no font could be loaded.
  int set_font(std::string_view options);
  // Draws the text with its top left corner at the current position, in the
  // current colour on a transparent background; the position moves on.
  void out_text(std::string_view text);
  // Width in pixels out_text would take for the text in the current font.
  int text_width(std::string_view text) const;
  // The pixel rows out_text would ink for the text in the current font,
  // counted from the top of its cell (the current position): the first and
  // the last, each widened by the one pixel a stroke may spill. Strokes of
  // brackets and slashes reach above the cell's top, so the first may be
  // negative. {0, 0} for a text of no ink.
  struct InkRows {
    int first = 0;
    int last = 0;
  };
  InkRows text_ink_rows(std::string_view text) const;

  // -- The raster --
  Raster snapshot() const;
  // The screen drawn again at `scale` times its size, for a frame resized
  // by the user: what was drawn since the screen was last
  // cleared is drawn anew, lines and text strokes one pixel wide at the new
  // size. When more was drawn than is kept for that, every pixel is enlarged
  // instead. The program's own raster, its picks and its saves keep their size.
  Raster snapshot_at_scale(double scale) const;
  int pixel(int x, int y) const;
  // Saves the pixel rectangle (corners inclusive, device pixels) as an
  // 8-bit indexed BMP; false when the file cannot be written.
  bool save_image_bmp(const std::string& path, int x1, int y1, int x2, int y2);
  // The whole graphics area.
  bool save_image_bmp(const std::string& path);

  // Holds the drawing lock for a sequence of calls made from a callback, and
  // puts the pen (colour, mask, position, viewport, window, font) back as it
  // was when the hold ends, so the program thread's drawing goes on unchanged.
  class DrawingHold {
   public:
    explicit DrawingHold(Platform& p);
    ~DrawingHold();
    DrawingHold(const DrawingHold&) = delete;
    DrawingHold& operator=(const DrawingHold&) = delete;

   private:
    Platform& platform_;
    std::unique_lock<std::recursive_mutex> lock_;
    std::unique_ptr<struct PenState> saved_;
  };

  // -- Log --
  // Adds a widget's trace line: widgets drawn in the graphics area have no
  // text of their own that a test could read, so each one tells the log what
  // it showed and what it got back.
  void trace(std::string_view widget, std::string_view text);
  // Tells the text of a message box drawn in the graphics area (the lines
  // joined by line ends) as the user meets it, before it waits: a headless
  // backend that echoes prints it, as it prints the system's message boxes;
  // a window shows the box itself.
  void tell_drawn_message(std::string_view text);
  std::vector<LogEntry> log() const;
  void clear_log();

  // True for the headless backend.
  virtual bool headless() const = 0;

 protected:
  explicit Platform(std::vector<std::string> arguments);

  // Backend hooks. The layer has logged the request before it calls them.
  virtual MessageAnswer do_message_box(const MessageBoxRequest& request) = 0;
  virtual FileDialogResult do_file_dialog(const FileDialogRequest& request) = 0;
  virtual void do_console_text(std::string_view text) = 0;
  virtual void do_show_help(const std::string& path) = 0;
  virtual void do_show_about(const std::string& text) = 0;
  virtual void do_drawn_message(std::string_view) {}
  virtual void do_print_screen() = 0;
  virtual LocalDateTime do_local_time() = 0;
  virtual void do_wait_seconds(int n) = 0;
  virtual MouseEvent do_wait_mouse_event(unsigned mask) = 0;
  virtual int do_read_key() = 0;
  virtual void do_discard_pending_keys() = 0;
  // The display's answer to a configuration request (colour count, sizes).
  virtual WindowConfig do_adjust_config(const WindowConfig& asked) = 0;
  virtual void do_menus_changed() {}
  // Wakes a wait for input so that it sees a close request.
  virtual void do_wake_input() {}
  virtual void do_frame_changed() {}
  // Called after every change of the raster, with the drawing lock held.
  virtual void do_raster_changed() {}

  void add_log(LogKind kind, std::string caption, std::string text);
  void add_log(LogEntry entry);
  // Throws CloseRequested once for each close the guard handed over; the
  // backends' input waits call it while they wait.
  void throw_if_close_requested();

  std::recursive_mutex& drawing_mutex() const { return drawing_mutex_; }
  // The raster, for the backends' display; lock drawing_mutex() first.
  const Raster& raster_locked() const;

 private:
  friend class DrawingHold;
  struct State;

  std::vector<std::string> arguments_;
  mutable std::recursive_mutex drawing_mutex_;
  mutable std::mutex misc_mutex_;
  std::unique_ptr<State> state_;
  std::atomic<bool> close_guard_{false};
  std::atomic<bool> close_requested_{false};
};

}  // namespace zandor::platform
