#pragma once
// A run the engine made in a folder of its own, read by the post-processor
// and shown on a headless screen; the folder goes with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

#include "zandor/post/post_commands.h"
#include "zandor/post/post_main.h"
#include "zandor/post/testing/post_screen.h"
#include "zandor/post/testing/post_script.h"

namespace zandor::post::testing {

struct PostOnEngineRun {
  std::filesystem::path dir;
  Screen screen;
  std::optional<PostSession> s;
  std::optional<PostScript> script;

  // `run` makes the run's files in the folder and gives the engine's exit
  // status; `before_reading` may damage them before the post-processor
  // opens them.
  PostOnEngineRun(std::filesystem::path folder, const std::function<int(const std::filesystem::path&)>& run,
                  const std::function<void(const std::filesystem::path&)>& before_reading = {})
      : dir(std::move(folder)) {
    EXPECT_EQ(run(dir), 0);
    if (before_reading) before_reading(dir);
    StartupResult r = read_plot_run(split_plot_path((dir / "m.PLF").string()));
    if (!std::holds_alternative<PlotRun>(r)) {
      ADD_FAILURE() << std::get<StartupRefusal>(r).detail;
      return;
    }
    s.emplace(PostSession{screen.g, screen.ds, std::move(std::get<PlotRun>(r))});
    script.emplace(screen.p, screen.g, s->ds);
  }
  PostOnEngineRun(const PostOnEngineRun&) = delete;
  PostOnEngineRun& operator=(const PostOnEngineRun&) = delete;
  ~PostOnEngineRun() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // One pass of the main loop, its menu left out: the picture the menu's
  // command asked for.
  void draw() {
    screen.p.clear_log();
    main_loop_pass(*s, [](PostSession&) {});
  }
  float sx(int node) const { return s->run.work.screen_positions[static_cast<std::size_t>(node - 1)]; }
  float sy(int node) const {
    return s->run.work.screen_positions[static_cast<std::size_t>(node - 1 + s->run.node_count)];
  }
};

}  // namespace zandor::post::testing
