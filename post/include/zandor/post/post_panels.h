#pragma once
// Fixed information on the post-processor's screen: the credits at start-up,
// the page title after every redraw, the red panels that say why a request
// cannot be served, and the numbered screen dumps beside the plot file.
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zandor/platform/platform.h"
#include "zandor/post/display_state.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::post {

// The credits: the frame's About text, its first line in BLUE at a larger
// character height, the others in GREEN.
void show_about_screen(toolkit::Graphics& g, const DisplayState& ds);

// The 62-character title line: the base name (cut where the date would not
// fit), two blanks, then the date as the month's four-letter abbreviation, a
// blank, the day in 2 columns, "," and the year in 4 ("Dec. 13,2026").
std::string page_title_text(std::string_view base_name, const platform::LocalDateTime& date);
// The title line in BLACK at the lower left corner of the plot.
void post_draw_page_title(toolkit::Graphics& g, const DisplayState& ds, std::string_view base_name);

// The red panels: each waits its seconds (5, 3, 2); all but the last clear
// the window afterwards.
void show_no_convergence(toolkit::Graphics& g, const DisplayState& ds);
void show_no_load_case(toolkit::Graphics& g, const DisplayState& ds);
void show_no_cap_elements(toolkit::Graphics& g, const DisplayState& ds);
// The caller's lines, each centred for a width of 60 characters, line i at
// y = H - (0.45 + 0.05 i) H; waits 3 seconds and clears the window.
void show_message_panel(toolkit::Graphics& g, const DisplayState& ds, std::span<const std::string> lines);
// Where line i of that length starts.
float message_line_x(const DisplayState& ds, std::size_t length);

// What the dumps of both threads share: the counter (each number taken once)
// and the plot file's directory and base name.
class PostDumpLink {
 public:
  void set_names(std::string directory, std::string base_name);
  // Any thread: directory + base name + "_N.bmp" with N the next number no
  // file in the folder has.
  std::optional<std::string> take_dump_path();
  int numbers_taken() const { return counter_.value(); }

 private:
  toolkit::DumpCounter counter_;
  mutable std::mutex mutex_;  // guards the names
  std::string directory_;
  std::string base_name_;
};

struct PostDumpResult {
  bool saved = false;
  std::string path;
};

// Saves the whole graphics area under the next dump name; a dump that
// cannot be written says so in a box naming the file.
PostDumpResult post_save_screen_bmp(platform::Platform& p, PostDumpLink& link);
// The File menu's "&Save BMP file of Screen".
void post_save_bmp_callback(platform::Platform& p, PostDumpLink& link);

}  // namespace zandor::post
