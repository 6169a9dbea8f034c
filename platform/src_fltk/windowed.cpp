// The FLTK frame: a menu bar, the graphics area showing the raster and a
// console pane. FLTK runs on the first thread only; the program thread hands
// it work (boxes, dialogs, help) through a task queue and Fl::awake, and
// shares the raster with it under the layer's drawing lock.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Printer.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <utility>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "help_tables.h"
#include "zandor/common/run_stop.h"
#include "zandor/platform/windowed_backend.h"

namespace zandor::platform::detail {

namespace {

constexpr int menu_height = 25;
constexpr int console_height = 130;
constexpr double refresh_seconds = 0.03;
// Lines the console pane keeps; older ones scroll away for good.
constexpr int console_keep_lines = 5000;

class WindowedPlatform;

// The help window: a manual page shown as a column of views, one per part
// of the page (help_tables.h, help_page_parts): each text part is laid out
// at the window's width and as tall as its text, so it wraps at any width;
// a preformatted part too wide for the window scrolls sideways under its
// own bar; the column scrolls up and down. A "Back" button returns to the
// page shown before.
class HelpWindow : public Fl_Double_Window {
 public:
  HelpWindow() : Fl_Double_Window(640, 560, "Help") {
    // The button in a bar of its own whose empty rest takes every change of
    // width: the window shares a change out over the widgets across the
    // resizable part, which would narrow the button with the window until
    // its label touched its edges.
    auto* bar = new Fl_Group(0, 0, w(), button_height);
    back_ = new Fl_Button(4, 4, 70, button_height - 8, "Back");
    back_->callback(&HelpWindow::back_pressed, this);
    auto* rest = new Fl_Box(78, 0, w() - 78, button_height);
    bar->resizable(rest);
    bar->end();
    scroll_ = new Fl_Scroll(0, button_height, w(), h() - button_height);
    scroll_->type(Fl_Scroll::VERTICAL);
    scroll_->box(FL_FLAT_BOX);
    scroll_->color(FL_WHITE);
    scroll_->end();
    end();
    resizable(scroll_);
    size_range(200, 160);
  }

  // Shows the page (a manual file, with an anchor after '|' or '#' when a
  // place in it is wanted); false when it cannot be read.
  bool show_page(const std::string& where, bool remember = true) {
    std::string file = where, anchor;
    if (const auto mark = where.find_first_of("|#"); mark != std::string::npos) {
      file = where.substr(0, mark);
      anchor = where.substr(mark + 1);
    }
    if (file.empty()) file = page_;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    if (remember && !page_.empty()) history_.push_back(page_);
    page_ = file;
    scroll_->clear();
    views_.clear();
    scroll_->begin();
    for (const HelpPart& part : help_page_parts(text.str())) {
      auto* v = new Fl_Help_View(0, 0, 10, 10);
      v->box(FL_FLAT_BOX);
      v->color(FL_WHITE);
      v->link(&HelpWindow::link_chosen);
      v->value(part.html.c_str());
      views_.push_back({v, part.preformatted, part.html, 0});
      if (part.preformatted) views_.back().widest = widest_line(views_.back());
    }
    scroll_->end();
    const std::string name = views_.empty() || views_.front().view->title() == nullptr ? std::string()
                                                                                         : views_.front().view->title();
    window_title_ = name.empty() ? std::string("Help") : name;
    label(window_title_.c_str());
    back_->activate();
    if (history_.empty()) back_->deactivate();
    arrange();
    scroll_->scroll_to(0, 0);
    if (!anchor.empty()) go_to(anchor);
    redraw();
    return true;
  }

  void resize(int x, int y, int w, int h) override {
    const int top = scroll_->yposition();
    Fl_Double_Window::resize(x, y, w, h);
    arrange();
    scroll_->scroll_to(0, std::min(top, std::max(0, content_height_ - scroll_->h())));
  }

  // The window a link of a view belongs to: the one help window.
  static HelpWindow* shown;

 private:
  static constexpr int button_height = 34;
  struct PartView {
    Fl_Help_View* view;
    bool preformatted;
    std::string html;
    int widest;  // drawn width of a preformatted part's widest line: fixed once the view has its text
  };

  // Each view as wide as the column and as tall as its text; a
  // preformatted part wider than that keeps room for its sideways bar.
  void arrange() {
    const int bar = Fl::scrollbar_size();
    const int width = std::max(40, scroll_->w() - bar);
    int y = 0;
    for (PartView& p : views_) {
      p.view->resize(scroll_->x(), scroll_->y() + y - scroll_->yposition(), width, 20);
      const int text_height = p.view->size();
      int height = text_height + 4;
      if (p.preformatted && p.widest > width - bar - 8) height += bar;
      p.view->resize(scroll_->x(), scroll_->y() + y - scroll_->yposition(), width, height);
      y += height;
    }
    content_height_ = y;
    scroll_->init_sizes();
    scroll_->redraw();
  }

