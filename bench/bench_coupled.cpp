// A whole engine run in the coupled soil mode (the elastic half-space between
// the piles, IFLEX -1): bench/coupled_3x3.in, nine drilled shafts of 51 nodes
// under a stiff cap, three load cases, 1,377 soil degrees of freedom; and the
// same model with 17 nodes per pile (459 soil degrees of freedom). Prints,
// from CPU time, the time per iteration of the whole run and what forming the
// soil stiffness (the inverse of the dense soil flexibility) takes of it, by
// LAPACK as the run does and by the skyline solver's inversion beside it.
//
//   bench_coupled [model.in]     default bench/coupled_3x3.in
//
// The run is headless and writes its files to a directory of its own
// (the process id in its name), removed at the end.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "zandor/analysis/pile_soil_iteration.h"
#include "zandor/analysis/pile_soil_matrix.h"
#include "zandor/driver/run_context.h"
#include "zandor/driver/run_stages.h"
#include "zandor/fem/skyline.h"
#include "zandor/platform/headless.h"

namespace {

using namespace zandor;
namespace fs = std::filesystem;

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1.0E-9 * static_cast<double>(t.tv_nsec);
}

struct Measure {
  int soil_dofs = 0;
  int iterations = 0;
  int converged = 0;
  int cases = 0;
  double run = 0.0;          // CPU seconds of the whole run
  double solving = 0.0;      // of which the solutions (factorisations and substitutions)
  double iterating = 0.0;    // the load cases' iterations, solutions included
  double results = 0.0;      // the load cases' results (recovery, report, result files)
  double lapack = 0.0;       // CPU seconds of one soil stiffness, as the run forms it (median)
  double lapack_best = 0.0;  // and the fastest of the repeats
  double hand = 0.0;         // the same inverse by the skyline solver
  bool positive_definite = false;
  bool ok = false;
};

Measure measure(const fs::path& dir, const std::string& text, bool with_hand) {
  Measure m;
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "c.in", std::ios::binary) << text;
  platform::HeadlessOptions o;
  // The coupled soil stiffness is a full matrix over the soil degrees of
  // freedom: more than the default store.
  o.arguments = {"zandor", "m:64", "i:" + (dir / "c.in").string(), "o:" + (dir / "c.out").string()};
  o.unattended = true;
  platform::HeadlessPlatform p(o);
  driver::Services run(p);
  const driver::RunStart begun = driver::start_run(run);
  if (begun.exit_status) return m;
  const double t0 = cpu_seconds();
  std::optional<driver::AnalysedInput> analysed;
  try {
    std::ifstream input_file = driver::open_run_files(run, begun.line);
    analysed.emplace(driver::analyse_input(run, input_file));
    driver::end_run_stage(run, driver::analysed_run(analysed->blocks, analysed->model, analysed->results));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the run stopped: %s (see %s)\n", e.what(), (dir / "c.out").c_str());
    return m;
  }
  m.run = cpu_seconds() - t0;
  m.solving = analysed->results.solver_counts.seconds;
  m.iterating = analysed->results.iterating_seconds;
  m.results = analysed->results.results_seconds;
  for (const auto& c : analysed->results.outcomes) {
    m.iterations += c.iterations;
    m.converged += c.converged ? 1 : 0;
    ++m.cases;
  }
  if (!analysed->model.soil || analysed->results.outcomes.empty()) return m;

  // The flexibility of the last iteration of the last case, formed again
  // from the case start's state at its displacements.
  const driver::PileSoilModel& s = *analysed->model.soil;
  const auto mode = model::SoilInteractionMode::halfspace_linear;
  const analysis::InitialPileSoilMatrix start = analysis::initial_pile_soil_matrix(s.springs);
  const analysis::PileSoilMatrix at = analysis::form_pile_soil_matrix(
      s.springs, start.state, analysed->results.outcomes.back().u, s.halfspace, mode, {}, analysis::kSoilSmoothing,
      run.sink);
  const std::vector<double>& f = at.update.flexibility;
  const int n = s.springs.layout.dofs();
  m.soil_dofs = n;

  // The median of a few repeats: a shared machine disturbs single timings.
  // Each formed as an iteration after a case's first forms it: into the
  // array of the last, which knows the groups it found indefinite.
  std::vector<double> times;
  analysis::SoilStiffness k = at.stiffness;
  for (int r = 0; r < 7; ++r) {
    const double t1 = cpu_seconds();
    analysis::soil_stiffness(f, n, true, k);
    times.push_back(cpu_seconds() - t1);
    m.positive_definite = k.inverse.positive_definite();
  }
  std::sort(times.begin(), times.end());
  m.lapack = times[times.size() / 2];
  m.lapack_best = times.front();

  if (with_hand) {
    std::vector<int> diag(static_cast<std::size_t>(n));
    fem::full_matrix_addresses(diag, fem::MatrixForm::full);
    std::vector<double> a = f;
    std::vector<double> b(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    const double t2 = cpu_seconds();
    fem::invert_skyline_matrix(a, b, diag);
    m.hand = cpu_seconds() - t2;
  }
  m.ok = true;
  return m;
}

void print(const char* what, const Measure& m) {
  const double per_iteration = m.run / m.iterations;
  std::printf("%s: %d soil degrees of freedom (flexibility %s)\n", what, m.soil_dofs,
              m.positive_definite ? "positive definite" : "indefinite");
  std::printf("  load cases %d (converged %d), iterations %d, whole run %.3f s of CPU\n", m.cases, m.converged,
              m.iterations, m.run);
  std::printf("  per iteration %8.1f ms, of which the soil stiffness (LAPACK) %6.1f ms (%4.1f %%; fastest %.1f ms)\n",
              1000.0 * per_iteration, 1000.0 * m.lapack, 100.0 * m.lapack / per_iteration, 1000.0 * m.lapack_best);
  auto share = [&m](double s) { return 100.0 * s / m.run; };
  std::printf("  of the run: solutions %.1f %%, the rest of the iterations (soil stiffness included) %.1f %%, results "
              "%.1f %%, input, generation and closing %.1f %%\n",
              share(m.solving), share(m.iterating - m.solving), share(m.results),
              share(m.run - m.iterating - m.results));
  if (m.hand > 0.0) {
    std::printf("  the same inverse by the skyline solver's inversion: %8.1f ms\n", 1000.0 * m.hand);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path model = argc > 1 ? fs::path(argv[1]) : fs::path(ZANDOR_BENCH_DIR) / "coupled_3x3.in";
  std::ifstream in(model, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", model.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string big = text.str();
  // The smaller size: the same model with 17 nodes per pile.
  std::string small = big;
  const auto at = small.find("N=51");
  if (at == std::string::npos) {
    std::fprintf(stderr, "%s: no N=51 on its CONTROL line\n", model.c_str());
    return 1;
  }
  small.replace(at, 4, "N=17");

  const fs::path dir = fs::temp_directory_path() / ("zandor_bench_coupled_" + std::to_string(getpid()));
  const Measure m17 = measure(dir, small, true);
  const Measure m51 = measure(dir, big, true);
  fs::remove_all(dir);
  if (!m17.ok || !m51.ok) return 1;
  print("3 x 3 piles, 17 nodes", m17);
  print("3 x 3 piles, 51 nodes", m51);
  const double soil = 1000.0 * m51.lapack;
  const double whole = 1000.0 * m51.run / m51.iterations;
  std::printf("  target at 1,377 soil degrees of freedom: at most 60 ms an iteration: %s (%.1f ms, of which the soil "
              "stiffness %.1f ms)\n",
              whole <= 60.0 ? "met" : "NOT met", whole, soil);
  return 0;
}
