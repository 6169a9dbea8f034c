#pragma once
// The headless backend: the raster lives in memory, input comes from a
// script, waits run on a virtual clock and everything shown goes into the
// log (and, for a run without a user, console text and box texts to standard
// output).
#include <deque>
#include <mutex>
#include <optional>

#include "zandor/platform/platform.h"

namespace zandor::platform {

struct HeadlessOptions {
  std::vector<std::string> arguments;
  // Colours the simulated display offers (16 or 256).
  int display_colours = 256;
  // Console text and box texts also go to standard output.
  bool echo_to_stdout = false;
  // A run without a user: a box with no scripted answer takes its unattended
  // answer and a file dialog with none counts as cancelled. Otherwise a box
  // or dialog with no scripted answer is an error (InputExhausted).
  bool unattended = false;
  // Start of the virtual clock; the real local time when not given.
  std::optional<LocalDateTime> start_time;
};

class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(HeadlessOptions options = {});

  // The script: what the user would do, in order. Safe to call from any thread.
  // The order holds across kinds: a key scripted before a click was pressed
  // before it, so a field that starts after the click has taken it does not
  // get that key (see Platform::discard_pending_keys).
  void push_mouse(MouseEvent event);
  // A left click: press and release at one pixel.
  void push_click(int x, int y);
  void push_key(int code);
  // Each character of the text as a key.
  void push_keys(std::string_view text);
  void push_answer(MessageAnswer answer);
  // The user presses Enter on the next message box: its Enter button.
  void push_enter();
  void push_file(FileDialogResult result);
  // A file dialog that returns the path.
  void push_file(std::string path);
  // Adds the entries of a text script, one a line: "click X Y", "mouse
  // left_down|left_up|right_down|right_up X Y", "key CODE", "keys TEXT"
  // (each character of the rest of the line), "answer ok|yes|no|cancel|enter",
  // "file PATH" (a dialog that returns the path), "cancel" (a cancelled
  // dialog), "fail CODE [TEXT]" (a dialog that fails with the error code,
  // decimal or 0x hexadecimal, and the display's text). Blank lines and lines starting with '#' are skipped. Returns
  // the number of the first bad line, or 0 when all were read.
  int push_script(std::string_view text);
  // Entries of the script not used yet.
  std::size_t script_left() const;

  // The file dialogs asked for so far, in order (filters, offered name).
  std::vector<FileDialogRequest> file_requests() const;

  // Seconds the virtual clock has moved on.
  long long waited_seconds() const;

  bool headless() const override { return true; }

 private:
  MessageAnswer do_message_box(const MessageBoxRequest& request) override;
  FileDialogResult do_file_dialog(const FileDialogRequest& request) override;
  void do_console_text(std::string_view text) override;
  void do_show_help(const std::string& path) override;
  void do_show_about(const std::string& text) override;
  void do_drawn_message(std::string_view text) override;
  void do_print_screen() override;
  LocalDateTime do_local_time() override;
  void do_wait_seconds(int n) override;
  MouseEvent do_wait_mouse_event(unsigned mask) override;
  int do_read_key() override;
  void do_discard_pending_keys() override;
  WindowConfig do_adjust_config(const WindowConfig& asked) override;

  // A scripted action and its place in the script.
  template <class T>
  struct Scripted {
    long long place = 0;
    T value;
  };
  // Takes the first action of a queue; the program has then reached its place.
  template <class T>
  T take(std::deque<Scripted<T>>& queue);

  HeadlessOptions options_;
  mutable std::mutex script_mutex_;
  long long next_place_ = 0;  // place of the next action scripted
  long long reached_ = 0;     // place after the last action taken
  std::deque<Scripted<MouseEvent>> mouse_;
  std::deque<Scripted<int>> keys_;
  std::deque<Scripted<std::optional<MessageAnswer>>> answers_;  // empty: Enter
  std::deque<Scripted<FileDialogResult>> files_;
  std::vector<FileDialogRequest> file_requests_;
  long long clock_seconds_ = 0;  // virtual seconds since start
  LocalDateTime start_;
};

// Adds whole seconds to a local date and time (calendar aware).
LocalDateTime add_seconds(const LocalDateTime& t, long long seconds);

}  // namespace zandor::platform