  // The drawn width of the widest line of a preformatted part.
  static int widest_line(const PartView& p) {
    fl_font(FL_COURIER, p.view->textsize());
    std::string text;
    bool in_tag = false;
    for (char c : p.html) {
      if (c == '<') in_tag = true;
      if (!in_tag) text += c;
      if (c == '>') in_tag = false;
    }
    int widest = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      widest = std::max(widest, static_cast<int>(fl_width(line.c_str())));
    return widest;
  }

  // Scrolls the column to the place named `anchor`: the part that holds
  // it, and the place within the part as its view finds it.
  void go_to(const std::string& anchor) {
    int top = 0;
    for (PartView& p : views_) {
      const bool here = p.html.find("name=\"" + anchor + "\"") != std::string::npos ||
                        p.html.find("NAME=\"" + anchor + "\"") != std::string::npos;
      if (here) {
        // The view places a target only within what it can scroll: made
        // one line high for the look-up, it scrolls to the target's line.
        const int w = p.view->w(), h = p.view->h();
        p.view->resize(p.view->x(), p.view->y(), w, 1);
        p.view->topline(anchor.c_str());
        const int within = p.view->topline();
        p.view->topline(0);
        p.view->resize(p.view->x(), p.view->y(), w, h);
        scroll_->scroll_to(0, std::min(top + within, std::max(0, content_height_ - scroll_->h())));
        return;
      }
      top += p.view->h();
    }
  }

  // A view's link: the page it names, read from the manual's folder, shown
  // once the view has finished with its click; the view itself loads
  // nothing.
  static const char* link_chosen(Fl_Widget*, const char* uri) {
    if (shown == nullptr || uri == nullptr) return nullptr;
    std::string target(uri);
    const std::string prefix = "zandor-link:";
    const auto at = target.find(prefix);
    if (at == std::string::npos) return nullptr;
    target = target.substr(at + prefix.size());
    if (!target.empty() && target.front() != '|')
      target = (std::filesystem::path(shown->page_).parent_path() / target).string();
    shown->pending_ = target;
    Fl::add_timeout(0.0, &HelpWindow::follow_pending, shown);
    return nullptr;
  }
  static void follow_pending(void* self) {
    auto* w = static_cast<HelpWindow*>(self);
    const std::string target = w->pending_;
    w->pending_.clear();
    if (!target.empty() && target.front() == '|') {
      w->go_to(target.substr(1));
    } else if (!w->show_page(target)) {
      fl_message_title("Help");
      fl_alert("The page %s could not be opened.", target.c_str());
    }
  }
  static void back_pressed(Fl_Widget*, void* self) {
    auto* w = static_cast<HelpWindow*>(self);
    if (w->history_.empty()) return;
    const std::string page = w->history_.back();
    w->history_.pop_back();
    w->show_page(page, false);
  }

  Fl_Button* back_ = nullptr;
  Fl_Scroll* scroll_ = nullptr;
  std::vector<PartView> views_;
  std::vector<std::string> history_;
  std::string page_;
  std::string pending_;
  std::string window_title_;
  int content_height_ = 0;
};

HelpWindow* HelpWindow::shown = nullptr;

// The frame places its own children: the graphics area keeps the raster's
// proportions and the console pane takes what is left.
class Frame : public Fl_Double_Window {
 public:
  Frame(WindowedPlatform& p, int w, int h) : Fl_Double_Window(w, h), platform_(p) {}
  void resize(int x, int y, int w, int h) override;

 private:
  WindowedPlatform& platform_;
};

// The graphics area: paints the raster and turns mouse and key events into
// the program's input.
class GraphicsArea : public Fl_Widget {
 public:
  GraphicsArea(WindowedPlatform& p, int x, int y, int w, int h) : Fl_Widget(x, y, w, h), platform_(p) {}
  void draw() override;
  int handle(int event) override;
  // Screen pixels per raster pixel: a resized frame shows the whole screen,
  // in its proportions, drawn at its size.
  void set_scale(double s) { scale_ = s; }
  double scale() const { return scale_; }

 private:
  WindowedPlatform& platform_;
  std::vector<unsigned char> rgb_;
  double scale_ = 1.0;
};

class WindowedPlatform final : public Platform {
 public:
  // The screen's size in pixels, 0 when not known.
  WindowedPlatform(std::vector<std::string> args, int screen_width, int screen_height)
      : Platform(std::move(args)), screen_width_(screen_width), screen_height_(screen_height) {}
  ~WindowedPlatform() override;

  bool headless() const override { return false; }
  int run(const ProgramSetup& setup);
  // Lays the frame's children out for its present size (first thread).
  void fit_children();
  Fl_Double_Window* frame() const { return frame_; }

  // Runs fn on the first thread and returns its result; from the first
  // thread itself it runs at once. A closing frame ends the wait with
  // RunStop(0), so the program thread never waits on a frame that is gone.
  template <class F>
  auto on_first_thread(F fn) -> decltype(fn());

