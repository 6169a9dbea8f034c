/*
 * Writes the structure part of a deck. It writes the structure head and its line, the member
 * properties, the section groups and the tail, then the CAP, REMOVE, BOUNDA, SPRINGS and LOAD
 * sections, each only when its record is present. Each section opens with its header word. Each
 * card is built in a LayoutCard and written against the record of the card it was read from. Lists
 * stop at a card read past the file's end, because the end of the written file stands for that
 * card.
 */
#include <algorithm>
#include <ostream>
#include <string>

#include "layout_card.h"
#include "zandor/deck/section_group_reader.h"
#include "zandor/deck/structure_deck.h"

namespace zandor::deck {

namespace {

using detail::LayoutCard;

// Gives no header for StructureKind::none, so write_structure_head and write_structure_deck skip
// the structure head, its line, and the properties, groups and tail.
const char* header(StructureKind kind) {
  switch (kind) {
    case StructureKind::pier: return "STRUCTURE";
    case StructureKind::retaining_wall: return "RETAIN";
    case StructureKind::sound_wall: return "SOUND";
    case StructureKind::high_mast: return "MAST";
    case StructureKind::none: break;
  }
  return nullptr;
}

void write_line(std::ostream& out, StructureKind kind, const StructureLine& s) {
  LayoutCard c;
  // The pads' count leads their lists, written as the integer it is;
  // Zandor_gen ends the V= list with a comma.
  const auto pads = [&] { c.reals("' P='", "G12.5", "','", s.p, 3, "I3"); };
  // When V= values are given, the list holds v_count plus two entries, with a missing or negative
  // count taken as zero (v_count 3 gives 5 entries); without values, only the count is written
  // after V=.
  const auto spaced_pads = [&] {
    if (s.v.given())
      c.reals("' V='", "G12.5", "','", s.v, static_cast<std::size_t>(std::max(s.v_count.value_or(0), 0)) + 2, "I3",
              "','");
    else
      c.key("' V='", "I3", s.v_count);
  };
  switch (kind) {
    case StructureKind::pier:
    case StructureKind::none:
      c.key("' N='", "I6", s.n).key("' S='", "F12.6", s.s).key("' H='", "G12.5", s.h).key("' O='", "G12.5", s.o);
      c.key("' C='", "I6", s.c).ints("' B='", "I6", "','", s.b, 2).key("' W='", "G12.5", s.w);
      c.ints("' A='", "I6", "','", s.a, 2);
      pads();
      c.key("' J='", "I3", s.j).ints("' T='", "I3", "','", s.t, 2);
      spaced_pads();
      break;
    case StructureKind::high_mast:
      c.key("' N='", "I6", s.n).key("' H='", "G12.5", s.h).key("' C='", "I6", s.c).ints("' B='", "I6", "','", s.b, 2);
      c.key("' W='", "G12.5", s.w).ints("' A='", "I6", "','", s.a, 2).key("' J='", "I3", s.j);
      c.ints("' T='", "I3", "','", s.t, 2);
      // Keys a mast's line does not have, as a hand-written file may give them.
      c.key("' S='", "G12.5", s.s).key("' O='", "G12.5", s.o);
      pads();
      spaced_pads();
      break;
    case StructureKind::retaining_wall:
    case StructureKind::sound_wall:
      c.key("' H='", "G12.5", s.h).ints("' A='", "I6", "','", s.a, 2).key("' S='", "G12.5", s.s);
      // A wall's T= takes one integer, where the pier and mast lines take two.
      c.key("' J='", "I3", s.j).ints("' T='", "I3", "','", s.t, 1).key("' C='", "I3", s.c);
      // Keys a wall's line does not have, as a hand-written file may give them.
      c.key("' N='", "I6", s.n).ints("' B='", "I6", "','", s.b, 2).key("' W='", "G12.5", s.w);
      c.key("' O='", "G12.5", s.o);
      pads();
      spaced_pads();
      break;
  }
  c.write(out, s.card);
}

void write_case_values(std::ostream& out, const std::optional<CaseValuesLine>& line, std::string_view head) {
  // An absent line writes nothing; otherwise the values go as a G12.5 list, each one followed by a
  // comma.
  if (line) LayoutCard().reals(head, "G12.5,','", "", line->values, 0).write(out, line->card);
}

// A retaining wall's lines in reading order: the control card, the geometry card, one card per
// layer, then the factors under L=.
void write_wall(std::ostream& out, const RetainingWallLines& wall) {
  const WallControlLine& k = wall.control;
  LayoutCard().key("'O='", "I6", k.o).key("' S='", "I6", k.s).key("' L='", "I6", k.l).write(out, k.card);
  const WallGeometryLine& g = wall.geometry;
  LayoutCard()
      .key("'A='", "G15.7", g.a)
      .key("' S='", "G15.7", g.s)
      .key("' H='", "G15.7", g.h)
      .key("' G='", "G15.7", g.g)
      .reals("' Q='", "G15.7", "','", g.q, 3)
      .write(out, g.card);
  for (const WallLayerLine& l : wall.layers) {
    LayoutCard()
        .key("'T='", "G15.7", l.t)
        .key("' S='", "I6", l.s)
        .reals("' P='", "G15.7", "','", l.p, 3)
        .reals("' G='", "G15.7", "','", l.g, 2)
        .write(out, l.card);
  }
  write_case_values(out, wall.factors, "'L='");
}

// The lines of a list ended by a first value of 0; the blank card past the
// end of the file is not written (the file's end stands for it).
template <class Line, class Fill>
void write_list(std::ostream& out, const std::vector<Line>& lines, Fill fill) {
  for (const Line& line : lines) {
    // This breaks rather than skips: a line past the file's end ends the list, and no later line
    // is written either.
    if (line.card.at_end) break;
    LayoutCard c;
    fill(c, line);
    c.write(out, line.card);
  }
}

}  // namespace

void write_structure_head(StructureKind kind, const StructureLine& line, std::ostream& out) {
  const char* h = header(kind);
  if (!h) return;
  out << h << '\n';
  write_line(out, kind, line);
}

// The loads under L=, LC= and LA= come before the wall's lines and the extra members; the end line
// with the closing comments always closes the tail.
void write_structure_tail(const StructureDeck& deck, std::ostream& out) {
  write_case_values(out, deck.wall_loads, "'L='");
  write_case_values(out, deck.pole_loads, "' LC='");
  write_case_values(out, deck.arm_loads, "' LA='");
  if (deck.wall) write_wall(out, *deck.wall);
  for (const ExtraMemberLine& m : deck.extra_members)
    LayoutCard().ints("", "I6", "','", m.nodes, 2).key("' M='", "I6", m.m).write(out, m.card);
  detail::write_end_line(out, deck.closing_comments);
}

void write_cap_deck(const CapSection& cap, std::ostream& out) {
  out << "CAP\n";
  LayoutCard()
      .key("'E='", "G15.5", cap.e)
      .key("' U='", "G15.5", cap.u)
      .key("' T='", "G15.5", cap.t)
      .key("' G='", "G15.5", cap.g)
      .key("' M='", "G15.5", cap.m)
      .key("' R='", "G15.5", cap.r)
      .key("' W='", "G15.5", cap.w)
      .write(out, cap.card);
  // The cells follow the material card, each as two I3 integers and a T= value, up to a card past
  // the file's end.
  write_list(out, cap.cells, [](LayoutCard& c, const CapCellLine& l) {
    c.ints("", "I3", "','", l.cell, 2).key("' T='", "G15.5", l.t);
  });
}

void write_remove_deck(const std::vector<RemoveLine>& lines, std::ostream& out) {
  out << "REMOVE\n";
  write_list(out, lines, [](LayoutCard& c, const RemoveLine& l) { c.ints("", "I3", "','", l.cell, 2); });
}

void write_spring_deck(const SpringSection& spring, std::ostream& out) {
  out << "SPRINGS\n";
  LayoutCard counts;
  counts.ints("", "I5", "' '", spring.counts, 1);
  // The count alone is labelled, as Zandor_gen writes it: the reader stops
  // at the colon.
  const std::vector<int> v = spring.counts.value_or({});
  // The label goes on only when counts were given and every value after the first is zero; the min
  // keeps begin() + 1 from passing the end of an empty list. With counts {4, 0} the label is
  // added; with {4, 2} it is not.
  if (spring.counts.given() && std::all_of(v.begin() + std::min<std::size_t>(1, v.size()), v.end(), [](int x) { return x == 0; }))
    counts.text("' : Number of springs'");
  counts.write(out, spring.card);
  write_list(out, spring.springs, [](LayoutCard& c, const SpringLine& l) {
    c.ints("", "I6", "','", l.head, 1).reals("' S='", "G15.7,' ,'", "", l.s, 6).key("' A='", "G15.7", l.a);
  });
  // The card after the springs: a nonzero first_after_count is written after a blank, and a zero
  // becomes a bare colon line.
  if (spring.first_after_count != 0)
    out << ' ' << spring.first_after_count << '\n';
  else
    out << ":\n";
}

void write_load_deck(const std::vector<LoadLine>& lines, std::ostream& out) {
  out << "LOAD\n";
  for (const LoadLine& line : lines) {
    if (line.card.at_end) break;
    LayoutCard c;
    c.ints("", "I6", "','", line.nodes, 1).ints("' L='", "I6", "','", line.l, 1);
    c.reals("' F='", "G12.5,' ,'", "", line.f, 6).ints("' C='", "I6", "','", line.c, 1).words("' T='", line.t);
    // A load line whose card ends up with nothing in it is written as its comment cards, followed
    // by a line holding only a colon and a blank.
    if (c.empty()) {
      // Zandor_gen has always closed its loads so.
      detail::write_comment_cards(out, line.card.messages);
      out << ": \n";
    } else {
      c.write(out, line.card);
    }
  }
}

void write_structure_deck(const StructureDeck& deck, std::ostream& out) {
  // The structure head, properties, groups and tail need both a known kind and a structure line;
  // the sections below are written whenever their records exist, in the order CAP, REMOVE, BOUNDA,
  // SPRINGS, LOAD.
  if (header(deck.kind) && deck.line) {
    write_structure_head(deck.kind, *deck.line, out);
    for (const MemberPropertyLine& p : deck.properties) write_member_property_line(p, out);
    for (const SectionGroup& g : deck.sections) write_section_group(g, out);
    write_structure_tail(deck, out);
  }
  if (deck.cap) write_cap_deck(*deck.cap, out);
  if (deck.remove) write_remove_deck(*deck.remove, out);
  if (deck.boundary) {
    out << "BOUNDA\n";
    write_list(out, *deck.boundary, [](LayoutCard& c, const BoundaryLine& l) {
      c.ints("", "I6", "' '", l.range, 1).words("' F='", l.f);
    });
  }
  if (deck.spring) write_spring_deck(*deck.spring, out);
  if (deck.load) write_load_deck(*deck.load, out);
}

}  // namespace zandor::deck
