#pragma once
// The element groups of the superstructure on the element files and the plot
// file: the model header, then frames (type 3), cap shells (type 4) and
// bearing springs (type 8), each group announced by its header with the
// number of elements actually written.
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "zandor/common/diagnostics.h"
#include "zandor/common/record_file.h"
#include "zandor/fem/bridge_springs.h"
#include "zandor/fem/frame_elements.h"

namespace zandor::analysis {

struct SuperstructureFiles {
  SequentialFile& stf;
  SequentialFile& stb;
  SequentialFile& results;  // FOR
  SequentialFile& plot;     // PLF
};

// The frame group: everything form_frame_elements takes.
struct FrameGroup {
  fem::FrameNodes nodes;
  std::span<const model::FrameMember> members;
  std::span<const model::PropertySet> sets;
  model::PropertyLayout layout;
  fem::MemberLoadData loads;
  bool connector_released = false;
  int material_option = 1;
};

// The spring group: the springs read (a SPRING list may end early), in the
// analysis units, and the header's second value, carried on the FOR header.
struct SpringGroup {
  std::span<const fem::BridgeSpring> springs;
  int second_value = 0;
};

struct ElementGroups {
  fem::FrameFormResult frames;
  int cap_elements = 0;
  int springs = 0;
  int element_types = 3;  // 4 with springs
  int elements() const { return frames.formed + cap_elements + springs; }
};

// Writes the three groups (the plot file's model header and the structure's
// node records are written before them). `frames` empty:
// only the plot header (3, 0). `form_caps` forms `cap_count` cap elements
// (their records on STF, FOR and PLF) after the group headers. `springs`
// empty (no SPRING section, or a foundation-stiffness run): only the plot
// header (8, 0).
ElementGroups form_element_groups(const std::optional<FrameGroup>& frames,
                                  int cap_count, const std::function<void()>& form_caps,
                                  const std::optional<SpringGroup>& springs,
                                  std::span<const model::NodeEquations> equations, int nload,
                                  SuperstructureFiles files, std::span<int> low, DiagnosticSink& sink);

}  // namespace zandor::analysis