  void post(std::function<void()> task) {
    {
      std::lock_guard lock(task_mutex_);
      tasks_.push_back(std::move(task));
    }
    Fl::awake(&WindowedPlatform::awake_handler, this);
  }

  void push_mouse(MouseEvent e) {
    {
      std::lock_guard lock(input_mutex_);
      mouse_.push_back({next_place_++, e});
    }
    input_cv_.notify_all();
  }
  void push_key(int k) {
    {
      std::lock_guard lock(input_mutex_);
      keys_.push_back({next_place_++, k});
    }
    input_cv_.notify_all();
  }

  void request_close();
  bool closing() const { return closing_.load(); }
  void preset_file_answer(std::string path) {
    std::lock_guard lock(input_mutex_);
    preset_files_.push_back(std::move(path));
  }
  Fl_Menu_Bar* menu_bar() const { return menu_bar_; }
  std::recursive_mutex& drawing_lock() const { return drawing_mutex(); }
  const Raster& raster() const { return raster_locked(); }

 private:
  MessageAnswer do_message_box(const MessageBoxRequest& request) override;
  FileDialogResult do_file_dialog(const FileDialogRequest& request) override;
  void do_console_text(std::string_view text) override;
  void do_show_help(const std::string& path) override;
  void do_show_about(const std::string& text) override;
  void do_print_screen() override;
  LocalDateTime do_local_time() override;
  void do_wait_seconds(int n) override;
  MouseEvent do_wait_mouse_event(unsigned mask) override;
  int do_read_key() override;
  void do_discard_pending_keys() override {
    std::lock_guard lock(input_mutex_);
    while (!keys_.empty() && keys_.front().first < reached_) keys_.pop_front();
  }
  WindowConfig do_adjust_config(const WindowConfig& asked) override;
  void do_menus_changed() override;
  void do_frame_changed() override;
  void do_raster_changed() override { dirty_.store(true); }
  void do_wake_input() override {
    { std::lock_guard lock(input_mutex_); }
    input_cv_.notify_all();
  }

  static void awake_handler(void* self) { static_cast<WindowedPlatform*>(self)->drain_tasks(); }
  static void tick(void* self);
  void drain_tasks();
  void build_frame();
  void rebuild_menus();
  void layout_frame();

  void check_open() const {
    if (closing_.load()) throw RunStop(0);
  }

  const int screen_width_;
  const int screen_height_;
  std::thread::id first_thread_;
  std::atomic<bool> closing_{false};
  std::atomic<bool> dirty_{true};
  std::atomic<bool> frame_dirty_{false};
  std::atomic<bool> menus_dirty_{false};

  std::mutex task_mutex_;
  std::deque<std::function<void()>> tasks_;

  std::mutex input_mutex_;
  std::condition_variable input_cv_;
  // Mouse events and keys with their place in the order they came in; a
  // field that starts drops the keys that came before the last event taken.
  long long next_place_ = 0;
  long long reached_ = 0;
  std::deque<std::pair<long long, MouseEvent>> mouse_;
  std::deque<std::pair<long long, int>> keys_;
  std::deque<std::string> preset_files_;  // answers of the next file dialogs (window checks)

  std::mutex console_mutex_;
  std::string console_pending_;

