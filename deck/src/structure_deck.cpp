#include "zandor/deck/structure_deck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <span>
#include <utility>

#include "card_keys.h"
#include "zandor/deck/section_group_reader.h"

namespace zandor::deck {

namespace {

using detail::card_values;
using detail::int_key;
using detail::ints_key;
using detail::next_card;
using detail::real_key;
using detail::reals_key;
using detail::words_key;

// The most layers a retaining wall may have; a count beyond it stops the run
// before any layer line is read.
constexpr int max_wall_layers = 60;

StructureKind find_structure_header(FreeFormatReader& reader) {
  constexpr std::array<std::pair<const char*, StructureKind>, 4> headers{{{"STRUCT", StructureKind::pier},
                                                                         {"RETAIN", StructureKind::retaining_wall},
                                                                         {"SOUND", StructureKind::sound_wall},
                                                                         {"MAST", StructureKind::high_mast}}};
  for (const auto& [key, kind] : headers) {
    if (reader.find_section(key)) return kind;
  }
  return StructureKind::none;
}

// The keys in the order the engine reads them: the line's own, then the
// bent's.
StructureLine read_structure_line(FreeFormatReader& reader, HoldingEcho& echo) {
  StructureLine line;
  line.card = next_card(reader, echo);
  line.n = int_key(reader, echo, 'N');
  line.j = int_key(reader, echo, 'J');
  line.c = int_key(reader, echo, 'C');
  line.b = ints_key(reader, echo, 'B', 2);
  line.w = real_key(reader, echo, 'W');
  line.s = real_key(reader, echo, 'S');
  line.t = ints_key(reader, echo, 'T', 2);
  line.p = reals_key(reader, echo, 'P', 3);
  // The V= list is read only when P= gives no pads; its length is the count
  // it starts with (within what a card can hold).
  const double pads = line.p.value && !line.p.value->empty() ? (*line.p.value)[0] : 0.0;
  if (std::lround(pads) <= 0) {
    line.v_count = int_key(reader, echo, 'V');
    const int n = line.v_count.value_or(0);
    if (n > 0) line.v = reals_key(reader, echo, 'V', std::min<std::size_t>(static_cast<std::size_t>(n) + 2, card_values));
  }
  line.o = real_key(reader, echo, 'O');
  line.h = real_key(reader, echo, 'H');
  line.a = ints_key(reader, echo, 'A', 2);
  return line;
}

MemberPropertyLine read_property_line(FreeFormatReader& reader, HoldingEcho& echo) {
  MemberPropertyLine p;
  p.card = next_card(reader, echo);
  p.a = real_key(reader, echo, 'A');
  p.j = real_key(reader, echo, 'J');
  p.i = reals_key(reader, echo, 'I', 2);
  p.e = real_key(reader, echo, 'E');
  p.g = real_key(reader, echo, 'G');
  p.w = real_key(reader, echo, 'W');
  p.k = int_key(reader, echo, 'K');
  return p;
}

CaseValuesLine read_case_values_line(FreeFormatReader& reader, HoldingEcho& echo, char key) {
  CaseValuesLine line;
  line.card = next_card(reader, echo);
  line.values = reals_key(reader, echo, key, card_values);
  return line;
}

RetainingWallLines read_wall_lines(FreeFormatReader& reader, HoldingEcho& echo) {
  RetainingWallLines wall;
  wall.control.card = next_card(reader, echo);
  wall.control.o = int_key(reader, echo, 'O');
  wall.control.s = int_key(reader, echo, 'S');
  wall.control.l = int_key(reader, echo, 'L');
  wall.geometry.card = next_card(reader, echo);
  wall.geometry.a = real_key(reader, echo, 'A');
  wall.geometry.s = real_key(reader, echo, 'S');
  wall.geometry.h = real_key(reader, echo, 'H');
  wall.geometry.g = real_key(reader, echo, 'G');
  wall.geometry.q = reals_key(reader, echo, 'Q', 3);
  // A count out of range stops the run before the layers: none is read, but
  // the lines after them are the file's all the same.
  const int layers = wall.control.l.value_or(1);
  for (int k = 0; k < (layers < 1 || layers > max_wall_layers ? 0 : layers); ++k) {
    WallLayerLine& layer = wall.layers.emplace_back();
    layer.card = next_card(reader, echo);
    layer.t = real_key(reader, echo, 'T');
    layer.s = int_key(reader, echo, 'S');
    layer.p = reals_key(reader, echo, 'P', 3);
    layer.g = reals_key(reader, echo, 'G', 2);
  }
  // The factor line stands after the layers whatever the number of load
  // cases, as a sound wall's pressures do and as Zandor_gen writes it: a run
  // without cases that skipped it would take it for the first extra member.
  wall.factors = read_case_values_line(reader, echo, 'L');
  return wall;
}

// Lines up to and with the one whose first value is 0 (or the blank card
// past the end of the file): `read` reads the current card's keys into its
// line and says whether it ends the list.
template <class Line, class ReadKeys>
std::vector<Line> read_lines_to_zero(FreeFormatReader& reader, HoldingEcho& echo, ReadKeys read) {
  std::vector<Line> lines;
  while (true) {
    Line& line = lines.emplace_back();
    line.card = next_card(reader, echo);
    if (read(line) || reader.card_past_end()) return lines;
  }
}

int first(const Key<std::vector<int>>& key) { return key.value ? key.value->front() : 0; }

std::vector<RemoveLine> read_remove(FreeFormatReader& reader, HoldingEcho& echo) {
  return read_lines_to_zero<RemoveLine>(reader, echo, [&](RemoveLine& line) {
    line.cell = ints_key(reader, echo, ' ', 2);
    return first(line.cell) == 0;
  });
}

std::vector<BoundaryLine> read_boundary(FreeFormatReader& reader, HoldingEcho& echo) {
  return read_lines_to_zero<BoundaryLine>(reader, echo, [&](BoundaryLine& line) {
    line.range = ints_key(reader, echo, ' ', 3);
    if (first(line.range) == 0) return true;
    line.f = words_key(reader, echo, 'F', 6, 1);
    return false;
  });
}

CapSection read_cap(FreeFormatReader& reader, HoldingEcho& echo) {
  CapSection cap;
  cap.card = next_card(reader, echo);
  cap.r = real_key(reader, echo, 'R');
  cap.e = real_key(reader, echo, 'E');
  cap.u = real_key(reader, echo, 'U');
  cap.g = real_key(reader, echo, 'G');
  cap.m = real_key(reader, echo, 'M');
  cap.t = real_key(reader, echo, 'T');
  cap.w = real_key(reader, echo, 'W');
  cap.cells = read_lines_to_zero<CapCellLine>(reader, echo, [&](CapCellLine& line) {
    line.cell = ints_key(reader, echo, ' ', 2);
    if (first(line.cell) == 0) return true;
    line.t = real_key(reader, echo, 'T');
    return false;
  });
  return cap;
}

SpringSection read_springs(FreeFormatReader& reader, HoldingEcho& echo) {
  SpringSection spring;
  spring.card = next_card(reader, echo);
  spring.counts = ints_key(reader, echo, ' ', 3);
  const int count = first(spring.counts);
  bool counted_all = true;
  if (count > 0) {
    int read = 0;
    spring.springs = read_lines_to_zero<SpringLine>(reader, echo, [&](SpringLine& line) {
      line.head = ints_key(reader, echo, ' ', 3);
      if (first(line.head) == 0) {
        counted_all = false;
        return true;
      }
      line.a = real_key(reader, echo, 'A');
      if (line.a.value_or(0.0) == 0.0) line.s = reals_key(reader, echo, 'S', 6);
      return ++read >= count;
    });
    counted_all = counted_all && !reader.card_past_end();
  }
  if (counted_all) {
    // Looked at past what the run reads: its messages are nobody's.
    reader.read_card();
    if (!reader.card_past_end()) {
      int after = 0;
      reader.read_ints(' ', std::span<int>(&after, 1));
      spring.first_after_count = after;
    }
    echo.take();
  }
  return spring;
}

std::vector<LoadLine> read_loads(FreeFormatReader& reader, HoldingEcho& echo) {
  return read_lines_to_zero<LoadLine>(reader, echo, [&](LoadLine& line) {
    int first_node = 0;
    reader.read_ints(' ', std::span<int>(&first_node, 1));
    line.first_node_held = echo.take();
    line.nodes = ints_key(reader, echo, ' ', 3);
    // A foundation-stiffness run takes F= of the first line whatever it
    // starts with.
    line.f = reals_key(reader, echo, 'F', 6);
    if (first(line.nodes) == 0) return true;
    line.l = ints_key(reader, echo, 'L', 3);
    line.c = ints_key(reader, echo, 'C', 40);
    line.t = words_key(reader, echo, 'T', 1, 3);
    return false;
  });
}

template <class T>
std::optional<T> section(FreeFormatReader& reader, HoldingEcho& echo, const char* key, T (*read)(FreeFormatReader&, HoldingEcho&)) {
  if (!reader.find_section(key)) return std::nullopt;
  echo.take();
  return read(reader, echo);
}

}  // namespace

std::array<double, 6> spring_line_stiffnesses(const SpringLine& line) {
  std::array<double, 6> k{};
  const double all = line.a.value_or(0.0);
  if (all != 0.0) {
    k.fill(all);
  } else if (line.s.value) {
    std::copy_n(line.s.value->begin(), std::min(line.s.value->size(), k.size()), k.begin());
  }
  return k;
}

int property_group_count(StructureKind kind, int column_taper, int cantilever_taper, int extra_sets) {
  const int base = kind == StructureKind::high_mast ? 3
                   : kind == StructureKind::retaining_wall || kind == StructureKind::sound_wall ? 2
                                                                                                : 4;
  // In 64 bits, held at the largest int: a count typed far past any
  // structure asks for more groups than the file holds, not for none.
  long long groups = 0LL + base + extra_sets - 1 + (column_taper > 0 ? 1 : 0);
  if (cantilever_taper > 0) {
    if (kind == StructureKind::pier) groups += 2;
    if (kind == StructureKind::high_mast) groups += 1;
  }
  return static_cast<int>(std::min<long long>(groups, std::numeric_limits<int>::max()));
}

StructureCounts structure_counts(const StructureLine& line) {
  StructureCounts c;
  c.columns = line.n.value_or(0);
  c.material_option = line.j.value_or(1);
  const std::vector<int> t = line.t.value_or({0, 0});
  c.column_taper = t[0] == 1 ? 2 : t[0];
  c.cantilever_taper = line.w.value_or(0.0) <= 0.0 ? 0 : (t[1] == 1 ? 2 : t[1]);
  const std::vector<int> a = line.a.value_or({0, 0});
  c.extra_members = a[0];
  c.extra_sets = a[1];
  return c;
}

StructureDeck read_structure_deck(FreeFormatReader& reader, HoldingEcho& echo, const DeckSettings& settings) {
  StructureDeck deck;
  echo.take();
  if (!settings.stiffness_run) {
    deck.kind = find_structure_header(reader);
    if (deck.kind != StructureKind::none) {
      echo.take();
      deck.line = read_structure_line(reader, echo);
      const StructureCounts c = structure_counts(*deck.line);
      // A wall, a sound wall and a mast stand on one stem whatever N= says; a
      // pier of no columns has no frame and no lines of one.
      const bool frame = deck.kind != StructureKind::pier || c.columns > 0;
      if (frame) {
        const int groups = property_group_count(deck.kind, c.column_taper, c.cantilever_taper, c.extra_sets);
        SectionGroupCarry sections{.ksi_per_stress_unit = settings.ksi_per_stress_unit};
        for (int k = 0; k < groups && !reader.card_past_end(); ++k) {
          // An option outside 1 to 3 names no form of the groups: it stops
          // a run that builds the structure (Retrieve refuses it there), and
          // is read as the lines of option 1, the form Save writes where the
          // run analyses the piles alone and reads none of them.
          if (c.material_option <= 1 || c.material_option > 3) {
            deck.properties.push_back(read_property_line(reader, echo));
          } else {
            deck.sections.push_back(read_section_group(reader, echo, sections));
          }
        }
        if (deck.kind == StructureKind::sound_wall) {
          deck.wall_loads = read_case_values_line(reader, echo, 'L');
        } else if (deck.kind == StructureKind::high_mast) {
          deck.pole_loads = read_case_values_line(reader, echo, 'C');
          deck.arm_loads = read_case_values_line(reader, echo, 'A');
        } else if (deck.kind == StructureKind::retaining_wall) {
          deck.wall = read_wall_lines(reader, echo);
        }
        for (int k = 0; k < c.extra_members && !reader.card_past_end(); ++k) {
          ExtraMemberLine& m = deck.extra_members.emplace_back();
          m.card = next_card(reader, echo);
          m.nodes = ints_key(reader, echo, ' ', 2);
          m.m = int_key(reader, echo, 'M');
        }
        deck.closing_comments = detail::closing_comments(reader, echo);
      }
    }
  }
  deck.remove = section(reader, echo, "REMOVE", read_remove);
  deck.boundary = read_boundary_deck(reader, echo);
  deck.cap = section(reader, echo, "CAP   ", read_cap);
  deck.spring = section(reader, echo, "SPRING", read_springs);
  deck.load = section(reader, echo, "LOAD", read_loads);
  echo.take();
  return deck;
}

std::optional<std::vector<BoundaryLine>> read_boundary_deck(FreeFormatReader& reader, HoldingEcho& echo) {
  return section(reader, echo, "BOUNDA", read_boundary);
}

std::string boundary_card(const BoundaryLine& line) {
  const std::vector<int> range = line.range.value.value_or(std::vector<int>{});
  if (range.empty() || range.front() == 0) return " 0";
  std::string text;
  for (const int v : range) text += ' ' + std::to_string(v);
  if (line.f.value) {
    // Words are one character each and only the last ones can be empty (a
    // word is cut off only where the card or the key's values end).
    text += " F=";
    for (const std::string& w : *line.f.value) {
      if (w.empty()) break;
      text += ' ' + w;
    }
  }
  return text;
}

}  // namespace zandor::deck
