#pragma once
// Report tables of the superstructure's frame members and bearing springs.
#include <functional>
#include <span>

#include "zandor/fem/bridge_springs.h"
#include "zandor/model/member_properties.h"
#include "zandor/model/run_blocks.h"

namespace zandor {
class Report;
}

namespace zandor::report {

// The linear-structure warning of material options 1 and 3.
void print_linear_pier_warning(Report& report);

// " *** THREE DIMENSIONAL FRAME ELEMENTS ***" and the member connectivity
// table: number, nodes I and J, 0, property set.
struct ConnectivityRow {
  int number = 0;
  int node_i = 0;
  int node_j = 0;
  int set = 0;
};
void print_member_connectivity(Report& report, std::span<const ConnectivityRow> rows);

// The property sets of material option 1 (and set 1 for every option) with
// their headings: connectors, columns (tapered), cap beams, centre beam,
// cantilevers (tapered), extra members.
// With sections (material option 2 or 3) `describe` prints the cross
// section of a set after its heading: option 3 keeps the values block of
// sets 2 and up, option 2 shows the description alone.
void print_member_properties(Report& report, std::span<const model::PropertySet> sets,
                             const model::PropertyLayout& layout, int t1, int t2, model::UnitsOption units,
                             int material_option = 1, const std::function<void(int set)>& describe = {});

// The springs as given, under "SPRING STIFFNESS - Must be Positive".
void print_spring_input(Report& report, std::span<const fem::BridgeSpring> springs);

// " SPRING MEMBER FORCES" of load case k (1-based) in force and moment units.
void print_spring_forces(Report& report, std::span<const fem::SpringForceRow> rows, int load_case,
                         model::UnitsOption units);

}  // namespace zandor::report
