// Whole engine runs of the benchmark models, as a user runs them: the input
// read, the model generated, every load case iterated and its results
// written, the run closed. Each model runs twice, with the direct solver
// (solver choice 0, the default a user gets when CONTROL gives none) and
// with the conjugate gradients (choice 1): the model's first CONTROL line
// is given that choice. For each run it prints the processor time per load
// case and per iteration, the iterations, factorisations and
// conjugate-gradient cycles, how the run's time splits between factorising,
// the rest of the iterations and the results (report and result files), and
// the write system calls the result records cost.
//
// The solves are timed inside the run's load-case loop, which also counts
// its factorisations and conjugate-gradient cycles.
//
//   bench_engine [model.in ...]
//
// Without arguments it runs bench/peer_equivalent.in (6 x 6 steel pipe piles
// of 51 nodes in sand, cap, two-column pier, 50 lateral cases) and its
// 10 x 10 and 14 x 14 variants. Every run works in a fresh folder of its own
// under the system's temporary folder, removed afterwards, so two benchmarks
// running at once never share a file. Times are processor times
// (std::clock), not wall-clock times; run it on one pinned core (taskset -c
// N) to compare.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "zandor/common/load_case_records.h"
#include "zandor/common/record_file.h"
#include "zandor/driver/engine_main.h"
#include "zandor/driver/run_context.h"
#include "zandor/platform/headless.h"

namespace {

using namespace zandor;
namespace fs = std::filesystem;

double cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The budget asked of every run: the 14 x 14 model needs m:124. The budget
// only counts words; nothing of that size is allocated.
constexpr const char* kStoreOption = "m:200";

// The targets of each benchmark model and solver choice: processor seconds
// for the whole run.
struct Target {
  const char* model;
  int solver_choice;
  double run_seconds;
};
constexpr Target kTargets[] = {{"peer_equivalent.in", 0, 0.45},       {"peer_equivalent_10x10.in", 0, 1.3},
                               {"peer_equivalent_14x14.in", 0, 3.0},  {"peer_equivalent.in", 1, 0.25},
                               {"peer_equivalent_10x10.in", 1, 0.8}};

// The model's text with `choice` as the solver choice of its first CONTROL
// line (NUMLC, solver choice, ...); nothing when that line has no such
// second integer.
std::optional<std::string> with_solver_choice(const fs::path& model, int choice) {
  std::ifstream in(model, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t control = text.find("CONTROL\n");
  if (control == std::string::npos) return std::nullopt;
  const std::size_t line = control + 8;
  std::size_t at = text.find_first_not_of(' ', line);
  const std::size_t first_end = text.find(' ', at);
  at = text.find_first_not_of(' ', first_end);
  const std::size_t second_end = text.find_first_of(" \n", at);
  if (at == std::string::npos || second_end == std::string::npos || second_end != at + 1 ||
      (text[at] != '0' && text[at] != '1')) {
    return std::nullopt;
  }
  text[at] = static_cast<char>('0' + choice);
  return text;
}

// Results writing, report and result files, stays under this share of a run.
constexpr double kResultsShare = 0.10;

// A fresh folder for one run, apart from every other run's.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "zandor_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The read and write system calls the process has made so far, as the system
// counts them; nothing where it does not.
struct SystemCalls {
  long long reads = 0;
  long long writes = 0;
};
std::optional<SystemCalls> system_calls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  SystemCalls c;
  int found = 0;
  while (io >> key >> value) {
    if (key == "syscr:") c.reads = value, ++found;
    if (key == "syscw:") c.writes = value, ++found;
  }
  return found == 2 ? std::optional(c) : std::nullopt;
}

// The solver's work in one load case.
struct SolverWork {
  int factorisations = 0;
  int cg_cycles = 0;
};

SolverWork solver_work(const analysis::CaseOutcome& o) { return SolverWork{o.counts.factorisations, o.counts.cg_cycles}; }

// The result files a run left in a folder, read back record by record.
struct ResultFiles {
  struct Sequential {
    fs::path name;
    std::vector<std::vector<std::byte>> records;
  };
  std::vector<Sequential> sequential;
  struct Direct {
    fs::path name;
    std::vector<std::byte> bytes;
  };
  std::vector<Direct> direct;  // member diagrams, fixed records
  long long records = 0;
  std::uintmax_t bytes = 0;
  std::uintmax_t report_bytes = 0;
};

ResultFiles read_results(const fs::path& folder) {
  ResultFiles r;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".in") continue;
    if (ext == ".out") {
      r.report_bytes += entry.file_size();
      continue;
    }
    r.bytes += entry.file_size();
    if (ext == ".VMD") {
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      r.direct.push_back({entry.path(), std::vector<std::byte>(reinterpret_cast<const std::byte*>(b.data()),
                                                               reinterpret_cast<const std::byte*>(b.data()) + b.size())});
      r.records += static_cast<long long>(b.size() / vmd_record_length);
      continue;
    }
    auto f = SequentialFile::open_read_only(entry.path());
    if (!f) continue;
    ResultFiles::Sequential file{entry.path(), {}};
    std::vector<std::byte> record;
    while (f->read(record) == ReadStatus::ok) file.records.push_back(record);
    r.records += static_cast<long long>(file.records.size());
    r.sequential.push_back(std::move(file));
  }
  return r;
}

