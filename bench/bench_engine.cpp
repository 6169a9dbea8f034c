// A whole engine run on a generated model: a 6 x 6 group of drilled shafts
// (36 piles, 51 nodes each) in sand under a cap carrying a two-column pier,
// 50 load cases. Prints the time per load case and how the loop's time
// splits between factorisation, the rest of the iteration and the results
// (report and result files), beside the same model's factorisation alone
// (the heads-last order the run uses, and the pile system's own order).
//
//   bench_engine [load cases]     default 50
//
// The run is headless and writes its files to a temporary directory.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zandor/driver/run_context.h"
#include "zandor/driver/run_stages.h"
#include "zandor/fem/heads_last_solve.h"
#include "zandor/fem/skyline.h"
#include "zandor/platform/headless.h"

namespace {

using namespace zandor;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Column tops of the generated pier: the cap grid's (2 x 6 - 1)^2 joints come
// first, then four joints per column and one mid-beam joint.
constexpr int kTopLeft = 125;
constexpr int kTopRight = 130;

std::string model_text(int cases) {
  std::string t =
      "PROBLEM\nGenerated 6 x 6 group under a cap with a two-column pier\nBenchmark, kips and inches\n:\n"
      "PRINT\n L=0\nCONTROL\n " + std::to_string(cases) + " U=0 N=51\n S=1 T=0 0.0 P=1\n I=40 T=0.05\n"
      "PILE\n G=1\n K=1 L=720 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n F=0 H=1\n 6 6\n"
      " 72 72 72 72 72\n 72 72 72 72 72\n"
      "SOIL\n L=1\n 35 0.09 0.0000723 0 0 0 5 0.3 0.01 900 1 2 1 0 0 0 0 0 0 E=0 -900 B=-900\n"
      " 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n 30 0 0 2\n"
      "STRUCT\n N=2 C=2 B=1 O=144 S=72 H=240\n"
      " A=1500 J=150000 I=120000 120000 E=4000 G=1700\n"
      " A=2000 J=200000 I=150000 150000 E=4000 G=1700\n"
      " A=1500 J=150000 I=120000 120000 E=4000 G=1700\n"
      "CAP\n E=3600 U=0.2 T=60\n 0\nLOAD\n";
  for (int k = 1; k <= cases; ++k) {
    // Vertical load growing from case to case, wind in X and a little in Y.
    const double z = 300.0 + 10.0 * k;
    const double x = 0.8 * k;
    const double y = 0.2 * k;
    t += " " + std::to_string(kTopLeft) + " " + std::to_string(kTopRight) + " 5 L=" + std::to_string(k) +
         " F=" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " 0 0 0\n";
  }
  return t + " 0\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int cases = argc > 1 ? std::atoi(argv[1]) : 50;
  if (cases < 1) {
    std::fprintf(stderr, "the number of load cases must be at least 1\n");
    return 1;
  }
  const fs::path dir = fs::temp_directory_path() / "zandor_bench_engine";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "g.in", std::ios::binary) << model_text(cases);

  platform::HeadlessOptions o;
  // The model, with the displacements kept of every case, needs more than
  // the default store.
  o.arguments = {"zandor", "m:64", "i:" + (dir / "g.in").string(), "o:" + (dir / "g.out").string()};
  o.unattended = true;
  platform::HeadlessPlatform p(o);

  double generation = 0.0, loop = 0.0, factor_alone = 0.0, own_order = 0.0;
  int iterations = 0, converged = 0;
  std::size_t neq = 0, terms = 0;
  {
    driver::RunContext run(p);
    driver::CommandLine line;
    if (driver::start_run(run, line)) return 1;
    const auto t0 = Clock::now();
    try {
      driver::open_run_files(run, line);
      driver::read_control_stage(run);
      const deck::InputDeck deck = driver::read_deck_stage(run);
      driver::read_model_input_stage(run, deck);
      driver::generate_model_stage(run, deck);
      generation = seconds_since(t0);
      const auto t1 = Clock::now();
      driver::load_case_stage(run);
      loop = seconds_since(t1);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "the run stopped: %s (see %s)\n", e.what(), (dir / "g.out").c_str());
      return 1;
    }
    for (const auto& c : run.system.outcomes) {
      iterations += c.iterations;
      converged += c.converged ? 1 : 0;
    }
    // The same matrix factorised alone: what every iteration's solve costs.
    neq = run.system.diag.size();
    terms = run.system.base.size();
    std::vector<double> a = run.system.base;
    const auto& d = run.system.diag;
    for (std::size_t i = 0; i < neq; ++i) a[static_cast<std::size_t>(d[i])] += 1.0;  // soil-free diagonal kept positive
    std::vector<double> b(neq, 1.0);
    const int repeats = 5;
    const auto t2 = Clock::now();
    for (int r = 0; r < repeats; ++r) {
      std::vector<double> m = a;
      std::vector<double> x = b;
      fem::solve_skyline(m, x, d, static_cast<int>(neq), 1, fem::SolveMode::all, fem::PivotCheck::none, nullptr);
    }
    own_order = seconds_since(t2) / repeats;
    fem::HeadsLastSolve heads_last(d, 51);
    const auto t3 = Clock::now();
    for (int r = 0; r < repeats; ++r) {
      std::vector<double> x = b;
      heads_last.solve(a, x, fem::PivotCheck::none);
    }
    factor_alone = seconds_since(t3) / repeats;
    const double iterating = run.system.iterating_seconds;
    const double results = run.system.results_seconds;
    const double factorising = iterations * factor_alone;
    const double total = generation + loop;
    std::printf("6 x 6 group, 51 nodes per pile, cap and two-column pier: %zu equations, %zu stored terms\n", neq,
                terms);
    std::printf("  load cases %d (converged %d), iterations %d\n", cases, converged, iterations);
    std::printf("  whole run %8.3f s  (generation %.3f s, load-case loop %.3f s)\n", total, generation, loop);
    std::printf("  per load case %8.2f ms\n", 1000.0 * loop / cases);
    std::printf("  factorisation alone %8.2f ms per solve, heads last as the run solves (%.2f ms in the pile "
                "system's own order)\n",
                1000.0 * factor_alone, 1000.0 * own_order);
    std::printf("  shares of the loop: factorisation %5.1f %%, rest of the iteration %5.1f %%, results %5.1f %%\n",
                100.0 * factorising / loop, 100.0 * (iterating - factorising) / loop, 100.0 * results / loop);
    std::printf("  target: whole run under 2 s on one core: %s\n", total < 2.0 ? "met" : "NOT met");
  }
  fs::remove_all(dir);
  return 0;
}
