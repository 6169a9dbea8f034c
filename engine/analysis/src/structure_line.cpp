#include "zandor/analysis/structure_line.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <numeric>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/input_reader.h"
#include "zandor/common/report.h"

namespace zandor::analysis {

namespace {

using model::StructureType;

// Elements a span or cantilever of length `length` takes under pads at the
// mean spacing `pad`: at least 4, and 3 per pad spacing.
int pad_subdivision(int given, double length, double pad) {
  const int per_pad = pad <= 0.0 ? 1 : static_cast<int>(std::lround(3.0 * length / pad));
  return std::max({given, 4, per_pad});
}

}  // namespace

StructureType find_structure_header(FreeFormatReader& reader) {
  struct Header {
    const char* key;
    StructureType kind;
  };
  constexpr std::array<Header, 4> headers{{{"STRUCT", StructureType::pier},
                                           {"RETAIN", StructureType::retaining_wall},
                                           {"SOUND", StructureType::sound_wall},
                                           {"MAST", StructureType::high_mast}}};
  for (const auto& h : headers) {
    if (reader.find_section(h.key)) {
      reader.read_card();
      return h.kind;
    }
  }
  return StructureType::none;
}

StructureLine read_structure_line(FreeFormatReader& reader, model::UnitsOption units, model::StructureControl& s,
                                  DiagnosticSink& sink, std::int64_t free_words) {
  const double length = units == model::UnitsOption::english_mixed ? 12.0 : 1.0;
  StructureLine line;
  s.columns = reader.read_int('N', s.columns);
  line.material_option = reader.read_int('J', 1);
  if (line.material_option < 1 || line.material_option > 3) {
    sink.stop(format_lines("(/,' *** ERROR - PIER MATERIAL OPTION J=',I6,' MUST BE 1, 2 OR 3',/)",
                           {line.material_option}));
  }
  s.column_nodes = reader.read_int('C', s.column_nodes);
  std::array<int, 2> b{0, 0};
  reader.read_ints('B', b);
  s.span_nodes = b[0];
  s.cantilever_nodes = b[1];
  s.cantilever_length = reader.read_real('W', 0.0) * length;
  const double spacing = reader.read_real('S', 0.0) * length;
  std::array<int, 2> t{0, 0};
  reader.read_ints('T', t);
  for (int& v : t) {
    if (v == 1) v = 2;
  }
  s.column_taper = t[0];
  s.cantilever_taper = s.cantilever_length <= 0.0 ? 0 : t[1];
  if (s.column_taper > 0) s.column_nodes = s.column_taper - 1;
  if (s.cantilever_length > 0.0 && s.cantilever_taper > 0) s.cantilever_nodes = s.cantilever_taper - 1;

  // Counts that size the bent's node lists: a negative one has no meaning,
  // and their products are checked against the store by the caller.
  // (a negative B= is meaningful: columns without a cap beam).
  for (const auto& [key, v] : {std::pair{'N', s.columns}, std::pair{'C', s.column_nodes}}) {
    if (v < 0) {
      sink.stop(format_lines("(/,' *** ERROR - STRUCTURE COUNT ',A1,'=',I10,' MUST NOT BE NEGATIVE',/)",
                             {std::string(1, key), v}));
    }
  }
  std::array<double, 3> p{0.0, 0.0, 0.0};
  reader.read_reals('P', p);
  // Every pad takes a word for its spacing.
  const auto check_pads = [&sink, free_words](double count) {
    if (!(std::abs(count) < static_cast<double>(std::min<std::int64_t>(free_words, INT_MAX - 2)))) {
      sink.stop(format_lines("(/,' *** ERROR - NUMBER OF BEARING PADS',E12.4,' IS MORE THAN THE STORE CAN HOLD',/)",
                             {count}));
    }
  };
  check_pads(p[0]);
  int pads = static_cast<int>(std::lround(p[0]));
  double pad_spacing = p[1] * length;
  s.bearing_spacings.clear();
  if (pads > 0) {
    s.bearing_offset = p[2] * length;
    s.bearing_spacings.assign(static_cast<std::size_t>(pads - 1), pad_spacing);
  } else {
    std::array<int, 1> n{0};
    reader.read_ints('V', n);
    check_pads(n[0]);
    pads = n[0];
    if (pads > 0) {
      std::vector<double> v(static_cast<std::size_t>(pads + 2), 0.0);
      reader.read_reals('V', v);
      s.bearing_offset = v[1] * length;
      for (int k = 0; k + 1 < pads; ++k) s.bearing_spacings.push_back(v[static_cast<std::size_t>(k + 2)] * length);
      pad_spacing = s.bearing_spacings.empty()
                        ? 0.0
                        : std::accumulate(s.bearing_spacings.begin(), s.bearing_spacings.end(), 0.0) /
                              static_cast<double>(s.bearing_spacings.size());
    }
  }
  s.bearings = std::max(pads, 0);
  if (s.bearings > 0) s.span_nodes = pad_subdivision(s.span_nodes, spacing, pad_spacing);
  if (s.cantilever_length > 0.0) {
    if (s.bearings >= 2) s.cantilever_nodes = pad_subdivision(s.cantilever_nodes, s.cantilever_length, pad_spacing);
    if (s.cantilever_taper > 0) s.cantilever_taper = s.cantilever_nodes + 1;
  }
  return line;
}

std::int64_t structure_joint_count(const model::StructureControl& s, int npx, int npy, bool stiffness_run) {
  // In 64 bits: the counts come straight from the input, and their products
  // are refused by the caller's storage check rather than wrapped.
  const std::int64_t grid = (2 * std::int64_t{npx} - 1) * (2 * std::int64_t{npy} - 1);
  if (stiffness_run) return grid + 1;
  if (s.kind == StructureType::none || s.columns <= 0) return grid;
  const std::int64_t n = s.columns;
  std::int64_t joints = (std::int64_t{s.column_nodes} + 2) * n + (n - 1) * std::max(s.span_nodes, 0) + grid;
  // Cantilevers hang from a cap beam only.
  if (s.cantilever_length > 0.0 && s.span_nodes >= 0) {
    if (s.kind == StructureType::pier) joints += 2 * std::int64_t{s.cantilever_nodes} + 2;
    if (s.kind == StructureType::high_mast) joints += std::int64_t{s.cantilever_nodes} + 1;
  }
  return joints;
}

void print_structure_counts(Report& report, int joints, int element_types, int nload) {
  report.block(format_lines("(/,/,' NUMBER OF JOINTS                   =',I4,/,"
                            "' NUMBER OF DIFFERENT ELEMENT TYPES  =',I4,/,"
                            "' NUMBER OF LOAD CONDITIONS          =',I4)",
                            {joints, element_types, nload}));
}

}  // namespace zandor::analysis
