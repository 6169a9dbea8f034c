#pragma once
// The drawing state every program keeps for its graphics window, its
// start-up, the frame menus, and the world-coordinate drawing primitives.
//
// One world is drawn in 4-byte float units with y upward; transformation 1
// maps it onto the whole graphics area. Colours are palette indexes.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "zandor/platform/platform.h"

namespace zandor::toolkit {

// Which of the three programs is drawing: titles, About text, font template,
// palette and menus differ.
enum class ProgramKind { pre_processor, engine, post_processor };

struct DeviceState {
  float world_width = 0.0f;
  float world_height = 0.0f;
  int pixel_width = 0;  // conversions use pixel_width - 1 and pixel_height - 1
  int pixel_height = 0;
  int colour_count = 0;
};

// The pen: every drawing operation reads it.
struct GraphicsState {
  float marker_base_size = 0.0f;
  float marker_size_factor = 0.0f;
  float user_word = 1.0f;  // stored by set_state_word; nothing reads it
  int line_colour = 0;
  int fill_colour = 0;
  int text_colour = 0;
  int marker_colour = 0;
  int line_style = 0;
  int marker_kind = 0;
};

struct FontState {
  std::string template_text;  // "t'modern' v b" and blanks
  std::string size_text;      // 14 characters: h and the height digits, w and the width digits
  std::string option_text;    // template and size text, as passed to the font selection
  float expansion = 1.0f;
  float width_ratio = 0.35f;
  float font_height = 0.0f;  // world units: twice the character height last asked for
  float font_width = 0.0f;   // expansion x 0.35 x font height
};

// A viewport (fractions of the graphics area, y upward from the bottom) and
// the world window shown in it.
struct Transform {
  float vx1 = 0.0f, vx2 = 0.0f, vy1 = 0.0f, vy2 = 0.0f;
  float wx1 = 0.0f, wx2 = 0.0f, wy1 = 0.0f, wy2 = 0.0f;
};

struct TransformTables {
  std::array<Transform, 5> t{};  // 0 is the unit square and never changes
  int current = 0;
};

// The screen regions in world units (see layout_screen).
struct ScreenLayout {
  float screen_width = 0.0f, screen_height = 0.0f;
  float menu_left = 0.0f;   // the menu column runs from here to the screen width
  float menu_width = 0.0f;  // screen width - menu left
  float work_right = 0.0f;  // right edge of the work area
  float axes_x1 = 0.0f, axes_x2 = 0.0f, axes_y1 = 0.0f, axes_y2 = 0.0f, axes_cx = 0.0f, axes_cy = 0.0f;
  float info_x1 = 0.0f, info_x2 = 0.0f, info_y1 = 0.0f, info_y2 = 0.0f;
  float entry_x1 = 0.0f, entry_x2 = 0.0f, entry_y1 = 0.0f, entry_y2 = 0.0f;
  float view_x1 = 0.0f, view_x2 = 0.0f, view_y1 = 0.0f, view_y2 = 0.0f;
  float message_x1 = 0.0f, message_x2 = 0.0f, message_y1 = 0.0f, message_y2 = 0.0f;
  float dialog_x1 = 0.0f, dialog_x2 = 0.0f, dialog_y1 = 0.0f, dialog_y2 = 0.0f;
  float char_width = 0.0f;   // font width after the layout's text size
  float font_height = 0.0f;  // font height after the layout's text size
};

// Colour codes of the screen's roles, mapped by set_class_colour.
struct ColourRoles {
  int palette_size = 0;
  int no_colour = -1;  // a widget given it draws nothing in that role
  int drawing0 = 0;
  int highlight_fill = 1;
  int drawing2 = 2;
  int highlight_text = 3;
  int message_outline = 4;
  int dialog_outline = 4;
  int prompt = 3;
  int dialog_text = 4;
  int message_text = 0;
};

// Which way the marks of the next drag point along an axis on which its
// release lies in the press's own pixel column or row: the way the previous
// drag's marks pointed there (+1 right or up, -1 left or down).
struct DragMarkState {
  int x_direction = 1;
  int y_direction = 1;
};

// The drawing state of one program, bound to its windowing layer. Drawing
// runs on the program thread only.
struct Graphics {
  Graphics(platform::Platform& p, ProgramKind kind);

