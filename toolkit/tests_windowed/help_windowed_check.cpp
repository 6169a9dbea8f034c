// The help window on the input manual (docs/help/input_file.html, whose
// preformatted examples are up to 59 characters wide) at 300, 360 and 640
// pixels across: no text part of the page is laid out wider than the
// window (none shows a sideways bar) unless one of its words is, so every
// paragraph wraps inside it; only a preformatted part, or a paragraph
// holding a word that cannot break, runs past it, under its own bar. Each width
// is saved from the top (help_<width>.ppm) and at the first example
// (help_<width>_example.ppm) for a look. The "Back" button keeps its size,
// its label clear of its edges, at every width.
//   help_windowed_check OUT_DIR MANUAL_PAGE
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zandor/platform/testing/window_check.h"
#include "zandor/platform/windowed_backend.h"

using namespace zandor;

namespace {

// The help window: the one window holding a scrolled column.
Fl_Window* help_window() {
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
    for (int k = 0; k < w->children(); ++k)
      if (dynamic_cast<Fl_Scroll*>(w->child(k)) != nullptr) return w;
  return nullptr;
}

Fl_Scroll* column_of(Fl_Window* w) {
  for (int k = 0; k < w->children(); ++k)
    if (auto* s = dynamic_cast<Fl_Scroll*>(w->child(k))) return s;
  return nullptr;
}

bool preformatted(Fl_Help_View* v) {
  const std::string text = v->value() != nullptr ? v->value() : "";
  return text.rfind("<pre", 0) == 0 || text.rfind("<PRE", 0) == 0;
}

// The drawn width of the part's widest word (a file name in <tt>, say),
// which no layout can break, measured in the fixed font.
int widest_word(Fl_Help_View* v) {
  std::string text;
  bool in_tag = false;
  for (const char* c = v->value(); c != nullptr && *c != '\0'; ++c) {
    if (*c == '<') in_tag = true;
    if (!in_tag) text += *c;
    if (*c == '>') in_tag = false;
  }
  fl_font(FL_COURIER, v->textsize());
  int widest = 0;
  std::istringstream words(text);
  for (std::string w; words >> w;) widest = std::max(widest, static_cast<int>(fl_width(w.c_str())));
  return widest;
}

// The room the "Back" button leaves on each side of its label, in pixels:
// the label's drawn width against the button's, wherever the button sits.
int back_label_room(Fl_Group* g) {
  for (int k = 0; k < g->children(); ++k) {
    Fl_Widget* c = g->child(k);
    if (auto* b = dynamic_cast<Fl_Button*>(c); b != nullptr && b->label() != nullptr && std::string(b->label()) == "Back") {
      fl_font(b->labelfont(), b->labelsize());
      return (b->w() - static_cast<int>(fl_width("Back"))) / 2;
    }
    if (auto* inner = c->as_group(); inner != nullptr)
      if (const int room = back_label_room(inner); room != -1000) return room;
  }
  return -1000;
}

// The window as shown, from the top of the page or scrolled to its first
// preformatted part, saved as a PPM picture.
void save(platform::Platform& q, const std::filesystem::path& file, int width, bool at_example) {
  window_check::on_first(q, [at_example] {
    Fl_Scroll* s = column_of(help_window());
    int y = 0;
    for (int k = 0; at_example && k < s->children(); ++k) {
      auto* v = dynamic_cast<Fl_Help_View*>(s->child(k));
      if (v != nullptr && preformatted(v)) {
        y = v->y() - s->y() + s->yposition() - 120;
        break;
      }
    }
    s->scroll_to(0, std::max(0, y));
    return true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<unsigned char> rgb;
  int h = 0;
  window_check::on_first(q, [&] {
    Fl_Window* w = help_window();
    Fl::flush();
    w->make_current();
    h = w->h();
    rgb.resize(static_cast<std::size_t>(3 * width * h));
    fl_read_image(rgb.data(), 0, 0, width, h);
    return true;
  });
  std::ofstream ppm(file, std::ios::binary);
  ppm << "P6\n" << width << " " << h << "\n255\n";
  ppm.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) window_check::fail("usage: help_windowed_check OUT_DIR MANUAL_PAGE");
  const std::filesystem::path dir = argv[1];
  const std::string page = argv[2];
  std::filesystem::create_directories(dir);
  auto p = platform::detail::make_windowed_platform({"Zandor_gen"});
  if (!p) {
    std::cerr << "no display: skipped\n";
    return 77;
  }
  platform::Platform& pl = *p;
  std::atomic<bool> done{false};
  std::string failure;
  platform::ProgramSetup setup;
  setup.main_routine = [&](platform::Platform& q) {
    q.set_exit_behaviour(platform::ExitBehaviour::close_without_prompt);
    q.show_help(page);
    for (int width : {300, 360, 640}) {
      if (!window_check::on_first(q, [width] {
            Fl_Window* w = help_window();
            if (w == nullptr) return false;
            w->resize(w->x(), w->y(), width, 560);
            return true;
          }))
        window_check::fail("no help window");
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      int wide_text_parts = 0;
      window_check::on_first(q, [&] {
        // A text part laid out wider than the window shows its own
        // sideways bar: none may.
        Fl_Scroll* s = column_of(help_window());
        for (int k = 0; k < s->children(); ++k) {
          auto* v = dynamic_cast<Fl_Help_View*>(s->child(k));
          if (v == nullptr || preformatted(v)) continue;
          for (int c = 0; c < v->children(); ++c) {
            auto* bar = dynamic_cast<Fl_Scrollbar*>(v->child(c));
            if (bar != nullptr && bar->type() == FL_HORIZONTAL && bar->visible() &&
                widest_word(v) < v->w() - Fl::scrollbar_size() - 8)
              ++wide_text_parts;
          }
        }
        return true;
      });
      int back_room = 0;
      window_check::on_first(q, [&] {
        back_room = back_label_room(help_window());
        return true;
      });
      // Four pixels or more each side: the label clear of the button's frame.
      if (back_room < 4 && failure.empty())
        failure = "at " + std::to_string(width) + " pixels the Back button leaves " + std::to_string(back_room) +
                  " pixels beside its label";
      if (wide_text_parts > 0 && failure.empty())
        failure = "at " + std::to_string(width) + " pixels " + std::to_string(wide_text_parts) +
                  " text parts are wider than the window";
      save(q, dir / ("help_" + std::to_string(width) + ".ppm"), width, false);
      save(q, dir / ("help_" + std::to_string(width) + "_example.ppm"), width, true);
    }
    done.store(true);
    return 0;
  };
  const int status = platform::detail::run_windowed(pl, setup);
  if (!failure.empty()) window_check::fail(failure);
  if (status != 0 || !done.load()) window_check::fail("the check's program ended with status " + std::to_string(status));
  std::cout << "the manual wraps at 300, 360 and 640 pixels\n";
  return 0;
}
