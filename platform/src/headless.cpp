/*
 * Implements a Platform for runs with no user: requests are answered from scripted queues rather
 * than a window. push_* and push_script fill four deques (mouse events, keys, message-box answers
 * and file-dialog results), stamping each entry with a running place number. The do_* hooks take
 * from those deques under script_mutex_. When a deque is empty, message boxes and file dialogs
 * fall back to unattended answers if allowed, while mouse and key requests always throw
 * InputExhausted. The clock is simulated: a start time plus the seconds waited, carried into
 * minutes, hours and calendar days by add_seconds.
 */
#include "zandor/platform/headless.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace zandor::platform {

namespace {

LocalDateTime real_local_time() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  // localtime_r is the POSIX reentrant form, which fills the caller's tm rather than a shared one.
  localtime_r(&t, &tm);
  LocalDateTime r;
  r.year = tm.tm_year + 1900;
  r.month = tm.tm_mon + 1;
  r.day = tm.tm_mday;
  r.hour = tm.tm_hour;
  r.minute = tm.tm_min;
  r.second = tm.tm_sec;
  return r;
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  static constexpr int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12, since it indexes the table directly.
  return m == 2 && leap(y) ? 29 : d[m - 1];
}

const char* answer_text(MessageAnswer a) {
  switch (a) {
    case MessageAnswer::ok:
      return "OK";
    case MessageAnswer::cancel:
      return "CANCEL";
    case MessageAnswer::yes:
      return "YES";
    case MessageAnswer::no:
      return "NO";
  }
  return "?";
}

}  // namespace

LocalDateTime add_seconds(const LocalDateTime& t, long long seconds) {
  LocalDateTime r = t;
  long long s = r.second + seconds;
  // Floor division, so negative totals borrow correctly: s = -1 gives carry -((59 + 1) / 60) = -1
  // and second 59.
  long long carry_min = s >= 0 ? s / 60 : -((59 - s) / 60);
  r.second = static_cast<int>(s - carry_min * 60);
  long long m = r.minute + carry_min;
  long long carry_hour = m >= 0 ? m / 60 : -((59 - m) / 60);
  r.minute = static_cast<int>(m - carry_hour * 60);
  long long h = r.hour + carry_hour;
  // The same floor division, by 24, yields whole days, which may be negative.
  long long days = h >= 0 ? h / 24 : -((23 - h) / 24);
  r.hour = static_cast<int>(h - days * 24);
  // Days are walked one at a time so that month lengths and leap years apply; the cost grows with
  // the number of days.
  while (days > 0) {
    if (r.day < days_in_month(r.year, r.month)) {
      ++r.day;
    } else {
      r.day = 1;
      if (++r.month > 12) {
        r.month = 1;
        ++r.year;
      }
    }
    --days;
  }
  // Stepping back from day 1 lands on the last day of the previous month, or on December 31 of the
  // previous year.
  while (days < 0) {
    if (r.day > 1) {
      --r.day;
    } else {
      if (--r.month < 1) {
        r.month = 12;
        --r.year;
      }
      r.day = days_in_month(r.year, r.month);
    }
    ++days;
  }
  return r;
}

// The caller must hold script_mutex_ and the queue must be non-empty. reached_ keeps the furthest
// place consumed from any queue, which do_discard_pending_keys relies on.
template <class T>
T HeadlessPlatform::take(std::deque<Scripted<T>>& queue) {
  Scripted<T> first = std::move(queue.front());
  queue.pop_front();
  reached_ = std::max(reached_, first.place + 1);
  return std::move(first.value);
}

// A given start_time makes the simulated clock reproducible; otherwise the clock starts at the
// real local time.
HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : Platform(options.arguments), options_(std::move(options)) {
  start_ = options_.start_time ? *options_.start_time : real_local_time();
}

void HeadlessPlatform::push_mouse(MouseEvent event) {
  std::lock_guard lock(script_mutex_);
  mouse_.push_back({next_place_++, event});
}

// A click is two events at consecutive places: left_down then left_up at the same point.
void HeadlessPlatform::push_click(int x, int y) {
  std::lock_guard lock(script_mutex_);
  mouse_.push_back({next_place_++, {MouseEventKind::left_down, x, y}});
  mouse_.push_back({next_place_++, {MouseEventKind::left_up, x, y}});
}

void HeadlessPlatform::push_key(int code) {
  std::lock_guard lock(script_mutex_);
  keys_.push_back({next_place_++, code});
}

void HeadlessPlatform::push_keys(std::string_view text) {
  std::lock_guard lock(script_mutex_);
  // The unsigned char cast makes bytes above 127 give codes 128 to 255 rather than negative
  // values.
  for (char c : text) keys_.push_back({next_place_++, static_cast<unsigned char>(c)});
}