  platform::Platform& platform;
  ProgramKind program;
  std::string program_directory;  // with its trailing '/'; empty when unknown
  DeviceState device;
  GraphicsState pen;
  FontState font;
  TransformTables transforms;
  ScreenLayout layout;
  ColourRoles roles;
  DragMarkState drag_marks;
};

// ---- Start-up and frame menus ----------------------------------------------

// The directory of the running program, from /proc/self/exe, with its
// trailing '/'; argument 0's directory when that cannot be read, else empty.
std::string program_directory_of(std::string_view argument0);

// The frame size a first argument "s:N" asks for: N pixels wide (400 at
// least, 4096 at most) and 0.75 N high; 640 x 480 otherwise.
struct FrameRequest {
  int frame_width = 640;
  int frame_height = 480;
  int graphics_width = 632;
  int graphics_height = 448;
};
FrameRequest frame_request(std::string_view first_argument);

// Opens and sizes the window, builds the palette, selects the font and makes
// transformation 1 (the world W x H, y upward, on the whole area) current.
// Returns the colour count in use (16, 236, or what a smaller display gives).
// A font that cannot be selected writes its message and stops the run.
int init_graphics_window(Graphics& g, float world_width, float world_height);

// Rewrites the size text of the font from the font sizes and the device.
void build_font_spec(Graphics& g);
// Re-selects the font with character height h (world units).
void set_char_height(Graphics& g, float h);
// Re-selects the font with expansion factor e at the same height.
void set_char_expansion(Graphics& g, float e);

// Stores the viewport of transformation n (1 to 4; others ignored), the
// fractions raised to 0 or lowered to 1 and written back.
void set_viewport(Graphics& g, int n, float& x1, float& x2, float& y1, float& y2);
void set_world_window(Graphics& g, int n, float x1, float x2, float y1, float y2);
// Makes transformation n (0 to 4; others ignored) current.
void select_transform(Graphics& g, int n);

// The frame menus of the program: "&File" and "&Help". `save_bmp` is the
// program's screen-dump callback (pre- and post-processor); it runs on the
// first thread. Returns true.
bool setup_window_menus(platform::Platform& p, ProgramKind kind, std::function<void()> save_bmp = {});
// Help menu: shows the manual (run_help_viewer). The viewer is a window of
// its own that does not hold up the menus, so no thread is started for it.
void open_help_manual(platform::Platform& p);
// Shows the manual beside the program, else the one shipped with the sources.
void run_help_viewer(platform::Platform& p);
// The manual's path.
std::string help_manual_path();

// ---- Coordinates -----------------------------------------------------------

int world_to_device_x(const Graphics& g, float wx);
int world_to_device_y(const Graphics& g, float wy);
struct WorldPoint {
  float x = 0.0f;
  float y = 0.0f;
  int transform = 0;
};
WorldPoint pixel_to_world(const Graphics& g, int px, int py);
// The length along y, in world units of the current transformation, that
// spans as many pixels as one unit along x. The square world is stretched
// over a window that is seldom square, so a sketch that must keep its shape
// (a circle, a section to scale) multiplies its y offsets by this.
float world_y_per_x(const Graphics& g);

// ---- Primitives ------------------------------------------------------------

void draw_polyline(Graphics& g, std::span<const float> x, std::span<const float> y);
// Fills the polygon in the fill colour, outline included (any number of points).
void gfa(Graphics& g, std::span<const float> x, std::span<const float> y);
// A device line between two pixel points in the current platform colour.
void set_clip_rect(Graphics& g, int x1, int y1, int x2, int y2);
// Text with its lower left corner at (x, y), in the text colour.
void draw_text(Graphics& g, float x, float y, std::string_view text);
void set_line_style(Graphics& g, int code);
void draw_polymarker(Graphics& g, std::span<const float> x, std::span<const float> y);
void set_marker_kind(Graphics& g, int kind);
void set_marker_size(Graphics& g, float factor);
void set_text_colour(Graphics& g, int index);
void set_line_colour(Graphics& g, int index);
void set_fill_colour(Graphics& g, int index);
void set_marker_colour(Graphics& g, int index);
void set_state_word(Graphics& g, float value);
// The y-scale of the window, which is 1.
void scale_by_aspect(float& value);
void draw_rectangle(Graphics& g, float x1, float y1, float x2, float y2, int colour);
// Clears the whole window to the background colour.
void update_screen(Graphics& g);
// Back to the default graphics mode.
void end_graphics(Graphics& g);
// Returns after the seconds field of the clock changed n times.
void wait_seconds(Graphics& g, int n);

}  // namespace zandor::toolkit
