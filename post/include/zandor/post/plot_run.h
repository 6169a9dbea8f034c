#pragma once
// The post-processor's start-up reading: the whole run in memory, or a
// refusal with its message. Nothing is created or changed in the results'
// folder: every file is opened for reading only, and a missing side file
// only leaves its data out.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zandor/common/load_case_records.h"
#include "zandor/common/record_file.h"
#include "zandor/platform/platform.h"
#include "zandor/post/plot_files.h"
#include "zandor/post/plot_work_array.h"
#include "zandor/post/result_caches.h"

namespace zandor::post {

struct PlotRun {
  PostFileNames names;
  PostResultHeader header;
  PlotWorkArray work;
  std::vector<int> plf_section_list;
  int model_node_count = 0;  // NNODE
  int node_count = 0;        // NN
  int element_count = 0;     // rows of elements
  std::int64_t equation_count = 0;
  int load_case_count = 0;
  ElementCounts kind_counts;
  bool cap_present = false;
  std::vector<int> section_kinds;  // of the load-contour sections
  int cap_elements = 0;            // ncap, of kind cap_shell
  bool no_axial_data = true;
  bool no_moment_data = true;
  bool no_stress_data = true;
  bool no_interaction_data = true;
  std::optional<CaseCache> axial;     // AXD
  std::optional<CaseCache> moments;   // MOD
  std::optional<CaseCache> stresses;  // STD
  // The member forces (VMD), kept open for the diagrams; absent when the file
  // is missing or too short for the run's cases.
  std::optional<DirectFile> member_forces;
  // Things the user is told once the picture is up (a case that did not read).
  std::vector<std::string> notices;
};

// Why the run cannot be shown: console lines, and the box that says so.
struct StartupRefusal {
  std::vector<std::string> console_lines;
  std::string box_text;
  std::string box_title;
  std::string detail;  // what was wrong, for the developer's eye
  int exit_status = 1;
};

using StartupResult = std::variant<PlotRun, StartupRefusal>;

// Start-up steps after the plot file is chosen: the closing file (its mark
// and its case count, which caps the cases before any cache is built), the
// plot file's head, the pile file's head, the axial and moment caches, the
// member-force file, the nodes, the element rows (pile elements after the
// groups), the displacements of every case from the plot and pile files, the
// stress cache and the load-contour data.
StartupResult read_plot_run(const PostFileNames& names);

// The member forces of item k (from 1: pile elements, then frame members) of
// a load case (from 1); nothing when the file or the record is absent.
std::optional<VmdRecord> read_member_forces(PlotRun& run, int load_case, int item);

// Writes a refusal's lines to the console and shows its box.
void show_refusal(platform::Platform& p, const StartupRefusal& refusal, platform::WindowHandle owner = {});

// Chooses the plot file and reads the run: nothing when the user gave up at
// the dialog or the run was refused (then told to the user); the exit status
// the program ends with comes back in `exit_status`.
std::optional<PlotRun> start_plot_run(platform::Platform& p, int& exit_status, platform::WindowHandle owner = {});

}  // namespace zandor::post