// Writes the run's result records again, each through the record layer as
// the run wrote it, into copies beside the originals: the processor seconds
// that writing the result files costs on its own.
double rewrite_seconds(const ResultFiles& files) {
  const double t = cpu_seconds();
  for (const auto& f : files.sequential) {
    auto out = SequentialFile::open(fs::path(f.name).concat(".again"));
    for (const auto& r : f.records) out.write(r);
    out.close();
  }
  for (const auto& f : files.direct) {
    auto out = DirectFile::open(fs::path(f.name).concat(".again"), vmd_record_length);
    const std::span<const std::byte> all(f.bytes);
    for (std::size_t at = 0; at + vmd_record_length <= all.size(); at += vmd_record_length) {
      out.write(static_cast<std::int64_t>(at / vmd_record_length) + 1, all.subspan(at, vmd_record_length));
    }
    out.close();
  }
  return cpu_seconds() - t;
}

struct Figures {
  std::string model;
  int piles = 0;
  int equations = 0;
  int iterations = 0;
  double per_iteration = 0.0;
};

const char* verdict(bool met) { return met ? "met" : "NOT met"; }

std::optional<Figures> bench_model(const fs::path& model, int choice) {
  ScratchFolder folder;
  const fs::path input = folder.path() / model.filename();
  const std::optional<std::string> text = with_solver_choice(model, choice);
  if (!text) {
    std::printf("%s: no solver choice on its first CONTROL line\n", model.filename().c_str());
    return std::nullopt;
  }
  std::ofstream(input, std::ios::binary) << *text;
  const fs::path report = fs::path(input).replace_extension(".out");

  platform::HeadlessOptions o;
  o.arguments = {"zandor", kStoreOption, "i:" + input.string(), "o:" + report.string()};
  o.unattended = true;
  platform::HeadlessPlatform p(o);
  driver::Services run(p);

  const auto calls_before = system_calls();
  const double t0 = cpu_seconds();
  const driver::EngineRun ran = driver::run_engine(run);
  const int status = ran.status;
  const double whole = cpu_seconds() - t0;
  const auto calls_after = system_calls();
  if (status != 0) {
    std::printf("%s: the run ended with status %d (see the engine's messages)\n", model.filename().c_str(), status);
    return std::nullopt;
  }

  const auto& sys = ran.analysed->model.system;
  const auto& results = ran.analysed->results;
  const int cases = static_cast<int>(results.outcomes.size());
  int iterations = 0, converged = 0;
  SolverWork work;
  for (const auto& c : results.outcomes) {
    iterations += c.iterations;
    converged += c.converged ? 1 : 0;
    const SolverWork w = solver_work(c);
    work.factorisations += w.factorisations;
    work.cg_cycles += w.cg_cycles;
  }
  const double solving = results.solver_counts.seconds;
  const double loop = results.iterating_seconds + results.results_seconds;
  const ResultFiles files = read_results(folder.path());
  const double writing = rewrite_seconds(files);

  Figures f;
  f.model = model.filename().string();
  f.piles = ran.analysed->model.pile.piles;
  f.equations = ran.analysed->model.pile.neq;
  f.iterations = iterations;
  f.per_iteration = iterations > 0 ? results.iterating_seconds / iterations : 0.0;

  std::printf("%s, solver choice %d: %d piles of %d nodes, %d equations, %zu stored terms\n", f.model.c_str(),
              choice, f.piles, ran.analysed->blocks.run.nodes_per_pile, f.equations, sys.base.values().size());
  std::printf("  load cases %d (converged %d), iterations %d, factorisations %d, CG cycles %d\n", cases, converged,
              iterations, work.factorisations, work.cg_cycles);
  std::printf("  processor time: whole run %.3f s, load-case loop %.3f s (%.2f ms a case, %.2f ms an iteration)\n",
              whole, loop, cases > 0 ? 1000.0 * loop / cases : 0.0, 1000.0 * f.per_iteration);
  const auto share = [whole](double s) { return whole > 0.0 ? 100.0 * s / whole : 0.0; };
  std::printf("  shares of the run: solves (factorisations, substitutions) %.1f %%, other iteration work %.1f %%, "
              "results (recovery, report, records) %.1f %%, input, generation and closing %.1f %%\n",
              share(solving), share(results.iterating_seconds - solving), share(results.results_seconds),
              share(whole - loop));
  std::printf("  writing the result records alone (written again through the record layer): %.1f ms, %.1f %% "
              "of the run\n",
              1000.0 * writing, share(writing));
  std::printf("  results: report %.1f MB, result files %.1f MB in %lld records", files.report_bytes / 1.0e6,
              files.bytes / 1.0e6, files.records);
  if (calls_before && calls_after) {
    std::printf(", %lld write and %lld read system calls in the whole run", calls_after->writes - calls_before->writes,
                calls_after->reads - calls_before->reads);
  }
  std::printf("\n");

  for (const Target& t : kTargets) {
    if (f.model == t.model && choice == t.solver_choice) {
      std::printf("  target: whole run at most %.2f s of processor time: %s\n", t.run_seconds,
                  verdict(whole <= t.run_seconds));
    }
  }
  std::printf("  target: results under %.0f %% of the run: %s (recovery, report and records); %s (writing "
              "the records)\n",
              100.0 * kResultsShare, verdict(results.results_seconds < kResultsShare * whole),
              verdict(writing < kResultsShare * whole));
  if (calls_before && calls_after) {
    // A record is a few dozen to a few thousand bytes and a write call takes
    // a 64 kB buffer: one call per record would be hundreds of times more.
    const long long writes = calls_after->writes - calls_before->writes;
    std::printf("  target: no system call per record (%lld writes for %lld records): %s\n", writes, files.records,
                verdict(100 * writes < files.records));
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> models;
  for (int i = 1; i < argc; ++i) models.emplace_back(argv[i]);
  if (models.empty()) {
    models = {fs::path(ZANDOR_BENCH_DIR) / "peer_equivalent.in", fs::path(ZANDOR_BENCH_DIR) / "peer_equivalent_10x10.in",
              fs::path(ZANDOR_BENCH_DIR) / "peer_equivalent_14x14.in"};
  }
  std::vector<Figures> figures[2];
  for (const fs::path& m : models) {
    if (!fs::is_regular_file(m)) {
      std::fprintf(stderr, "no model %s\n", m.c_str());
      return 1;
    }
    for (int choice : {0, 1}) {
      try {
        if (auto f = bench_model(m, choice)) figures[choice].push_back(*f);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", m.c_str(), e.what());
        return 1;
      }
    }
  }
  // How the cost of an iteration grows with the group: no faster than the
  // number of piles times the head block (6 equations a pile), the piles
  // squared.
  for (int choice : {0, 1}) {
    if (figures[choice].size() < 2) continue;
    const Figures& small = figures[choice].front();
    const Figures& large = figures[choice].back();
    std::printf("solver choice %d: ", choice);
    if (small.per_iteration > 0.0 && small.piles > 0) {
      const double grown = large.per_iteration / small.per_iteration;
      const double piles = static_cast<double>(large.piles) / small.piles;
      std::printf("cost of an iteration, %s over %s: x%.2f; piles x%.2f, piles times head block x%.2f\n",
                  large.model.c_str(), small.model.c_str(), grown, piles, piles * piles);
      std::printf("  target: growing no faster than the piles times the head block: %s\n",
                  verdict(grown <= piles * piles));
    }
  }
  return 0;
}