  // First thread only.
  Frame* frame_ = nullptr;
  Fl_Menu_Bar* menu_bar_ = nullptr;
  GraphicsArea* area_ = nullptr;
  Fl_Text_Display* console_ = nullptr;
  Fl_Text_Buffer* console_buffer_ = nullptr;
  HelpWindow* help_ = nullptr;
  std::vector<std::pair<std::size_t, std::size_t>> menu_slots_;  // user data of each FLTK item
};

WindowedPlatform::~WindowedPlatform() {
  if (HelpWindow::shown == help_) HelpWindow::shown = nullptr;
  delete help_;
  if (console_ != nullptr) console_->buffer(nullptr);
  delete frame_;  // deletes its children
  delete console_buffer_;
}

template <class F>
auto WindowedPlatform::on_first_thread(F fn) -> decltype(fn()) {
  using R = decltype(fn());
  if (std::this_thread::get_id() == first_thread_) return fn();
  check_open();
  auto task = std::make_shared<std::packaged_task<R()>>(std::move(fn));
  std::future<R> result = task->get_future();
  post([task] { (*task)(); });
  while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) check_open();
  return result.get();
}

void WindowedPlatform::drain_tasks() {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(task_mutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

void WindowedPlatform::tick(void* self_ptr) {
  auto* self = static_cast<WindowedPlatform*>(self_ptr);
  self->drain_tasks();
  if (self->frame_dirty_.exchange(false)) self->layout_frame();
  if (self->menus_dirty_.exchange(false)) self->rebuild_menus();
  std::string text;
  {
    std::lock_guard lock(self->console_mutex_);
    text.swap(self->console_pending_);
  }
  if (!text.empty() && self->console_buffer_ != nullptr) {
    self->console_buffer_->append(text.c_str());
    const int lines = self->console_buffer_->count_lines(0, self->console_buffer_->length());
    if (lines > console_keep_lines) {
      const int cut = self->console_buffer_->skip_lines(0, lines - console_keep_lines);
      self->console_buffer_->remove(0, cut);
    }
    self->console_->insert_position(self->console_buffer_->length());
    self->console_->show_insert_position();
  }
  if (self->dirty_.exchange(false) && self->area_ != nullptr) self->area_->redraw();
  Fl::repeat_timeout(refresh_seconds, &WindowedPlatform::tick, self_ptr);
}

void frame_close_callback(Fl_Widget*, void* self) {
  // Escape must not close the frame: it ends typed entries.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  auto* platform = static_cast<WindowedPlatform*>(self);
  if (!platform->hand_close_to_program()) platform->request_close();
}

void WindowedPlatform::request_close() {
  closing_.store(true);
  input_cv_.notify_all();
  if (std::this_thread::get_id() == first_thread_) {
    if (help_ != nullptr) help_->hide();
    if (frame_ != nullptr) frame_->hide();
  } else {
    post([this] {
      if (help_ != nullptr) help_->hide();
      if (frame_ != nullptr) frame_->hide();
    });
  }
}

void WindowedPlatform::build_frame() {
  const WindowConfig c = window_config();
  frame_ = new Frame(*this, std::max(c.graphics_width, 400), menu_height + c.graphics_height + console_height);
  frame_->begin();
  menu_bar_ = new Fl_Menu_Bar(0, 0, frame_->w(), menu_height);
  area_ = new GraphicsArea(*this, 0, menu_height, c.graphics_width, c.graphics_height);
  console_ = new Fl_Text_Display(0, menu_height + c.graphics_height, frame_->w(), console_height);
  console_buffer_ = new Fl_Text_Buffer();
  console_->buffer(console_buffer_);
  console_->textfont(FL_COURIER);
  console_->textsize(12);
  frame_->end();
  frame_->callback(&frame_close_callback, this);
  frame_->resizable(nullptr);
  // Resizable for the window manager, down to a frame where the screen is
  // still legible; Frame::resize lays the children out.
  frame_->size_range(400, menu_height + 200 + console_height);
  layout_frame();
  rebuild_menus();
}

void WindowedPlatform::layout_frame() {
  if (frame_ == nullptr) return;
  const WindowConfig c = window_config();
  const int w = std::max(c.graphics_width, 400);
  std::string title = c.title;
  while (!title.empty() && title.back() == ' ') title.pop_back();
  frame_->copy_label(title.empty() ? "ZANDOR" : title.c_str());
  const FrameSize f = frame_size();
  frame_->resize(f.x, f.y, w, menu_height + c.graphics_height + console_height);
  fit_children();
}

void Frame::resize(int x, int y, int w, int h) {
  Fl_Double_Window::resize(x, y, w, h);
  platform_.fit_children();
}

void WindowedPlatform::fit_children() {
  if (frame_ == nullptr || area_ == nullptr) return;
  const int w = frame_->w(), h = frame_->h();
  int rw = 0, rh = 0;
  {
    std::lock_guard lock(drawing_lock());
    rw = raster().width();
    rh = raster().height();
  }
  double s = 1.0;
  if (rw > 0 && rh > 0) {
    const double room_h = std::max(1, h - menu_height - console_height);
    s = std::min(static_cast<double>(w) / rw, room_h / rh);
  }
  const int area_h = rw > 0 && rh > 0 ? std::max(1, static_cast<int>(std::lround(rh * s))) : h - menu_height - console_height;
  area_->set_scale(s);
  menu_bar_->resize(0, 0, w, menu_height);
  area_->resize(0, menu_height, w, area_h);
  console_->resize(0, menu_height + area_h, w, std::max(1, h - menu_height - area_h));
  frame_->redraw();
}

void menu_item_callback(Fl_Widget* w, void* data);

void WindowedPlatform::rebuild_menus() {
  if (menu_bar_ == nullptr) return;
  menu_bar_->clear();
  menu_slots_.clear();
  const auto list = menus();
  // The slots are stored before any item refers to them, so their addresses stay put.
  std::size_t total = 0;
  for (const auto& m : list) total += m.items.size();
  menu_slots_.reserve(total);
  for (std::size_t mi = 0; mi < list.size(); ++mi) {
    int previous = -1;
    for (std::size_t ii = 0; ii < list[mi].items.size(); ++ii) {
      const MenuItem& item = list[mi].items[ii];
      if (item.action == MenuAction::separator) {
        if (previous >= 0) {
          Fl_Menu_Item* prev = const_cast<Fl_Menu_Item*>(&menu_bar_->menu()[previous]);
          prev->flags |= FL_MENU_DIVIDER;
        }
        continue;
      }
      menu_slots_.push_back({mi, ii});
      const std::string path = list[mi].label + "/" + item.label;
      previous = menu_bar_->add(path.c_str(), 0, &menu_item_callback, this, item.enabled ? 0 : FL_MENU_INACTIVE);
      Fl_Menu_Item* added = const_cast<Fl_Menu_Item*>(&menu_bar_->menu()[previous]);
      added->user_data(&menu_slots_.back());
    }
  }
  menu_bar_->redraw();
}

void menu_item_callback(Fl_Widget* w, void*) {
  auto* bar = static_cast<Fl_Menu_Bar*>(w);
  const Fl_Menu_Item* item = bar->mvalue();
  if (item == nullptr) return;
  auto* slot = static_cast<std::pair<std::size_t, std::size_t>*>(item->user_data());
  auto* self = static_cast<WindowedPlatform*>(bar->parent()->user_data());
  const auto list = self->menus();
  if (slot->first < list.size() && slot->second < list[slot->first].items.size() &&
      list[slot->first].items[slot->second].action == MenuAction::exit) {
    if (!self->hand_close_to_program()) self->request_close();
    return;
  }
  self->activate_menu_item(slot->first, slot->second);
}

void WindowedPlatform::do_menus_changed() {
  if (std::this_thread::get_id() == first_thread_) {
    rebuild_menus();
  } else {
    menus_dirty_.store(true);
  }
}

void WindowedPlatform::do_frame_changed() {
  if (std::this_thread::get_id() == first_thread_) {
    layout_frame();
  } else {
    frame_dirty_.store(true);
  }
}

// ---- The graphics area -----------------------------------------------------

void GraphicsArea::draw() {
  // At another size than the program's raster the screen is drawn anew at
  // this size (the layer keeps what was drawn), so lines and text gain
  // detail rather than growing by whole pixels.
  const Raster r = platform_.snapshot_at_scale(scale_);
  const int w = r.width(), h = r.height();
  rgb_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  const auto& pal = r.palette();
  const auto& px = r.pixels();
  for (std::size_t k = 0; k < px.size(); ++k) {
    const ColourValue c = pal[px[k]];
    rgb_[3 * k] = static_cast<unsigned char>(red_of(c));
    rgb_[3 * k + 1] = static_cast<unsigned char>(green_of(c));
    rgb_[3 * k + 2] = static_cast<unsigned char>(blue_of(c));
  }
  fl_rectf(x(), y(), this->w(), this->h(), FL_WHITE);
  if (w <= 0 || h <= 0) return;
  fl_draw_image(rgb_.data(), x(), y(), w, h, 3, 0);
}

int GraphicsArea::handle(int event) {
  switch (event) {
    case FL_PUSH:
    case FL_RELEASE: {
      const bool down = event == FL_PUSH;
      const int button = Fl::event_button();
      if (button != FL_LEFT_MOUSE && button != FL_RIGHT_MOUSE) return 1;
      MouseEventKind kind;
      // Fl::event_clicks() is not 0 for the second press of a double click.
      const bool again = down && Fl::event_clicks() != 0;
      if (button == FL_LEFT_MOUSE) {
        kind = again ? MouseEventKind::left_double : down ? MouseEventKind::left_down : MouseEventKind::left_up;
      } else {
        kind = again ? MouseEventKind::right_double : down ? MouseEventKind::right_down : MouseEventKind::right_up;
      }
      // Back to raster pixels, so a pick lands on what is under the mouse at any frame size.
      const int px = static_cast<int>((Fl::event_x() - x()) / scale_);
      const int py = static_cast<int>((Fl::event_y() - y()) / scale_);
      platform_.push_mouse({kind, px, py});
      if (down) take_focus();
      return 1;
    }
    case FL_DRAG:
    case FL_FOCUS:
    case FL_UNFOCUS:
      return 1;
    case FL_KEYDOWN: {
      const int key = Fl::event_key();
      if (key == FL_Enter || key == FL_KP_Enter) {
        platform_.push_key(13);
      } else if (key == FL_Escape) {
        platform_.push_key(27);
      } else if (key == FL_BackSpace) {
        platform_.push_key(8);
      } else if (key == FL_Tab) {
        platform_.push_key(9);
      } else if (Fl::event_length() > 0) {
        for (int k = 0; k < Fl::event_length(); ++k) platform_.push_key(static_cast<unsigned char>(Fl::event_text()[k]));
      } else {
        // Arrow and function keys come as 0 and then the PC keyboard's scan code.
        int code = 0;
        switch (key) {
          case FL_Up: code = 72; break;
          case FL_Down: code = 80; break;
          case FL_Left: code = 75; break;
          case FL_Right: code = 77; break;
          case FL_Home: code = 71; break;
          case FL_End: code = 79; break;
          case FL_Delete: code = 83; break;
          default:
            if (key >= FL_F + 1 && key <= FL_F + 10) code = 58 + (key - FL_F);
        }
        if (code != 0) {
          platform_.push_key(0);
          platform_.push_key(code);
        }
      }
      return 1;
    }
    default:
      return Fl_Widget::handle(event);
  }
}

// ---- Backend operations ----------------------------------------------------

MessageAnswer WindowedPlatform::do_message_box(const MessageBoxRequest& r) {
  return on_first_thread([&r]() {
    fl_message_title(r.caption.c_str());
    if (r.buttons == MessageButtons::yes_no) {
      // fl_choice's button 1 is the one Enter presses and button 0 the one
      // Escape presses; without a button 0 only Escape or closing answers 0.
      const MessageAnswer enter = r.enter_answer == MessageAnswer::no ? MessageAnswer::no : MessageAnswer::yes;
      const MessageAnswer other = enter == MessageAnswer::yes ? MessageAnswer::no : MessageAnswer::yes;
      auto label = [](MessageAnswer a) { return a == MessageAnswer::yes ? "Yes" : "No"; };
      const bool escape_says_no = !r.closing_cancels && other == MessageAnswer::no;
      const int picked = escape_says_no ? fl_choice("%s", "No", label(enter), nullptr, r.text.c_str())
                                        : fl_choice("%s", nullptr, label(enter), label(other), r.text.c_str());
      if (picked == 1) return enter;
      if (picked == 2) return other;
      return r.closing_cancels ? MessageAnswer::cancel : MessageAnswer::no;
    }
    if (r.icon == MessageIcon::warning || r.icon == MessageIcon::error) {
      fl_alert("%s", r.text.c_str());
    } else {
      fl_message("%s", r.text.c_str());
    }
    return MessageAnswer::ok;
  });
}

FileDialogResult WindowedPlatform::do_file_dialog(const FileDialogRequest& r) {
  {
    std::lock_guard lock(input_mutex_);
    if (!preset_files_.empty()) {
      FileDialogResult out;
      out.cancelled = false;
      out.path = preset_files_.front();
      preset_files_.pop_front();
      return out;
    }
  }
  return on_first_thread([&r]() {
    Fl_Native_File_Chooser chooser;
    if (r.kind == FileDialogKind::save) {
      chooser.type(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
      chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM);
      chooser.title("Save As");
    } else {
      chooser.type(Fl_Native_File_Chooser::BROWSE_FILE);
      chooser.title("Open");
    }
    std::string filter;
    for (const auto& f : r.filters) {
      std::string pattern = f.pattern;
      // Several patterns as "{a,b}" in FLTK's notation.
      if (pattern.find(';') != std::string::npos) {
        for (char& c : pattern)
          if (c == ';') c = ',';
        pattern = "{" + pattern + "}";
      }
      if (!filter.empty()) filter += '\n';
      filter += f.description + '\t' + pattern;
    }
    if (!filter.empty()) chooser.filter(filter.c_str());
    if (!r.initial_folder.empty()) chooser.directory(r.initial_folder.c_str());
    if (!r.initial_name.empty()) chooser.preset_file(r.initial_name.c_str());
    FileDialogResult out;
    switch (chooser.show()) {
      case 0:
        out.cancelled = false;
        out.path = chooser.filename();
        break;
      case 1:
        break;
      default:
        out.error_code = 0xFFFF;  // the dialog itself failed
        if (chooser.errmsg() != nullptr) out.error_text = chooser.errmsg();
        break;
    }
    return out;
  });
}

void WindowedPlatform::do_console_text(std::string_view text) {
  check_open();
  std::lock_guard lock(console_mutex_);
  console_pending_.append(text);
}

void WindowedPlatform::do_show_help(const std::string& path) {
  on_first_thread([this, path]() {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      fl_message_title("Help");
      fl_alert("The manual %s could not be opened.", path.c_str());
      return 0;
    }
    if (help_ == nullptr) {
      help_ = new HelpWindow();
      HelpWindow::shown = help_;
    }
    if (!help_->show_page(path)) {
      fl_message_title("Help");
      fl_alert("The manual %s could not be opened.", path.c_str());
      return 0;
    }
    help_->show();
    return 0;
  });
}

void WindowedPlatform::do_show_about(const std::string& text) {
  on_first_thread([text]() {
    std::string lines = text;
    for (char& c : lines)
      if (c == '\r') c = '\n';
    fl_message_title("About");
    fl_message("%s", lines.c_str());
    return 0;
  });
}

void WindowedPlatform::do_print_screen() {
  on_first_thread([this]() {
    Raster copy = snapshot();
    Fl_Printer printer;
    if (printer.start_job(1) != 0) return 0;  // cancelled or no printer
    if (printer.start_page() == 0) {
      int pw = 0, ph = 0;
      printer.printable_rect(&pw, &ph);
      const double s = std::min(1.0, std::min(static_cast<double>(pw) / std::max(copy.width(), 1),
                                              static_cast<double>(ph) / std::max(copy.height(), 1)));
      printer.scale(static_cast<float>(s), static_cast<float>(s));
      std::vector<unsigned char> rgb(static_cast<std::size_t>(copy.width()) * copy.height() * 3);
      for (std::size_t k = 0; k < copy.pixels().size(); ++k) {
        const ColourValue c = copy.palette()[copy.pixels()[k]];
        rgb[3 * k] = static_cast<unsigned char>(red_of(c));
        rgb[3 * k + 1] = static_cast<unsigned char>(green_of(c));
        rgb[3 * k + 2] = static_cast<unsigned char>(blue_of(c));
      }
      fl_draw_image(rgb.data(), 0, 0, copy.width(), copy.height(), 3, 0);
      printer.end_page();
    }
    printer.end_job();
    return 0;
  });
}

LocalDateTime WindowedPlatform::do_local_time() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalDateTime r;
  r.year = tm.tm_year + 1900;
  r.month = tm.tm_mon + 1;
  r.day = tm.tm_mday;
  r.hour = tm.tm_hour;
  r.minute = tm.tm_min;
  r.second = tm.tm_sec;
  const auto since = now.time_since_epoch();
  r.hundredths = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000 / 10);
  return r;
}

