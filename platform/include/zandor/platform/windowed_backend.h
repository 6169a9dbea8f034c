#pragma once
// The FLTK backend's entry points, in the platform_window library, and the
// hook through which it installs itself as the program's window layer.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/platform/run_program.h"

namespace zandor::platform::detail {

// What make_platform and run_program open and run a frame through. Empty
// in a program not linked with the window library (the engine's batch
// build): every run of it is headless, and it needs no display library.
struct WindowLayer {
  std::unique_ptr<Platform> (*make)(std::vector<std::string> arguments) = nullptr;
  int (*run)(Platform& platform, const ProgramSetup& setup) = nullptr;
};
// Called once, before main, by the window library; true when both are given.
bool install_window_layer(const WindowLayer& layer);

std::unique_ptr<Platform> make_windowed_platform(std::vector<std::string> arguments);
// Runs the menu hook and the FLTK loop on this thread and the main routine on
// a program thread; the platform must come from make_windowed_platform.
int run_windowed(Platform& platform, const ProgramSetup& setup);

// Test hooks: run a task on the first thread; pick a frame-menu item by its
// path ("&File/&Save BMP file of Screen") as a click would, on the first thread.
void post_to_first_thread(Platform& platform, std::function<void()> task);
bool pick_menu_item(Platform& platform, const std::string& path);
// A mouse event in the graphics area (pixels of the area), as the area
// passes on a real one.
void inject_mouse_event(Platform& platform, MouseEvent event);
// A key code (0 to 255) as the area passes on a key press: 13 Enter, 27
// Escape, 8 Backspace, a character's own code, or 0 and a scan code for an
// arrow or function key; and each character of a text as its key.
void inject_key(Platform& platform, int code);
void inject_text(Platform& platform, std::string_view text);
// On the first thread: resizes the frame as the window manager would, and
// reads a rectangle of the frame as it is on the screen (frame coordinates,
// RGB rows from the top; empty when it cannot be read).
bool resize_frame(Platform& platform, int width, int height);
std::vector<unsigned char> read_frame(Platform& platform, int x, int y, int width, int height);
// On the first thread: a left press at (x, y) of the frame, handed to the
// widget under it as a real one is.
bool press_left_in_frame(Platform& platform, int x, int y);
// The next file dialog returns the path without showing itself (the native
// chooser cannot be driven from a check).
void preset_file_dialog(Platform& platform, std::string path);
// On the first thread: presses the button of that label on the modal box
// shown, or closes the box when the label is empty; false when no box is up.
bool answer_modal_box(const std::string& label);
// On the first thread: presses Enter on the modal box shown, as the
// keyboard would; false when no box is up.
bool press_enter_on_modal_box();

}  // namespace zandor::platform::detail
