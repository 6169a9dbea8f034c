/*
 * Writes the group headers and forms the superstructure's element groups in a fixed order: frames,
 * then cap shells, then springs. Each group always gets a plot-file header, even with a count of
 * zero. Frames and caps get a results-file header only when their count is positive, while springs
 * get one whenever the spring group is present. The returned ElementGroups records what was
 * formed.
 */
#include "zandor/analysis/superstructure_elements.h"

#include "zandor/common/structure_records.h"
#include "zandor/fem/element_records.h"

namespace zandor::analysis {

ElementGroups form_element_groups(const std::optional<FrameGroup>& frames,
                                  int cap_count, const std::function<void()>& form_caps,
                                  const std::optional<SpringGroup>& springs,
                                  std::span<const model::NodeEquations> equations, int nload,
                                  SuperstructureFiles files, std::span<int> low, DiagnosticSink& sink) {
  ElementGroups out;

  const int frame_count = frames ? static_cast<int>(frames->members.size()) : 0;
  // Written before the frame check, so a missing frame group still announces zero frames in the
  // plot file.
  write_plot_group_header(files.plot, ElementKind::frame, frame_count);
  if (frames && frame_count > 0) {
    files.results.write(fem::build_group_header({ElementKind::frame, frame_count, frames->layout.sets}));
    out.frames = fem::form_frame_elements(frames->nodes, frames->members, frames->sets, frames->layout,
                                          frames->loads, frames->connector_released, frames->material_option,
                                          nload, {files.stf, files.stb, files.results, files.plot}, low, sink);
  }

  write_plot_group_header(files.plot, ElementKind::cap_shell, cap_count);
  if (cap_count > 0) {
    files.results.write(fem::build_group_header({ElementKind::cap_shell, cap_count, 1}));
    // The cap elements are formed by the caller's callback; with an empty callback the count is
    // still recorded.
    if (form_caps) form_caps();
    out.cap_elements = cap_count;
  }

  // The springs were read before their headers are written, so the headers
  // announce the springs the list really held, even when it ended early.
  const int spring_count = springs ? static_cast<int>(springs->springs.size()) : 0;
  // Unlike the other groups, the results header comes before the plot header here, and it is
  // written even for an empty spring list.
  if (springs) {
    files.results.write(
        fem::build_group_header({ElementKind::spring, spring_count, springs->second_value}));
  }
  write_plot_group_header(files.plot, ElementKind::spring, spring_count);
  if (springs) {
    // Only the spring group adds to element_types in this function.
    ++out.element_types;
    fem::form_bridge_springs(springs->springs, equations, nload, {files.stf, files.results, files.plot}, low);
    out.springs = spring_count;
  }
  return out;
}

}  // namespace zandor::analysis