void HeadlessPlatform::push_answer(MessageAnswer answer) {
  std::lock_guard lock(script_mutex_);
  answers_.push_back({next_place_++, answer});
}

// A nullopt entry stands for Enter; do_message_box turns it into the box's enter_answer, or ok on
// an OK-only box.
void HeadlessPlatform::push_enter() {
  std::lock_guard lock(script_mutex_);
  answers_.push_back({next_place_++, std::nullopt});
}

void HeadlessPlatform::push_file(FileDialogResult result) {
  std::lock_guard lock(script_mutex_);
  files_.push_back({next_place_++, std::move(result)});
}

void HeadlessPlatform::push_file(std::string path) { push_file(FileDialogResult{false, std::move(path), 0, {}}); }

// Returns 0 when every line parsed, else the 1-based number of the first bad line. Entries queued
// from earlier lines stay queued. Blank lines and lines starting with '#' are skipped.
int HeadlessPlatform::push_script(std::string_view text) {
  int line_number = 0;
  std::size_t pos = 0;
  // Using <= lets a last line with no newline be read; the break when end reaches the text's size
  // stops the loop after it.
  while (pos <= text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string line(text.substr(pos, end - pos));
    pos = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string word;
    // word[0] is safe here because a successful extraction never yields an empty word.
    if (!(in >> word) || word[0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    bool ok = true;
    if (word == "click") {
      int x = 0, y = 0;
      ok = static_cast<bool>(in >> x >> y);
      if (ok) push_click(x, y);
    } else if (word == "mouse") {
      std::string kind;
      int x = 0, y = 0;
      ok = static_cast<bool>(in >> kind >> x >> y);
      static const std::pair<const char*, MouseEventKind> kinds[] = {
          {"left_down", MouseEventKind::left_down},
          {"left_up", MouseEventKind::left_up},
          {"right_down", MouseEventKind::right_down},
          {"right_up", MouseEventKind::right_up},
          {"left_double", MouseEventKind::left_double},
          {"right_double", MouseEventKind::right_double}};
      bool known = false;
      for (const auto& [name, k] : kinds) {
        if (ok && kind == name) {
          push_mouse({k, x, y});
          known = true;
        }
      }
      // An unknown kind, such as "mouse middle_down 1 2", leaves known false and fails the line.
      ok = ok && known;
    } else if (word == "key") {
      int code = 0;
      // Codes outside 0 to 255 are rejected, so "key 256" fails.
      ok = static_cast<bool>(in >> code) && code >= 0 && code <= 255;
      if (ok) push_key(code);
    } else if (word == "keys") {
      std::string rest;
      // Everything after the blanks following "keys" is queued, including inner spaces. An empty
      // rest queues nothing and still counts as a good line.
      std::getline(in >> std::ws, rest);
      push_keys(rest);
    } else if (word == "answer") {
      std::string a;
      in >> a;
      if (a == "ok") {
        push_answer(MessageAnswer::ok);
      } else if (a == "yes") {
        push_answer(MessageAnswer::yes);
      } else if (a == "no") {
        push_answer(MessageAnswer::no);
      } else if (a == "cancel") {
        push_answer(MessageAnswer::cancel);
      } else if (a == "enter") {
        push_enter();
      } else {
        ok = false;
      }
    } else if (word == "file") {
      std::string path;
      std::getline(in >> std::ws, path);
      ok = !path.empty();
      if (ok) push_file(path);
    } else if (word == "cancel") {
      // Queues the same empty result an unattended dialog returns.
      push_file(FileDialogResult{});
    } else if (word == "fail") {
      std::string code_text;
      ok = static_cast<bool>(in >> code_text);
      unsigned long code = 0;
      if (ok) {
        std::size_t used = 0;
        try {
          // Base 0 accepts decimal, 0x-prefixed hexadecimal and 0-prefixed octal, so "0x10" gives
          // 16.
          code = std::stoul(code_text, &used, 0);
        } catch (const std::exception&) {
          used = 0;
        }
        // The whole token must be consumed, zero is rejected, and the value must fit the 32-bit
        // range checked here.
        ok = used == code_text.size() && code > 0 && code <= 0xFFFFFFFFul;
      }
      if (ok) {
        FileDialogResult failed;
        failed.error_code = static_cast<unsigned>(code);
        std::getline(in >> std::ws, failed.error_text);
        push_file(std::move(failed));
      }
    } else {
      ok = false;
    }
    if (!ok) return line_number;
    if (end == text.size()) break;
  }
  return 0;
}

std::size_t HeadlessPlatform::script_left() const {
  std::lock_guard lock(script_mutex_);
  return mouse_.size() + keys_.size() + answers_.size() + files_.size();
}

long long HeadlessPlatform::waited_seconds() const {
  std::lock_guard lock(script_mutex_);
  return clock_seconds_;
}

// Order of choice: a scripted entry first, then unattended defaults, then an InputExhausted. The
// lock is released before the echo, so writing to standard output never holds script_mutex_.
MessageAnswer HeadlessPlatform::do_message_box(const MessageBoxRequest& request) {
  MessageAnswer answer;
  {
    std::lock_guard lock(script_mutex_);
    if (!answers_.empty()) {
      const std::optional<MessageAnswer> scripted = take(answers_);
      answer = scripted                                   ? *scripted
               : request.buttons == MessageButtons::ok ? MessageAnswer::ok
                                                       : request.enter_answer;
    } else if (options_.unattended) {
      // In unattended mode an OK-only box gets ok. Any other box gets its unattended_answer,
      // except that ok is turned into yes.
      answer = request.buttons == MessageButtons::ok ? MessageAnswer::ok
               : request.unattended_answer == MessageAnswer::ok ? MessageAnswer::yes
                                                                : request.unattended_answer;
    } else {
      throw InputExhausted("message box \"" + request.caption + "\" has no scripted answer");
    }
  }
  if (options_.echo_to_stdout) {
    std::cout << request.caption << ": " << request.text << " [" << answer_text(answer) << "]\n" << std::flush;
  }
  return answer;
}

std::vector<FileDialogRequest> HeadlessPlatform::file_requests() const {
  std::lock_guard lock(script_mutex_);
  return file_requests_;
}

FileDialogResult HeadlessPlatform::do_file_dialog(const FileDialogRequest& request) {
  std::lock_guard lock(script_mutex_);
  // Every request is recorded before it is answered, including one that ends in InputExhausted, so
  // file_requests() shows all of them.
  file_requests_.push_back(request);
  if (!files_.empty()) return take(files_);
  if (options_.unattended) return FileDialogResult{};
  throw InputExhausted(std::string(request.kind == FileDialogKind::open ? "open" : "save") +
                       " file dialog has no scripted answer");
}

void HeadlessPlatform::do_console_text(std::string_view text) {
  if (options_.echo_to_stdout) std::cout << text << std::flush;
}

void HeadlessPlatform::do_show_help(const std::string& path) {
  if (options_.echo_to_stdout) std::cout << "Help: " << path << '\n' << std::flush;
}

void HeadlessPlatform::do_show_about(const std::string& text) {
  if (options_.echo_to_stdout) std::cout << text << '\n' << std::flush;
}

void HeadlessPlatform::do_drawn_message(std::string_view text) {
  if (options_.echo_to_stdout) std::cout << "Message: " << text << '\n' << std::flush;
}

void HeadlessPlatform::do_print_screen() {}

// Waiting never sleeps, so local time is always the start time plus the seconds accumulated by
// do_wait_seconds.
LocalDateTime HeadlessPlatform::do_local_time() {
  std::lock_guard lock(script_mutex_);
  return add_seconds(start_, clock_seconds_);
}

void HeadlessPlatform::do_wait_seconds(int n) {
  std::lock_guard lock(script_mutex_);
  clock_seconds_ += n;
}

MouseEvent HeadlessPlatform::do_wait_mouse_event(unsigned mask) {
  std::lock_guard lock(script_mutex_);
  while (!mouse_.empty()) {
    const MouseEvent e = take(mouse_);
    // Kinds act as bit flags. Events outside the mask are consumed and dropped, not left for a
    // later wait.
    if (static_cast<unsigned>(e.kind) & mask) return e;
  }
  // An empty queue always throws, even when unattended; only the message differs.
  throw InputExhausted(options_.unattended ? "a mouse action was asked for in a run without a display"
                                           : "the mouse script ran out");
}

int HeadlessPlatform::do_read_key() {
  std::lock_guard lock(script_mutex_);
  if (keys_.empty()) {
    throw InputExhausted(options_.unattended ? "a key was asked for in a run without a display"
                                             : "the key script ran out");
  }
  return take(keys_);
}

// Drops keys scripted at places before the furthest entry already taken. For example, with keys at
// places 0 and 1 and a click at places 2 and 3, taking the click first sets reached_ to 4, so both
// keys are discarded.
void HeadlessPlatform::do_discard_pending_keys() {
  std::lock_guard lock(script_mutex_);
  while (!keys_.empty() && keys_.front().place < reached_) keys_.pop_front();
}

WindowConfig HeadlessPlatform::do_adjust_config(const WindowConfig& asked) {
  WindowConfig r = asked;
  // Sizes of zero or less default to 640 by 480; the colour count is capped at display_colours.
  if (r.graphics_width <= 0) r.graphics_width = 640;
  if (r.graphics_height <= 0) r.graphics_height = 480;
  if (r.colours <= 0 || r.colours > options_.display_colours) r.colours = options_.display_colours;
  return r;
}

}  // namespace zandor::platform
