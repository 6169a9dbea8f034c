/*
 * Keeps the drawing state of one program window and turns calls in world coordinates into platform
 * calls. That state is the device size, the viewport and world transforms numbered 0 to 4, the
 * font and the pen. init_graphics_window must come first: it sizes the frame from the command
 * line, reads back the window the platform made, builds the palette, selects transform 1 and sets
 * the font. Later coordinate and drawing calls read the device size and current transform it
 * leaves. The font is sent as an option text built by build_font_spec, and a font the platform
 * refuses ends the run through RunStop.
 */
#include "zandor/toolkit/graphics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <vector>

#include "zandor/common/run_stop.h"

namespace zandor::toolkit {

namespace {

struct ProgramTexts {
  const char* title;
  const char* about_first_line;
  const char* font_template;
};

// The title, the first About line and the font template text differ for each program kind; an
// unlisted kind gets empty texts.
ProgramTexts texts_of(ProgramKind kind) {
  switch (kind) {
    case ProgramKind::pre_processor:
      return {"Zandor_gen - Tevrada Pier Pre-Processor", "Tevrada Pier pre-processing", "t'modern' v b        "};
    case ProgramKind::engine:
      return {"Zandor - Tevrada Pier Analysis Engine", "Tevrada Pier", "t'modern' v b "};
    case ProgramKind::post_processor:
      return {"Zandor_plot - Tevrada Pier Post-Processor", "Tevrada Pier post-processing", "t'modern' v b "};
  }
  return {"", "", ""};
}

// The remaining About lines, separated by carriage returns as the frame's
// About box expects.
constexpr const char* about_credits =
    "\rPiers and walls on pile groups in layered soil"
    "\rThe ZANDOR project"
    "\rC++ rebuild for Linux"
    "\rRelease 1.0";

// A float to int conversion that cannot overflow: values beyond the int
// range only occur for points far off the screen, which draw nothing.
int trunc_to_int(float v) {
  // NaN would make the clamp and the cast meaningless, so it is mapped to 0 first.
  if (std::isnan(v)) return 0;
  constexpr float lim = 1.0e9f;
  return static_cast<int>(std::clamp(v, -lim, lim));
}

// Writes the stop message of a font failure and ends the run.
[[noreturn]] void font_failure(Graphics& g, const char* second_line) {
  std::ostream& out = g.platform.console();
  out << "\n *** Error *** \n" << second_line << '\n' << std::flush;
  // The message goes to the console before the throw, so it is shown even though the caller never
  // gets control back.
  throw RunStop(1);
}

void apply_font(Graphics& g) {
  // The option text is rebuilt from the template and the current size text each time, so
  // build_font_spec must have run first for the new size to take effect.
  g.font.option_text = g.font.template_text + g.font.size_text;
  if (g.platform.set_font(g.font.option_text) < 0) {
    // The video mode is reset before the stop message so that the message appears on a usable
    // console.
    g.platform.reset_video_mode();
    font_failure(g, " Unable to adjust font height ");
  }
}

// The digits of a 5-wide integer field, without its leading blanks: the
// last 1 character up to 9, the last 2 up to 99, and so on; a value too wide
// for the field gives the field's asterisks.
std::string size_digits(int v) {
  // Worked cases: 42 gives "   42", of which the last 2 characters "42" are kept; 123456 is 6
  // digits wide and gives "*****".
  std::string field = std::to_string(v);
  if (field.size() > 5) return "*****";
  field.insert(0, 5 - field.size(), ' ');
  std::size_t keep = 5;
  if (v <= 9) {
    keep = 1;
  } else if (v <= 99) {
    keep = 2;
  } else if (v <= 999) {
    keep = 3;
  } else if (v <= 9999) {
    keep = 4;
  }
  return field.substr(5 - keep);
}

}  // namespace

Graphics::Graphics(platform::Platform& p, ProgramKind kind) : platform(p), program(kind) {
  // Transform 0 maps the unit square onto itself and cannot be changed later, because set_viewport
  // and set_world_window accept only 1 to 4.
  transforms.t[0] = Transform{0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
}

std::string program_directory_of(std::string_view argument0) {
  std::error_code ec;
  // Reading /proc/self/exe gives the running program's real path; only when that fails is argument
  // 0 used.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string path = ec ? std::string(argument0) : exe.string();
  const auto slash = path.rfind('/');
  // The result keeps its trailing slash so a file name can be appended directly, and it is empty
  // when the path has no slash.
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

FrameRequest frame_request(std::string_view arg) {
  FrameRequest r;
  // Only an argument of the form "s:N" or "S:N" changes the size; any other argument returns the
  // defaults of FrameRequest.
  if (arg.size() < 2 || (arg[0] != 's' && arg[0] != 'S') || arg[1] != ':') return r;
  // The rest must be one integer, blanks around it allowed; anything else
  // keeps the default size.
  std::string_view rest = arg.substr(2);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  std::size_t k = 0;
  bool negative = false;
  if (k < rest.size() && (rest[k] == '+' || rest[k] == '-')) {
    negative = rest[k] == '-';
    ++k;
  }
  if (k == rest.size()) return r;
  long long n = 0;
  for (; k < rest.size(); ++k) {
    if (rest[k] < '0' || rest[k] > '9') return r;
    // Capping the running value at 1000000 keeps a long run of digits from overflowing; the cap is
    // far above the 4096 clamp below.
    n = std::min(n * 10 + (rest[k] - '0'), 1000000LL);
  }
  if (negative) n = -n;
  // At least 400 wide; at most 4096, beyond which the window's raster would
  // take memory no screen can show.
  const int width = static_cast<int>(std::clamp(n, 400LL, 4096LL));
  r.frame_width = width;
  // Height is three quarters of the width, and the graphics area is 8 pixels narrower and 32
  // shorter. For example, "s:1000" gives a 1000 by 750 frame and a 992 by 718 area, and "S: 300 "
  // is raised to 400 by 300 with a 392 by 268 area.
  r.frame_height = static_cast<int>(std::lround(0.75 * width));
  r.graphics_width = r.frame_width - 8;
  r.graphics_height = r.frame_height - 32;
  return r;
}

int init_graphics_window(Graphics& g, float world_width, float world_height) {
  platform::Platform& p = g.platform;
  const ProgramTexts texts = texts_of(g.program);

  g.program_directory = program_directory_of(p.argument(0));
  const FrameRequest fr = frame_request(p.argument(1));
  // The frame is placed at the origin with the size parsed from argument 1.
  p.set_frame_size(0, 0, fr.frame_width, fr.frame_height);

  platform::WindowConfig wc;
  wc.graphics_width = fr.graphics_width;
  wc.graphics_height = fr.graphics_height;
  wc.colours = 256;
  wc.title = texts.title;
  // The title is padded with blanks to exactly 80 characters, or cut to 80 if it is longer.
  wc.title.resize(80, ' ');
  // A refused configuration is applied once more; the layer then keeps its
  // own adjusted values, which are read back.
  if (!p.set_window_config(wc)) p.set_window_config(wc);
  // Device size and colour count come from what the platform reports, not from the request, so
  // every later pixel mapping uses the real raster.
  const platform::WindowConfig back = p.window_config();
  g.device.pixel_width = back.graphics_width;
  g.device.pixel_height = back.graphics_height;
  g.device.colour_count = back.colours;

  // The console is sized in cells of 8 by 16 pixels; for a 1000 by 750 frame that is 125 columns
  // by 46 rows.
  p.set_console_size(fr.frame_width / 8, fr.frame_height / 16);
  p.set_about_text(std::string(texts.about_first_line) + about_credits);

  g.device.world_width = world_width;
  g.device.world_height = world_height;

  // Steps of the colour ramps.
  float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
  if (g.device.colour_count == 16) {
    s1 = 6.0f;
    s2 = 6.0f;
    s3 = 10.0f;
  } else if (g.device.colour_count > 16) {
    // Any palette larger than 16 colours is used as 236 entries, and that is the value this
    // function returns.
    g.device.colour_count = 236;
    s1 = s2 = s3 = 2.169492f;
  }
  const int n = g.device.colour_count;

  g.transforms.current = 0;
  float vx1 = 0.0f, vx2 = 1.0f, vy1 = 0.0f, vy2 = 1.0f;
  set_viewport(g, 1, vx1, vx2, vy1, vy2);
  // Transform 1 gets the full viewport and a world window running from 0 to world_height on both
  // axes.
  set_world_window(g, 1, 0.0f, world_height, 0.0f, world_height);
  select_transform(g, 1);

  // Red falls and blue rises along the palette; green falls from the middle.
  auto ramp = [](float v) { return std::max(static_cast<int>(v) - 1, 1); };
  std::vector<platform::ColourValue> palette(static_cast<std::size_t>(std::max(n, 0)), 0);
  for (int j = 1; j <= n - 2; ++j) {
    const int red = ramp(255.0f - static_cast<float>(j) * s1);
    const int blue = ramp(255.0f - static_cast<float>(n - 1 - j) * s2);
    // Green stays at the floor value 1 until j + 1 reaches n / 2. At 236 colours it starts at j =
    // 117 with 255, which becomes 254, and falls from there.
    const int green = ramp(j + 1 >= n / 2 ? 255.0f - static_cast<float>(j + 1 - n / 2) * s3 : 0.0f);
    palette[static_cast<std::size_t>(j)] = platform::rgb(red, green, blue);
  }
  // All palette entries are sent first, and then entries 0 and n − 1 are overwritten with white
  // and black. Entries 0 and n − 1 are never filled by the loop.
  p.remap_all_palette(palette);
  if (n >= 1) {
    p.remap_palette(n - 1, platform::rgb(0, 0, 0));
    p.remap_palette(0, platform::rgb(255, 255, 255));
  }
  // The engine also forces entry 15 to black; the remap is issued even when the palette has fewer
  // entries.
  if (g.program == ProgramKind::engine) p.remap_palette(15, platform::rgb(0, 0, 0));
  p.set_background_colour(0);

  g.font.expansion = 1.0f;
  g.font.width_ratio = 0.35f;
  g.font.font_height = 100.0f;
  g.font.font_width = 35.0f;
  g.font.template_text = texts.font_template;
  build_font_spec(g);
  g.font.option_text = g.font.template_text + g.font.size_text;
  // initialize_fonts runs before the first set_font, and a failure of either ends the run through
  // font_failure.
  if (p.initialize_fonts() < 0 || p.set_font(g.font.option_text) < 0) font_failure(g, " Unable to set correct font.");

  // The marker base size is 0.8 percent of the world width, so for a world 1000 wide and factor
  // 0.25, draw_polymarker uses a half-size of 0.5 × 8 × 0.25 = 1.
  g.pen.marker_base_size = 0.008f * world_width;
  g.pen.marker_size_factor = 0.25f;
  g.pen.user_word = 1.0f;
  g.pen.line_style = g.pen.line_colour = g.pen.fill_colour = g.pen.text_colour = g.pen.marker_colour =
      g.pen.marker_kind = 1;

  // This call overrides the font height set just above: the font becomes twice 0.0156 of the world
  // height, and the font is applied again.
  set_char_height(g, 0.0156f * world_height);
  return n;
}

void build_font_spec(Graphics& g) {
  // The template holds a height field after "h" and a width field after "w"; the digits overwrite
  // blanks starting at offsets 1 and 8.
  std::string s = "h      w      ";
  // Quotients as 4-byte floats, then truncated.
  const float hq = static_cast<float>(g.device.pixel_height) * g.font.font_height / g.device.world_height;
  const float wq = static_cast<float>(g.device.pixel_width) * g.font.font_width / g.device.world_width;
  // Each pixel size is truncated and then raised by one. For example, a 718-pixel area, font
  // height 100 and world height 1000 give 71.8, which becomes 72 and writes "72" after the h.
  const std::string hd = size_digits(trunc_to_int(hq) + 1);
  const std::string wd = size_digits(trunc_to_int(wq) + 1);
  s.replace(1, hd.size(), hd);
  s.replace(8, wd.size(), wd);
  g.font.size_text = s;
}

void set_char_height(Graphics& g, float h) {
  // The stored font height is twice the asked character height, and the width is 0.35 of that
  // times the expansion.
  g.font.font_height = 2.0f * h;
  g.font.font_width = g.font.expansion * 0.35f * g.font.font_height;
  build_font_spec(g);
  apply_font(g);
}

void set_char_expansion(Graphics& g, float e) {
  g.font.expansion = e;
  // Only the width depends on the expansion; the height stays as the last set_char_height left it.
  g.font.font_width = 0.35f * g.font.font_height * e;
  build_font_spec(g);
  g.font.option_text = g.font.template_text + g.font.size_text;
  if (g.platform.set_font(g.font.option_text) < 0) {
    g.platform.reset_video_mode();
    font_failure(g, " Unable to adjust font expansion factor");
  }
}

void set_viewport(Graphics& g, int n, float& x1, float& x2, float& y1, float& y2) {
  // Numbers outside 1 to 4 are ignored, and the caller's variables are then left unclamped.
  if (n < 1 || n > 4) return;
  x1 = std::max(x1, 0.0f);
  y1 = std::max(y1, 0.0f);
  x2 = std::min(x2, 1.0f);
  // The clamped values are written back through the references, so the caller sees the viewport
  // actually stored.
  y2 = std::min(y2, 1.0f);
  Transform& t = g.transforms.t[static_cast<std::size_t>(n)];
  t.vx1 = x1;
  t.vx2 = x2;
  t.vy1 = y1;
  t.vy2 = y2;
}

void set_world_window(Graphics& g, int n, float x1, float x2, float y1, float y2) {
  if (n < 1 || n > 4) return;
  Transform& t = g.transforms.t[static_cast<std::size_t>(n)];
  t.wx1 = x1;
  t.wx2 = x2;
  t.wy1 = y1;
  t.wy2 = y2;
}

void select_transform(Graphics& g, int n) {
  // Unlike the setters, this accepts 0, the fixed transform made in the constructor.
  if (n < 0 || n > 4) return;
  g.transforms.current = n;
  const Transform& t = g.transforms.t[static_cast<std::size_t>(n)];
  const float px = static_cast<float>(g.device.pixel_width - 1);
  const float py = static_cast<float>(g.device.pixel_height - 1);
  // The viewport's y is flipped for the platform, because pixel rows grow downward: vy1 = 0 maps
  // to the last row and vy2 = 1 to row 0.
  g.platform.set_viewport(trunc_to_int(t.vx1 * px), trunc_to_int((1.0f - t.vy1) * py), trunc_to_int(t.vx2 * px),
                          trunc_to_int((1.0f - t.vy2) * py));
  g.platform.set_world_window(true, t.wx1, t.wy1, t.wx2, t.wy2);
}

// ---- Menus -----------------------------------------------------------------

std::string help_manual_path() {
  // The manual beside the program is preferred; the built-in path is used only when that file is
  // absent.
  const std::string beside = program_directory_of("") + "zandor.html";
  std::error_code ec;
  if (std::filesystem::exists(beside, ec)) return beside;
#ifdef ZANDOR_HELP_FILE
  return ZANDOR_HELP_FILE;
#else
  return beside;
#endif
}

void run_help_viewer(platform::Platform& p) { p.show_help(help_manual_path()); }

void open_help_manual(platform::Platform& p) { run_help_viewer(p); }

bool setup_window_menus(platform::Platform& p, ProgramKind kind, std::function<void()> save_bmp) {
  using platform::MenuAction;
  using platform::MenuItem;
  platform::Menu file{"&File", {}};
  if (kind != ProgramKind::engine) {
    // The engine has no Save BMP item; in the other programs the save_bmp callback is moved into
    // the menu.
    file.items.push_back(MenuItem{"&Save BMP file of Screen", MenuAction::callback, std::move(save_bmp), true});
  }
  file.items.push_back(MenuItem{"&Print Screen", MenuAction::print_screen, {}, true});
  file.items.push_back(MenuItem{"", MenuAction::separator, {}, true});
  file.items.push_back(MenuItem{"E&xit", MenuAction::exit, {}, true});
  platform::Menu help{"&Help", {}};
  // The callback holds p by reference, so the platform must outlive the menus it installs.
  help.items.push_back(MenuItem{"&Zandor Manual", MenuAction::callback, [&p] { open_help_manual(p); }, true});
  help.items.push_back(MenuItem{"&About", MenuAction::about, {}, true});
  p.set_menus({std::move(file), std::move(help)});
  // Always returns true.
  return true;
}

// ---- Coordinates -----------------------------------------------------------

namespace {

// A thousandth of a pixel added before truncating, so that a world point
// converted from a pixel (in 4-byte floats) comes back to that pixel rather
// than the one before; the platform's line drawing snaps world points alike,
// so fills and outlines of one box meet.
constexpr float pixel_snap = 1.0e-3f;

}  // namespace

int world_to_device_x(const Graphics& g, float wx) {
  const Transform& t = g.transforms.t[static_cast<std::size_t>(g.transforms.current)];
  const float px = static_cast<float>(g.device.pixel_width - 1);
  const float xl = t.vx1 * px;
  const float xr = t.vx2 * px;
  // For example, with 992 pixels (991 after the − 1), a full viewport and world x from 0 to 1000,
  // wx = 500 maps to 495.5 + 0.001, which truncates to pixel 495.
  return trunc_to_int(xl + (xr - xl) * (wx - t.wx1) / (t.wx2 - t.wx1) + pixel_snap);
}

int world_to_device_y(const Graphics& g, float wy) {
  const Transform& t = g.transforms.t[static_cast<std::size_t>(g.transforms.current)];
  const float py = static_cast<float>(g.device.pixel_height - 1);
  const float a = (1.0f - t.vy1) * py;
  const float b = (1.0f - t.vy2) * py;
  // wy1 maps to row a, near the bottom, and wy2 to row b, near the top, matching the flip in
  // select_transform.
  return trunc_to_int(b + (a - b) * (1.0f - (wy - t.wy1) / (t.wy2 - t.wy1)) + pixel_snap);
}

float world_y_per_x(const Graphics& g) {
  const Transform& t = g.transforms.t[static_cast<std::size_t>(g.transforms.current)];
  // These are pixels per world unit along x and along y; their ratio tells how much a world length
  // in y must be stretched to look as long as the same length in x.
  const float per_x = std::abs((t.vx2 - t.vx1) * static_cast<float>(g.device.pixel_width - 1) / (t.wx2 - t.wx1));
  const float per_y = std::abs((t.vy2 - t.vy1) * static_cast<float>(g.device.pixel_height - 1) / (t.wy2 - t.wy1));
  // A window not yet open, or without extent, has no shape to keep.
  if (!(per_x > 0.0f) || !(per_y > 0.0f) || !std::isfinite(per_x / per_y)) return 1.0f;
  return per_x / per_y;
}

WorldPoint pixel_to_world(const Graphics& g, int px, int py) {
  const Transform& t = g.transforms.t[static_cast<std::size_t>(g.transforms.current)];
  const float pw = static_cast<float>(g.device.pixel_width - 1);
  const float ph = static_cast<float>(g.device.pixel_height - 1);
  const float xl = t.vx1 * pw, xr = t.vx2 * pw;
  const float a = (1.0f - t.vy1) * ph, b = (1.0f - t.vy2) * ph;
  WorldPoint w;
  // The exact inverse of the device mappings without the snap, so the result is a fractional world
  // point.
  w.x = t.wx1 + (t.wx2 - t.wx1) * (static_cast<float>(px) - xl) / (xr - xl);
  w.y = t.wy1 + (t.wy2 - t.wy1) * (a - static_cast<float>(py)) / (a - b);
  // The transform in use is recorded with the point, so a later change of transform does not leave
  // the point ambiguous.
  w.transform = g.transforms.current;
  return w;
}

// ---- Primitives ------------------------------------------------------------

void set_line_style(Graphics& g, int code) {
  g.pen.line_style = code;
  // Zero and negative codes are treated like 1.
  if (code <= 1) {
    g.platform.set_line_mask(0xFFFF);
  } else if (code == 2) {
    g.platform.set_line_mask(0xF0F0);
  } else if (code == 3) {
    g.platform.set_line_mask(0xC0C0);
  } else if (code == 4) {
    g.platform.set_line_mask(0x8080);
  }
  // Codes above 4 are kept but leave the platform's pattern as it was.
}

void draw_polyline(Graphics& g, std::span<const float> x, std::span<const float> y) {
  assert(x.size() == y.size());
  if (x.empty()) return;
  // The pen's style is applied again before drawing, because gfa and draw_polymarker can leave the
  // platform's pattern different from the pen.
  set_line_style(g, g.pen.line_style);
  g.platform.set_colour(g.pen.line_colour);
  g.platform.move_to_w(x[0], y[0]);
  for (std::size_t k = 1; k < x.size(); ++k) g.platform.line_to_w(x[k], y[k]);
}

void set_clip_rect(Graphics& g, int x1, int y1, int x2, int y2) {
  // Draws one segment from (x1, y1) to (x2, y2) in pixel coordinates, the form gfa uses for the
  // outline.
  g.platform.move_to(x1, y1);
  g.platform.line_to(x2, y2);
}

// Scan-line fill: every pixel row between the polygon's top and bottom rows
// takes the spans between pairs of edge crossings (edges that start on the
// row count, edges that end on it do not, horizontal edges never), after the
// outline itself is drawn. The crossing list grows with the polygon, so any
// number of points is taken.
void gfa(Graphics& g, std::span<const float> x, std::span<const float> y) {
  assert(x.size() == y.size());
  const std::size_t n = x.size();
  if (n == 0) return;
  const int kept_style = g.pen.line_style;
  set_line_style(g, 1);
  g.platform.set_colour(g.pen.fill_colour);
  // Pixels are held as long long so that the products in the crossing formula below cannot
  // overflow int.
  std::vector<long long> px(n), py(n);
  for (std::size_t k = 0; k < n; ++k) {
    px[k] = world_to_device_x(g, x[k]);
    py[k] = world_to_device_y(g, y[k]);
  }
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t j = (k + 1) % n;
    // The last segment wraps from the final point back to the first, so the outline is always
    // closed.
    set_clip_rect(g, static_cast<int>(px[k]), static_cast<int>(py[k]), static_cast<int>(px[j]),
                  static_cast<int>(py[j]));
  }
  long long top = *std::min_element(py.begin(), py.end());
  long long bottom = *std::max_element(py.begin(), py.end());
  // Rows off the graphics area draw nothing; skip them rather than walk them.
  top = std::max(top, -1LL);
  // Rows are kept in the range −1 to pixel_height; the crossing x values are clamped the same way
  // below.
  bottom = std::min(bottom, static_cast<long long>(g.device.pixel_height));
  std::vector<long long> crossings;
  crossings.reserve(n);
  for (long long r = top; r <= bottom; ++r) {
    crossings.clear();
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t j = (k + 1) % n;
      const long long yk = py[k], yj = py[j];
      if (std::min(yk, yj) <= r && r < std::max(yk, yj)) {
        // The crossing is found with integer division. For example, an edge from (0, 0) to (10,
        // 10) crosses row 5 at x = 5. The row test also makes yj − yk non-zero here.
        crossings.push_back((px[j] - px[k]) * (r - yk) / (yj - yk) + px[k]);
      }
    }
    std::sort(crossings.begin(), crossings.end());
    // Crossings are paired after sorting, so an odd crossing left at the end of the list is
    // dropped.
    for (std::size_t q = 0; q + 1 < crossings.size(); q += 2) {
      const auto clamp_x = [&](long long v) {
        return static_cast<int>(std::clamp(v, -1LL, static_cast<long long>(g.device.pixel_width)));
      };
      g.platform.fill_span(static_cast<int>(r), clamp_x(crossings[q]), clamp_x(crossings[q + 1]));
    }
  }
  // The platform's pattern stays solid until the next line applies the code.
  g.pen.line_style = kept_style;
}

void draw_text(Graphics& g, float x, float y, std::string_view text) {
  g.platform.set_colour(g.pen.text_colour);
  // The text is placed half a font height above the asked point, which is one asked character
  // height since the font height is twice it.
  g.platform.move_to_w(x, y + 0.5f * g.font.font_height);
  g.platform.out_text(text);
}

void draw_polymarker(Graphics& g, std::span<const float> x, std::span<const float> y) {
  assert(x.size() == y.size());
  g.platform.set_colour(g.pen.marker_colour);
  const float h = 0.5f * g.pen.marker_base_size * g.pen.marker_size_factor;
  for (std::size_t k = 0; k < x.size(); ++k) {
    if (g.pen.marker_kind == 1) {
      g.platform.set_colour(g.pen.marker_colour);
      // Kind 1 is an ellipse outline inside the square of half-size h around the point.
      g.platform.ellipse_w(false, x[k] - h, y[k] + h, x[k] + h, y[k] - h);
      continue;
    }
    const int kept_colour = g.pen.line_colour;
    const int kept_style = g.pen.line_style;
    // draw_polyline reads the pen, so the line colour and style are swapped in for the cross and
    // restored after it. The vertical arm is 1.25 times as long as the horizontal one.
    g.pen.line_colour = g.pen.marker_colour;
    set_line_style(g, 1);
    const float vx[2] = {x[k], x[k]};
    const float vy[2] = {y[k] + 1.25f * h, y[k] - 1.25f * h};
    draw_polyline(g, vx, vy);
    const float hx[2] = {x[k] - h, x[k] + h};
    const float hy[2] = {y[k], y[k]};
    draw_polyline(g, hx, hy);
    g.pen.line_colour = kept_colour;
    set_line_style(g, kept_style);
  }
}

void set_marker_kind(Graphics& g, int kind) { g.pen.marker_kind = kind; }
void set_marker_size(Graphics& g, float factor) { g.pen.marker_size_factor = factor; }
void set_text_colour(Graphics& g, int index) { g.pen.text_colour = index; }
void set_line_colour(Graphics& g, int index) { g.pen.line_colour = index; }
void set_fill_colour(Graphics& g, int index) { g.pen.fill_colour = index; }
void set_marker_colour(Graphics& g, int index) { g.pen.marker_colour = index; }
void set_state_word(Graphics& g, float value) { g.pen.user_word = value; }
void scale_by_aspect(float& value) { value *= 1.0f; }

void draw_rectangle(Graphics& g, float x1, float y1, float x2, float y2, int colour) {
  g.platform.set_colour(colour);
  g.platform.rectangle_w(true, x1, y1, x2, y2);
}

void update_screen(Graphics& g) { g.platform.clear_screen(); }

void end_graphics(Graphics& g) { g.platform.reset_video_mode(); }

// Waits of zero or negative length are raised to one second.
void wait_seconds(Graphics& g, int n) { g.platform.wait_seconds(std::max(n, 1)); }

}  // namespace zandor::toolkit
