/*
 * Draws the program's title screen: after the plot and screen layout are set up, text lines are
 * placed at fixed fractions of the screen width and height, first the program name in large
 * characters, then the release, sponsor, contact and authorship lines in small ones. The screen is
 * held for two seconds before the update. The engine's window menus are set up by the toolkit.
 */
#include "zandor/driver/title_screen.h"

#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::driver {

void draw_title_screen(toolkit::Graphics& g) {
  toolkit::PlotView plot;
  toolkit::init_plot(g, plot);
  toolkit::layout_screen(g);

  const TitleTexts t;
  const float w = g.layout.screen_width;
  const float h = g.layout.screen_height;
  // One colour role for the program and its makers, a second for the sponsor
  // lines and a third for the contact line.
  const int main_colour = g.roles.drawing0;
  const int sponsor_colour = g.roles.highlight_text;
  const int contact_colour = g.roles.dialog_text;

  // Character heights are fractions of the screen height, so the layout scales with the window.
  toolkit::set_char_height(g, 0.156f * h);
  toolkit::text_left_in_box(g, t.program, 0.13f * w, w, 0.75f * h, main_colour);

  toolkit::set_char_height(g, 0.013f * h);
  toolkit::text_centred_in_box(g, t.release, 0.0f, w, 0.62f * h, main_colour);
  toolkit::text_centred_in_box(g, t.sponsored, 0.0f, w, 0.50f * h, sponsor_colour);
  toolkit::text_centred_in_box(g, t.sponsor, 0.0f, w, 0.45f * h, sponsor_colour);
  toolkit::text_centred_in_box(g, t.contact, 0.0f, w, 0.40f * h, contact_colour);

  // The "written" line uses class colour 2 rather than a colour role, set just before it.
  toolkit::set_class_colour(g, 2);
  // These lower lines sit at 1.8, 1.3, 0.8 and 0.3 sevenths-and-a-half of the height.
  toolkit::text_centred_in_box(g, t.written, 0.0f, w, 1.8f * h / 7.5f, 2);
  toolkit::text_centred_in_box(g, t.authors, 0.0f, w, 1.3f * h / 7.5f, main_colour);
  toolkit::text_centred_in_box(g, t.maker, 0.0f, w, 0.8f * h / 7.5f, main_colour);
  toolkit::text_centred_in_box(g, t.department, 0.0f, w, 0.3f * h / 7.5f, main_colour);

  // The state word is set, then the pause, then the screen update, in that order.
  toolkit::set_state_word(g, 1.0f);
  toolkit::wait_seconds(g, 2);
  toolkit::update_screen(g);
}

bool setup_engine_menus(platform::Platform& p) {
  return toolkit::setup_window_menus(p, toolkit::ProgramKind::engine);
}

}  // namespace zandor::driver
