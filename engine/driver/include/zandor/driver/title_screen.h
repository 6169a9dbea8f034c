#pragma once
// The engine's title screen and frame menus.
#include "zandor/platform/platform.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::driver {

// The texts of the title screen.
struct TitleTexts {
  const char* program = "ZANDOR";
  const char* release = "Pile group and pier analysis - release 1.0, December 2026";
  const char* sponsored = "Sponsored by";
  const char* sponsor = "the ZANDOR project";
  const char* contact = "Free software under the BSD 3-Clause licence";
  const char* written = "Written by";
  const char* authors = "the ZANDOR developers";
  const char* maker = "ZANDOR";
  const char* department = "Bridge foundation analysis";
};

// Starts the graphics window, lays out the screen and draws the title screen,
// holding it for two seconds.
void draw_title_screen(toolkit::Graphics& g);

// The engine's "&File" and "&Help" menus.
bool setup_engine_menus(platform::Platform& p);

}  // namespace zandor::driver
