#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>

#include "card_writer.h"
#include "deck_text.h"
#include "zandor/deck/structure_deck.h"

#include "zandor/deck/section_group_reader.h"

namespace zandor::deck {

namespace {

using detail::CardWriter;

const char* header(StructureKind kind) {
  switch (kind) {
    case StructureKind::pier: return "STRUCT";
    case StructureKind::retaining_wall: return "RETAIN";
    case StructureKind::sound_wall: return "SOUND";
    case StructureKind::high_mast: return "MAST";
    case StructureKind::none: break;
  }
  return nullptr;
}

void write_line(std::ostream& out, const StructureLine& s) {
  CardWriter w(out);
  w.key('N', s.n).key('J', s.j).key('C', s.c).key('B', s.b).key('W', s.w).key('S', s.s).key('T', s.t);
  w.key('O', s.o).key('H', s.h).key('A', s.a);
  if (!s.v.value) w.key('V', s.v_count);
  const std::size_t v_read = static_cast<std::size_t>(std::max(s.v_count.value_or(0), 0)) + 2;
  w.lists({{'P', &s.p, 3}, {'V', &s.v, v_read}});
}

void write_case_values(std::ostream& out, const std::optional<CaseValuesLine>& line, char key) {
  if (line) CardWriter(out).key(key, line->values);
}

void write_wall(std::ostream& out, const RetainingWallLines& wall) {
  CardWriter(out).key('O', wall.control.o).key('S', wall.control.s).key('L', wall.control.l);
  const WallGeometryLine& g = wall.geometry;
  CardWriter(out).key('A', g.a).key('S', g.s).key('H', g.h).key('G', g.g).key('Q', g.q);
  for (const WallLayerLine& l : wall.layers) {
    CardWriter(out).key('T', l.t).key('S', l.s).lists({{'P', &l.p, 3}, {'G', &l.g, 2}});
  }
  write_case_values(out, wall.factors, 'L');
}

// The lines of a list ended by a first value of 0; the blank card past the
// end of the file is not written (the file's end stands for it).
template <class Line, class Write>
void write_list(std::ostream& out, const char* key, const std::optional<std::vector<Line>>& lines, Write write) {
  if (!lines) return;
  out << key << '\n';
  for (const Line& line : *lines) {
    if (line.card.at_end) break;
    CardWriter w(out);
    write(w, line);
  }
}

const std::vector<int>& values(const Key<std::vector<int>>& key) {
  static const std::vector<int> none{0};
  return key.value ? *key.value : none;
}

}  // namespace

void write_structure_deck(const StructureDeck& deck, std::ostream& out) {
  if (const char* h = header(deck.kind); h && deck.line) {
    out << h << '\n';
    write_line(out, *deck.line);
    for (const MemberPropertyLine& p : deck.properties) write_member_property_line(p, out);
    for (const SectionGroup& g : deck.sections) write_section_group(g, out);
    write_case_values(out, deck.wall_loads, 'L');
    write_case_values(out, deck.pole_loads, 'C');
    write_case_values(out, deck.arm_loads, 'A');
    if (deck.wall) write_wall(out, *deck.wall);
    for (const ExtraMemberLine& m : deck.extra_members) {
      CardWriter(out).positional(values(m.nodes)).key('M', m.m);
    }
    for (const std::string& c : deck.closing_comments) out << c << '\n';
  }
  write_list(out, "REMOVE", deck.remove, [](CardWriter& w, const RemoveLine& l) { w.positional(values(l.cell)); });
  write_list(out, "BOUNDA", deck.boundary,
             [](CardWriter& w, const BoundaryLine& l) { w.positional(values(l.range)).key('F', l.f); });
  if (deck.cap) {
    out << "CAP\n";
    const CapSection& c = *deck.cap;
    CardWriter(out).key('R', c.r).key('E', c.e).key('U', c.u).key('G', c.g).key('M', c.m).key('T', c.t).key('W', c.w);
    for (const CapCellLine& l : c.cells) {
      if (!l.card.at_end) CardWriter(out).positional(values(l.cell)).key('T', l.t);
    }
  }
  if (deck.spring) {
    out << "SPRING\n";
    CardWriter(out).positional(values(deck.spring->counts));
    for (const SpringLine& l : deck.spring->springs) {
      if (!l.card.at_end) CardWriter(out).positional(values(l.head)).key('A', l.a).key('S', l.s);
    }
    if (deck.spring->first_after_count != 0) CardWriter(out).positional(std::vector<int>{deck.spring->first_after_count});
  }
  write_list(out, "LOAD", deck.load, [](CardWriter& w, const LoadLine& l) {
    w.positional(values(l.nodes)).key('T', l.t).key('L', l.l).key('C', l.c).key('F', l.f);  // F= last: it may be short
  });
}

}  // namespace zandor::deck