// n changes of the clock's seconds field, so between n - 1 and n seconds.
void WindowedPlatform::do_wait_seconds(int n) {
  for (int k = 0; k < n; ++k) {
    const int start = do_local_time().second;
    while (do_local_time().second == start) {
      check_open();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

MouseEvent WindowedPlatform::do_wait_mouse_event(unsigned mask) {
  std::unique_lock lock(input_mutex_);
  for (;;) {
    while (!mouse_.empty()) {
      const MouseEvent e = mouse_.front().second;
      reached_ = std::max(reached_, mouse_.front().first + 1);
      mouse_.pop_front();
      if (static_cast<unsigned>(e.kind) & mask) return e;
    }
    if (closing_.load()) throw RunStop(0);
    throw_if_close_requested();
    input_cv_.wait(lock);
  }
}

int WindowedPlatform::do_read_key() {
  std::unique_lock lock(input_mutex_);
  for (;;) {
    if (!keys_.empty()) {
      const int k = keys_.front().second;
      reached_ = std::max(reached_, keys_.front().first + 1);
      keys_.pop_front();
      return k;
    }
    if (closing_.load()) throw RunStop(0);
    throw_if_close_requested();
    input_cv_.wait(lock);
  }
}

WindowConfig WindowedPlatform::do_adjust_config(const WindowConfig& asked) {
  WindowConfig r = asked;
  if (r.graphics_width <= 0) r.graphics_width = 640;
  if (r.graphics_height <= 0) r.graphics_height = 480;
  // The whole frame (menu bar, graphics, console and the window manager's
  // title bar and borders) must fit the screen it opens on; a larger request
  // shrinks, keeping the graphics area's proportions.
  constexpr int decoration_width = 16, decoration_height = 40;
  if (screen_width_ > 0 && screen_height_ > 0) {
    const double room_w = screen_width_ - decoration_width;
    const double room_h = screen_height_ - decoration_height - menu_height - console_height;
    const double scale = std::min({1.0, room_w / r.graphics_width, room_h / r.graphics_height});
    if (scale < 1.0 && room_w > 0 && room_h > 0) {
      r.graphics_width = std::max(1, static_cast<int>(r.graphics_width * scale));
      r.graphics_height = std::max(1, static_cast<int>(r.graphics_height * scale));
    }
  }
  // The raster is 8-bit indexed whatever the screen offers.
  if (r.colours <= 0 || r.colours > 256) r.colours = 256;
  return r;
}

int WindowedPlatform::run(const ProgramSetup& setup) {
  first_thread_ = std::this_thread::get_id();
  Fl::lock();  // lets the program thread wake the loop
  build_frame();
  if (setup.menu_hook) setup.menu_hook(*this);
  rebuild_menus();
  frame_->user_data(this);
  frame_->callback(&frame_close_callback, this);
  frame_->show();
  Fl::add_timeout(refresh_seconds, &WindowedPlatform::tick, this);

  std::promise<int> status_promise;
  std::future<int> status = status_promise.get_future();
  std::thread program([this, &setup, &status_promise] {
    int s = 0;
    try {
      s = setup.main_routine ? setup.main_routine(*this) : 0;
    } catch (const RunStop& stop) {
      s = stop.status();
    } catch (const std::exception& e) {
      std::fprintf(stderr, " *** ERROR - %s\n", e.what());
      s = 1;
    }
    try {
      console().flush();
    } catch (...) {
    }
    status_promise.set_value(s);
    // The main routine is over: the frame closes, asks, or stays.
    if (!closing_.load()) {
      post([this] {
        switch (exit_behaviour()) {
          case ExitBehaviour::close_without_prompt:
            request_close();
            break;
          case ExitBehaviour::prompt_before_close:
            fl_message_title("Program finished");
            if (fl_choice("The program has finished.\nClose the window?", "No", "Yes", nullptr) == 1) request_close();
            break;
          case ExitBehaviour::keep_open:
            break;
        }
      });
    }
  });

  while (Fl::first_window() != nullptr && !closing_.load()) Fl::wait(0.1);
  closing_.store(true);
  input_cv_.notify_all();
  Fl::remove_timeout(&WindowedPlatform::tick, this);
  if (help_ != nullptr) help_->hide();
  if (frame_ != nullptr) frame_->hide();
  // Let tasks the program thread still posts (boxes) find the closing flag;
  // a program still computing is left to end with the process.
  int result = 0;
  if (status.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
    program.join();
    result = status.get();
  } else {
    program.detach();
  }
  drain_tasks();
  Fl::unlock();
  return result;
}

}  // namespace

std::unique_ptr<Platform> make_windowed_platform(std::vector<std::string> arguments) {
  // FLTK ends the process when it cannot open the display; ask first, so a
  // run without one goes headless instead.
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return nullptr;
  const int screen = DefaultScreen(d);
  const int width = DisplayWidth(d, screen), height = DisplayHeight(d, screen);
  XCloseDisplay(d);
  return std::make_unique<WindowedPlatform>(std::move(arguments), width, height);
}

int run_windowed(Platform& platform, const ProgramSetup& setup) {
  auto* w = dynamic_cast<WindowedPlatform*>(&platform);
  if (w == nullptr) return 1;
  return w->run(setup);
}

void post_to_first_thread(Platform& platform, std::function<void()> task) {
  if (auto* w = dynamic_cast<WindowedPlatform*>(&platform)) w->post(std::move(task));
}

bool pick_menu_item(Platform& platform, const std::string& path) {
  auto* w = dynamic_cast<WindowedPlatform*>(&platform);
  if (w == nullptr || w->menu_bar() == nullptr) return false;
  const Fl_Menu_Item* item = w->menu_bar()->find_item(path.c_str());
  if (item == nullptr) return false;
  w->menu_bar()->value(item);
  w->menu_bar()->picked(item);
  return true;
}

bool answer_modal_box(const std::string& label) {
  Fl_Window* box = Fl::modal();
  if (box == nullptr) return false;
  if (label.empty()) {
    // As the window's close button does.
    box->do_callback();
    return true;
  }
  for (int k = 0; k < box->children(); ++k) {
    auto* button = dynamic_cast<Fl_Button*>(box->child(k));
    if (button != nullptr && button->visible() && button->label() != nullptr && label == button->label()) {
      button->do_callback();
      return true;
    }
  }
  return false;
}

bool resize_frame(Platform& platform, int width, int height) {
  auto* w = dynamic_cast<WindowedPlatform*>(&platform);
  if (w == nullptr || w->frame() == nullptr) return false;
  w->frame()->size(width, height);
  Fl::flush();
  return true;
}

bool press_left_in_frame(Platform& platform, int x, int y) {
  auto* w = dynamic_cast<WindowedPlatform*>(&platform);
  if (w == nullptr || w->frame() == nullptr) return false;
  Fl::e_x = x;
  Fl::e_y = y;
  Fl::e_x_root = w->frame()->x() + x;
  Fl::e_y_root = w->frame()->y() + y;
  Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
  Fl::e_state = FL_BUTTON1;
  return w->frame()->handle(FL_PUSH) != 0;
}

std::vector<unsigned char> read_frame(Platform& platform, int x, int y, int width, int height) {
  auto* w = dynamic_cast<WindowedPlatform*>(&platform);
  if (w == nullptr || w->frame() == nullptr || width <= 0 || height <= 0) return {};
  Fl::flush();
  w->frame()->make_current();
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  if (fl_read_image(rgb.data(), x, y, width, height) == nullptr) return {};
  return rgb;
}

void preset_file_dialog(Platform& platform, std::string path) {
  if (auto* w = dynamic_cast<WindowedPlatform*>(&platform)) w->preset_file_answer(std::move(path));
}

void inject_mouse_event(Platform& platform, MouseEvent event) {
  if (auto* w = dynamic_cast<WindowedPlatform*>(&platform)) w->push_mouse(event);
}

bool press_enter_on_modal_box() {
  Fl_Window* box = Fl::modal();
  if (box == nullptr) return false;
  static char enter_text[] = "\r";
  Fl::e_keysym = FL_Enter;
  Fl::e_text = enter_text;
  Fl::e_length = 1;
  Fl::e_state = 0;
  Fl::handle(FL_KEYBOARD, box);
  return true;
}

void inject_key(Platform& platform, int code) {
  if (auto* w = dynamic_cast<WindowedPlatform*>(&platform)) w->push_key(code);
}

void inject_text(Platform& platform, std::string_view text) {
  for (char c : text) inject_key(platform, static_cast<unsigned char>(c));
}

}  // namespace zandor::platform::detail

namespace zandor::platform::detail {
namespace {

// The library is linked whole into the programs that open a window, so this
// runs before their main routine.
[[maybe_unused]] const bool window_layer_installed = install_window_layer({make_windowed_platform, run_windowed});

}  // namespace
}  // namespace zandor::platform::detail
