/*
 * Draws the post-processor's fixed screens: the About screen, the page title line, and red error
 * and message panels that stay for a few seconds and then optionally refresh the screen. Positions
 * are fractions of the world height, so panels scale with the window. Screen dumps go through
 * PostDumpLink, whose mutex guards the directory and base name set by post_main and read by
 * take_dump_path, which builds the dump's base path before the toolkit picks a free name. A failed
 * dump reports itself in an error message box.
 */
#include "zandor/post/post_panels.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "zandor/post/post_drawing.h"
#include "zandor/toolkit/dump_names.h"

namespace zandor::post {

namespace {

constexpr std::size_t kTitleWidth = 62;
constexpr std::size_t kDateWidth = 12;
constexpr std::string_view kMonths = "Jan.Feb.Mar.Apr.May.Jun.Jul.Aug.Sep.Oct.Nov.Dec.";

void red_panel(toolkit::Graphics& g, const DisplayState& ds, float x1, float x2, float y1, float y2) {
  const float h = ds.world_height;
  set_colour_by_name(g, "RED");
  // Both axes are scaled by the height, so a panel keeps its shape whatever the window's width.
  clear_panel_rect(g, x1 * h, y1 * h, x2 * h, y2 * h, true);
}

void line_at(toolkit::Graphics& g, const DisplayState& ds, float x, float y, std::string_view text) {
  post_plot_text(g, x * ds.world_height, y * ds.world_height, text);
}

void wait_and_clear(toolkit::Graphics& g, int seconds, bool clear) {
  toolkit::wait_seconds(g, seconds);
  if (clear) toolkit::update_screen(g);
}

}  // namespace

void show_about_screen(toolkit::Graphics& g, const DisplayState& ds) {
  // The frame's About lines, separated by carriage returns; the last one is
  // the release.
  std::vector<std::string> lines;
  std::istringstream text(g.platform.about_text());
  for (std::string line; std::getline(text, line, '\r');) lines.push_back(line);
  const float h = ds.world_height;
  set_colour_by_name(g, "BLUE");
  toolkit::set_char_height(g, 0.03F * h);
  post_plot_text(g, 0.1F * h, 0.75F * h, "Zandor_plot");
  // The last About line, the release, is shown large under the program name; with no lines only
  // the name appears.
  if (!lines.empty()) post_plot_text(g, 0.1F * h, 0.67F * h, lines.back());
  set_colour_by_name(g, "GREEN");
  toolkit::set_char_height(g, 0.015F * h);
  float y = 0.55F * h;
  // The remaining lines follow in small green text, 0.04 of the height apart downwards from 0.55.
  for (std::size_t k = 0; k + 1 < lines.size(); ++k, y -= 0.04F * h) post_plot_text(g, 0.1F * h, y, lines[k]);
}

std::string page_title_text(std::string_view base_name, const platform::LocalDateTime& date) {
  // The base name keeps at most 62 - 2 - 12 = 48 characters, leaving room for two spaces and the
  // 12-character date.
  const std::size_t base = std::min(base_name.size(), kTitleWidth - 2 - kDateWidth);
  std::string line(base_name.substr(0, base));
  line += "  ";
  const int month = std::clamp(date.month, 1, 12);
  // Each abbreviation is four characters, so month 3 starts at offset 8 and gives "Mar.".
  line += kMonths.substr(static_cast<std::size_t>(4 * (month - 1)), 4);
  char rest[16];
  // Reducing day and year keeps them within their 2- and 4-digit fields, so the 8 characters fit
  // the buffer and with the month make exactly 12.
  std::snprintf(rest, sizeof rest, " %2d,%4d", date.day % 100, date.year % 10000);
  line += rest;
  line.resize(kTitleWidth, ' ');
  return line;
}

void post_draw_page_title(toolkit::Graphics& g, const DisplayState& ds, std::string_view base_name) {
  set_colour_by_name(g, "BLACK");
  // The title's x is a fraction of the world width, its y of the height.
  post_plot_text(g, 0.01F * ds.world_width, 0.014F * ds.world_height,
                 page_title_text(base_name, g.platform.local_time()));
}

void show_no_convergence(toolkit::Graphics& g, const DisplayState& ds) {
  red_panel(g, ds, 0.15F, 0.75F, 0.45F, 0.55F);
  line_at(g, ds, 0.16F, 0.51F, "ERROR - CONVERGENCE NOT ACHIEVED");
  line_at(g, ds, 0.23F, 0.47F, "NO RESULTS CAN BE SHOWN");
  wait_and_clear(g, 5, true);
}

void show_no_load_case(toolkit::Graphics& g, const DisplayState& ds) {
  red_panel(g, ds, 0.25F, 0.75F, 0.45F, 0.55F);
  line_at(g, ds, 0.36F, 0.51F, "ERROR - LOAD CASE HAS NOT");
  line_at(g, ds, 0.43F, 0.47F, "BEEN SELECTED");
  wait_and_clear(g, 3, true);
}

void show_no_cap_elements(toolkit::Graphics& g, const DisplayState& ds) {
  red_panel(g, ds, 0.25F, 0.75F, 0.45F, 0.55F);
  line_at(g, ds, 0.36F, 0.51F, "ERROR - NO CAP ELEMENTS TO PLOT");
  // Unlike the other error panels, this one leaves the screen as it is after its wait.
  wait_and_clear(g, 2, false);
}

float message_line_x(const DisplayState& ds, std::size_t length) {
  // Centres within 60 columns of 0.014 height each: 20 characters give shift 20 and x = 0.38
  // height; 21 give 39 / 2 = 19; over 60 the shift turns negative.
  const long shift = (60L - static_cast<long>(length)) / 2;
  return (static_cast<float>(shift) * 0.014F + 0.1F) * ds.world_height;
}

void show_message_panel(toolkit::Graphics& g, const DisplayState& ds, std::span<const std::string> lines) {
  red_panel(g, ds, 0.1F, 0.9F, 0.4F, 0.6F);
  const float h = ds.world_height;
  for (std::size_t i = 0; i < lines.size(); ++i)
    post_plot_text(g, message_line_x(ds, lines[i].size()), h - (0.45F + 0.05F * static_cast<float>(i)) * h, lines[i]);
  wait_and_clear(g, 3, true);
}

void PostDumpLink::set_names(std::string directory, std::string base_name) {
  std::lock_guard lock(mutex_);
  directory_ = std::move(directory);
  base_name_ = std::move(base_name);
}

std::optional<std::string> PostDumpLink::take_dump_path() {
  std::string base;
  {
    std::lock_guard lock(mutex_);
    base = directory_;
    // A slash is added only between a non-empty directory and the base name, so an empty directory
    // leaves the bare base name.
    if (!base.empty() && base.back() != '/') base += '/';
    base += base_name_;
  }
  // The lock covers only the names; the free-name search runs outside it.
  return toolkit::take_free_dump_name(counter_, base);
}

PostDumpResult post_save_screen_bmp(platform::Platform& p, PostDumpLink& link) {
  PostDumpResult result;
  const std::optional<std::string> path = link.take_dump_path();
  if (path) {
    result.path = *path;
    result.saved = p.save_image_bmp(*path);
  }
  // Reached both when no free name was found (path stays empty) and when the save failed.
  if (!result.saved) {
    platform::MessageBoxRequest box;
    box.caption = "Screen not saved";
    box.text = path ? "The screen could not be saved as\n" + *path : std::string("No free name for the screen dump");
    box.icon = platform::MessageIcon::error;
    box.owner = p.frame_window();
    p.message_box(box);
  }
  return result;
}

void post_save_bmp_callback(platform::Platform& p, PostDumpLink& link) { post_save_screen_bmp(p, link); }

}  // namespace zandor::post
