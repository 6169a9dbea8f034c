#pragma once
// Screen dumps of the pre-processor: the graphics window saved as a
// numbered bitmap beside the current input file, with the file-and-date
// stamp drawn on it first.
//
// Three callers: the File menu's "&Save BMP file of Screen" on the frame's
// first thread, and a both-buttons pick on the model view or the pile plan
// on the program thread. They share the dump counter and the file name
// through one ScreenDumpLink; everything a dump draws it draws under the
// platform's DrawingHold, through the platform itself, so the program
// thread's pen is left as it was.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "zandor/platform/platform.h"
#include "zandor/toolkit/dump_names.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::pre_editors {

// The name a model without a file takes at its first dump.
inline constexpr const char* default_dump_input = "default.in";

// The part of the name the dump numbers hang on: up to a "." that comes
// after the last "/" (or "\" of an old name), else the whole name.
std::string dump_base(std::string_view file_name);
// base + "_" + number with the digits it needs + ".bmp".
using toolkit::dump_file_name;

// How the program thread draws its stamp, for dumps from the first thread.
struct StampStyle {
  std::string font_option;  // the platform's font option text
  int colour = 1;           // palette index
  float world_width = 950.0f;
  float world_height = 950.0f;
  float char_height = 0.0f;  // world units (the font's cell is twice this)
};

// What the dumps share between the threads: the dump counter, the model's
// file name and the stamp style. It outlives the program's main routine, so
// a menu callback can never reach a view that is gone; the program thread
// copies the count into its view's counter at every redraw.
class ScreenDumpLink {
 public:
  ScreenDumpLink() = default;
  ScreenDumpLink(const ScreenDumpLink&) = delete;
  ScreenDumpLink& operator=(const ScreenDumpLink&) = delete;

  // Program thread: publishes the model's file name, copies the dumps made
  // so far into the view's counter, and returns the name the model is to
  // keep (the one a dump gave a model without a name).
  std::string sync(toolkit::ModelViewState& view, const std::string& model_file_name);
  void set_stamp_style(StampStyle style);

  // Any thread: the next dump number, each handed out once.
  int next_number() { return counter_.next(); }
  int numbers_taken() const { return counter_.value(); }
  // Any thread: the next base_N.bmp that names no existing file.
  std::optional<std::string> take_free_name(std::string_view base) {
    return toolkit::take_free_dump_name(counter_, base);
  }
  // Any thread: the name to dump under; an empty one becomes default.in
  // here and for the model (`replaced` tells the caller to say so).
  std::string take_file_name(bool& replaced);
  std::optional<StampStyle> stamp_style() const;

 private:
  toolkit::DumpCounter counter_;
  mutable std::mutex mutex_;  // guards what follows
  std::string file_name_;
  bool name_given_by_dump_ = false;
  std::optional<StampStyle> style_;
};

struct DumpResult {
  bool saved = false;
  std::string path;  // the file written, or the one that could not be
};

// Takes the next free number (a name whose file exists is passed over),
// draws the stamp and saves the whole graphics window. A model without a
// name first shows "No file name!" / "Saved under default.in!"; a failed
// save shows a box naming the file.
DumpResult save_screen_bmp(platform::Platform& p, ScreenDumpLink& link);

// The File menu's callback: save_screen_bmp on the link.
void save_bmp_menu_callback(platform::Platform& p, ScreenDumpLink& link);

}  // namespace zandor::pre_editors
