#pragma once
// The structure editors under test: the session of node_editor_fixture.h,
// with every generation through the program's hook counted, and the
// script's notes, choices and forms by name.
#include <array>
#include <string>
#include <vector>

#include "node_editor_fixture.h"

namespace zandor::pre_editors::testing {

class StructureEditors : public NodeEditors {
 protected:
  StructureEditors() {
    const auto generate = hooks_.gen_struct;
    hooks_.gen_struct = [this, generate](pre_model::PreSession& s) {
      ++generations_;
      generate(s);
    };
  }

  // A click on the plot, away from the prompt's "Done": the one click a
  // note waits for.
  void note() { script_.click(0.3f * g_.layout.work_right, 0.3f * g_.layout.screen_height); }
  // The "Done" of the prompt over the plot.
  void done() { prompt_done(); }

  // The kind choice's options, as the type choice shows them.
  void choose_kind(int k) {
    static const std::array<std::string, 5> kinds{"   Cancel   ", "    Pier    ", " High Mast  ", "Retain. Wall",
                                                   "Sound  Wall "};
    script_.option(k, kinds);
  }

  // The model with its 2 x 2 group generated from scratch and a pier of
  // `columns` columns (10 apart, 20 high, the first 5 from the edge), or no
  // kind chosen when `kind` is false.
  void group_under(int columns, bool kind = true) {
    generated_group(model(), 2, 2, columns, quiet_);
    model().structure.pier = kind ? 1 : 0;
    hooks_.plot_model(session_);
    redraws_.clear();
  }

  int generations_ = 0;
};

}  // namespace zandor::pre_editors::testing
