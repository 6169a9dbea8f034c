/*
 * Reads the lines of section groups and of linear sections from a free-format reader. A group's
 * first line sets its kind and material option, which decide the lines that follow: user curves,
 * then the rectangle or circle lines, then H-pile lines. A SectionGroupCarry passes values from
 * one group to the next, so a key a group leaves out takes the earlier group's value, and
 * close_group trims the steel kinds and concrete points it passes on. A line read past the end of
 * the file stops the group where it stands, and group_lines and line_after_first give a group's
 * cards in the order they were read.
 */
#include <algorithm>
#include <string>

#include "card_keys.h"
#include "zandor/deck/section_group_reader.h"

namespace zandor::deck {

namespace detail {

// Reads a list of reals that stops before the next key. For example, on "C=4000 S=60" the list
// starts at column 3, and the S followed by '=' in column 8 puts the end at column 7, so only 4000
// is read.
Key<std::vector<double>> reals_to_next_key(FreeFormatReader& reader, HoldingEcho& echo, char key) {
  Key<std::vector<double>> out;
  if (reader.has_key(key)) {
    InputCard& card = reader.card();
    const int length = card.length;
    // The list starts after "K=" (a positional one in column 1, or 3 after a
    // column key); it ends before the next character followed by '='.
    int from = 1;
    if (key != ' ') {
      for (int c = 1; c < length; ++c) {
        if (card.at(c) == key && card.at(c + 1) == '=') {
          from = c + 2;
          break;
        }
      }
    } else if (length >= 2 && card.at(2) == '=') {
      from = 3;
    }
    int end = length;
    for (int c = from; c < length; ++c) {
      if (card.at(c) != ' ' && card.at(c) != ',' && card.at(c + 1) == '=') {
        end = c - 1;
        break;
      }
    }
    // Counted on the card cut before the next key; read again on the whole
    // card, whose text a message shows.
    card.length = std::max(end, 1);
    std::vector<double> v(card_values, 0.0);
    const std::size_t taken = reader.read_reals(key, v);
    // The first read's messages are dropped; any message marks a value it refused, so the second
    // read gets room for one value past those taken and meets that value again on the whole card.
    const bool refused = !echo.take().empty();
    card.length = length;
    v.assign(taken + (refused ? 1 : 0), 0.0);
    v.resize(reader.read_reals(key, v));
    out.value = std::move(v);
  }
  // Messages are taken even for an absent key, so none carries into the next key's read.
  out.messages = echo.take();
  return out;
}

}  // namespace detail

namespace {

using detail::int_key;
using detail::ints_key;
using detail::real_key;
using detail::reals_to_next_key;

// The lines of one group: a line read past the end of the file ends the
// group, unless it is the group's first.
class GroupLines {
 public:
  GroupLines(FreeFormatReader& reader, HoldingEcho& echo) : reader_(reader), echo_(echo) {}
  // The ended flag never clears: later calls still read cards, but the group stays ended.
  CardMessages next() {
    CardMessages card = detail::next_card(reader_, echo_);
    if (card.at_end && !first_) ended_ = true;
    first_ = false;
    return card;
  }
  bool ended() const { return ended_; }

 private:
  FreeFormatReader& reader_;
  HoldingEcho& echo_;
  bool first_ = true;
  bool ended_ = false;
};

// A given list replaces the whole array, not only its first values: with N = 8 and three values
// given, entries 3 to 7 become 0.0; only an absent key keeps current.
template <std::size_t N>
std::array<double, N> list_or(const Key<std::vector<double>>& key, const std::array<double, N>& current) {
  if (!key.value) return current;
  std::array<double, N> v{};
  std::copy_n(key.value->begin(), std::min(N, key.value->size()), v.begin());
  return v;
}

// The points line of a curve and, when it has points, its strain line.
// False when the group ended on the way.
bool read_curve(FreeFormatReader& reader, HoldingEcho& echo, GroupLines& lines, char key, int current_count,
                bool strains_always, std::optional<CurveLines>& into) {
  // The curve is emplaced before its line is read, so a group cut short still holds the line.
  CurveLines& c = into.emplace();
  c.card = lines.next();
  c.count = int_key(reader, echo, key);
  c.values = reals_to_next_key(reader, echo, key);
  if (lines.ended()) return false;
  // Only the concrete curve may skip its strain line; an absent count falls back to current_count,
  // so after a group that carried zero points, a missing C= count reads no strain line.
  if (!strains_always && c.count.value_or(current_count) == 0) return true;
  StrainLine& s = c.strain.emplace();
  s.card = lines.next();
  s.strains = reals_to_next_key(reader, echo, ' ');
  s.y = real_key(reader, echo, 'Y');
  return !lines.ended();
}

// The lines after the first, by the group's kind; false when the group
// ended on the way. `hpi` is the H-pile switch of a rectangle's bar groups
// or a circle.
bool read_geometry(FreeFormatReader& reader, HoldingEcho& echo, GroupLines& lines, SectionGroup& g,
                   SectionGroupCarry& carry, int& hpi) {
  if (carry.ktype == 2) {
    RectangleLines& r = g.rectangle.emplace();
    r.card = lines.next();
    r.w = real_key(reader, echo, 'W');
    r.d = real_key(reader, echo, 'D');
    r.v = real_key(reader, echo, 'V');
    r.n = int_key(reader, echo, 'N');
    r.p = real_key(reader, echo, 'P');
    r.c = int_key(reader, echo, 'C');
    r.t = int_key(reader, echo, 'T');
    if (lines.ended()) return false;
    // The reinforcement option, the bar-group count and the layer count carry over when absent;
    // only option 2 reads a bar-groups line and its group lines.
    carry.reinforcement = r.n.value_or(carry.reinforcement);
    if (carry.reinforcement != 2) return true;
    BarGroupLines& b = r.bar_groups.emplace();
    b.card = lines.next();
    b.g = int_key(reader, echo, 'G');
    b.i = int_key(reader, echo, 'I');
    if (lines.ended()) return false;
    carry.bar_groups = b.g.value_or(carry.bar_groups);
    // hpi is not carried: an absent I= reads as 0.
    hpi = b.i.value_or(0);
    // One line per carried bar group; a count of zero or less reads none.
    for (int k = 0; k < carry.bar_groups; ++k) {
      BarGroupLine& line = b.groups.emplace_back();
      line.card = lines.next();
      line.values = reals_to_next_key(reader, echo, ' ');
      line.n = real_key(reader, echo, 'N');
      line.d = int_key(reader, echo, 'D');
      if (lines.ended()) return false;
    }
  } else if (carry.ktype == 1) {
    CircleLines& c = g.circle.emplace();
    c.card = lines.next();
    c.l = int_key(reader, echo, 'L');
    c.d = real_key(reader, echo, 'D');
    c.v = real_key(reader, echo, 'V');
    c.h = real_key(reader, echo, 'H');
    c.i = int_key(reader, echo, 'I');
    c.c = int_key(reader, echo, 'C');
    c.t = int_key(reader, echo, 'T');
    if (lines.ended()) return false;
    carry.layers = c.l.value_or(carry.layers);
    hpi = c.i.value_or(0);
    for (int k = 0; k < carry.layers; ++k) {
      LayerLine& layer = c.layers.emplace_back();
      layer.card = lines.next();
      layer.values = reals_to_next_key(reader, echo, ' ');
      layer.n = int_key(reader, echo, 'N');
      layer.c = real_key(reader, echo, 'C');
      layer.d = real_key(reader, echo, 'D');
      layer.a = real_key(reader, echo, 'A');
      if (lines.ended()) return false;
    }
    // The confinement line follows only a positive C= on the circle line.
    if (c.c.value_or(0) > 0) {
      ConfinementLine& f = c.confinement.emplace();
      f.card = lines.next();
      f.y = real_key(reader, echo, 'Y');
      f.s = real_key(reader, echo, 'S');
      f.n = int_key(reader, echo, 'N');
      f.d = real_key(reader, echo, 'D');
      if (lines.ended()) return false;
    }
  }
  // H-pile lines follow an H-pile group, or a rectangle or circle whose I= is 1.
  if (carry.ktype == 3 || hpi == 1) {
    HPileLines& h = g.hpile.emplace();
    h.card = lines.next();
    h.r = int_key(reader, echo, 'R');
    if (lines.ended()) return false;
    HPileShapeLine& s = h.shape.emplace();
    s.card = lines.next();
    s.d = real_key(reader, echo, 'D');
    s.u = real_key(reader, echo, 'U');
    s.w = real_key(reader, echo, 'W');
    s.b = real_key(reader, echo, 'B');
    s.f = real_key(reader, echo, 'F');
    if (lines.ended()) return false;
  }
  return true;
}

// What the group leaves for the next one's absent keys, beyond the values
// it read: the steel kinds its section does not use are dropped (with user
// curves too: no strands beside an H-pile or a shell, no H-pile or tube
// steel in a standard pile), and the concrete curve's points are those the
// section built (none for an H-pile or no concrete strength, some for a
// concrete of M=1).
void close_group(const SectionGroup& g, SectionGroupCarry& carry, int concrete_points, int hpi) {
  // The entries are the steel kinds mild, strands, H-pile and tube; a 0 drops that kind for the
  // next group.
  auto& on = carry.curves_given;
  const bool strengths = carry.matopt == 1;
  bool strands = false, bars = false;
  // A strand prestress marks strands, any other zero or positive one marks bars, and a negative
  // one marks neither.
  const auto bar_kind = [&](double prestress) {
    if (strand_prestress(prestress, carry.ksi_per_stress_unit)) {
      strands = true;
    } else if (prestress >= 0.0) {
      bars = true;
    }
  };
  if (carry.ktype == 2 && carry.reinforcement == 1) {
    on[2] = on[3] = 0;
  } else if (carry.ktype == 2 && g.rectangle && g.rectangle->bar_groups) {
    // Runs over the carried group count; a group line the reader never reached counts as prestress
    // 0, that is, as bars unless strand_prestress accepts 0.
    for (int k = 0; k < std::max(carry.bar_groups, 0); ++k) {
      const auto& lines = g.rectangle->bar_groups->groups;
      const auto at = static_cast<std::size_t>(k);
      const std::vector<double> v = at < lines.size() ? lines[at].values.value_or({}) : std::vector<double>{};
      bar_kind(v.size() > 3 ? v[3] : 0.0);
    }
    if (strengths && !strands) on[1] = 0;
    if (strengths && !bars) on[0] = 0;
    if (hpi == 1) on[1] = 0;
  } else if (carry.ktype == 1 && g.circle) {
    for (const LayerLine& layer : g.circle->layers) {
      // An N= key present makes the layer bars whatever its values; -999 stands for the key's
      // absence.
      if (layer.n.value_or(-999) != -999) {
        bars = true;
      } else {
        const std::vector<double> v = layer.values.value_or({});
        bar_kind(v.empty() ? 0.0 : v[0]);
      }
    }
    if (strengths && !strands) on[1] = 0;
    if (strengths && !bars) on[0] = 0;
    // Unlike the rectangle, any positive hpi or a shell drops strands here.
    if (hpi > 0 || g.circle->h.value_or(0.0) > 0.0) on[1] = 0;
  }
  // An H-pile carries no concrete points, user curves carry the count read, and M=1 carries a
  // fixed count only for a positive f'c; any other option leaves the carried count.
  if (carry.ktype == 3) {
    carry.concrete_points = 0;
  } else if (carry.matopt == 2) {
    carry.concrete_points = concrete_points;
  } else if (strengths) {
    carry.concrete_points = carry.concrete[0] > 0.0 ? 13 : 0;
  }
}

}  // namespace

LinearSectionLine read_linear_section_line(FreeFormatReader& reader, HoldingEcho& echo) {
  LinearSectionLine l;
  l.card = detail::next_card(reader, echo);
  l.k = int_key(reader, echo, 'K');
  l.l = real_key(reader, echo, 'L');
  l.e = real_key(reader, echo, 'E');
  // The I= list stops before the next key, so J= and the keys after it on the same line are not
  // read as its values.
  l.i = reals_to_next_key(reader, echo, 'I');
  l.j = real_key(reader, echo, 'J');
  l.g = real_key(reader, echo, 'G');
  l.a = real_key(reader, echo, 'A');
  l.d = real_key(reader, echo, 'D');
  l.w = real_key(reader, echo, 'W');
  return l;
}

SectionGroup read_section_group(FreeFormatReader& reader, HoldingEcho& echo, SectionGroupCarry& carry) {
  SectionGroup g;
  GroupLines lines(reader, echo);
  SectionFirstLine& f = g.first;
  f.card = lines.next();
  // The S= key is read twice: as reals for the strengths of M=1 and as four integers, the curve
  // switches of M=2.
  f.k = int_key(reader, echo, 'K');
  f.l = real_key(reader, echo, 'L');
  f.m = int_key(reader, echo, 'M');
  f.c = reals_to_next_key(reader, echo, 'C');
  f.s = reals_to_next_key(reader, echo, 'S');
  f.curves_given = ints_key(reader, echo, 'S', 4);
  f.i = int_key(reader, echo, 'I');
  // Kind, material option and the M=1 values go into carry before any later line is read, so a
  // group cut short still passes them on even though close_group is skipped.
  carry.ktype = f.k.value_or(carry.ktype);
  carry.matopt = f.m.value_or(carry.matopt);
  int concrete_points = carry.concrete_points;
  if (carry.matopt == 1) {
    carry.concrete = list_or(f.c, carry.concrete);
    carry.steel = list_or(f.s, carry.steel);
    for (std::size_t k = 0; k < 4; ++k) {
      // With M=1 a steel kind counts as given when both its yield (value k) and modulus (value
      // k+4) are nonzero.
      carry.curves_given[k] = carry.steel[k] != 0.0 && carry.steel[k + 4] != 0.0 ? 1 : 0;
    }
    // An H-pile has neither strands nor a shell.
    if (carry.ktype == 3) carry.curves_given[1] = carry.curves_given[3] = 0;
  } else if (carry.matopt == 2) {
    // Curve switches come from S= or stay as carried; steel kind k's curve key is the digit '1'+k,
    // for example '2' for strands.
    if (f.curves_given.value) std::copy_n(f.curves_given.value->begin(), 4, carry.curves_given.begin());
    // Under M=2 the concrete curve is always read; its count, or the carried points when absent,
    // goes to close_group.
    if (!read_curve(reader, echo, lines, 'C', carry.concrete_points, false, g.concrete)) return g;
    concrete_points = g.concrete->count.value_or(carry.concrete_points);
    for (std::size_t k = 0; k < 4; ++k) {
      if (carry.curves_given[k] != 1) continue;
      if (!read_curve(reader, echo, lines, static_cast<char>('1' + k), 0, true, g.steel[k])) return g;
    }
  }
  int hpi = 0;
  if (!read_geometry(reader, echo, lines, g, carry, hpi)) return g;
  // Only a group read to its last line updates the carry here.
  close_group(g, carry, concrete_points, hpi);
  return g;
}

std::vector<const CardMessages*> group_lines(const SectionGroup& g) {
  // Pointers into g in the order the lines were read; they hold while g is alive and unmoved.
  std::vector<const CardMessages*> lines{&g.first.card};
  const auto curve = [&](const std::optional<CurveLines>& c) {
    if (!c) return;
    lines.push_back(&c->card);
    if (c->strain) lines.push_back(&c->strain->card);
  };
  curve(g.concrete);
  for (const auto& c : g.steel) curve(c);
  if (const auto& r = g.rectangle) {
    lines.push_back(&r->card);
    if (const auto& b = r->bar_groups) {
      lines.push_back(&b->card);
      for (const BarGroupLine& l : b->groups) lines.push_back(&l.card);
    }
  }
  if (const auto& c = g.circle) {
    lines.push_back(&c->card);
    for (const LayerLine& l : c->layers) lines.push_back(&l.card);
    if (c->confinement) lines.push_back(&c->confinement->card);
  }
  if (const auto& h = g.hpile) {
    lines.push_back(&h->card);
    if (h->shape) lines.push_back(&h->shape->card);
  }
  return lines;
}

namespace {

// For a group and a const group alike.
template <class Group>
auto* after_first(Group& g) {
  // decltype gives a const or non-const pointer after the group's own constness.
  decltype(&g.first.card) card = nullptr;
  // Under M=2 the concrete curve always comes right after the first line, so it is checked first;
  // otherwise the geometry line follows; null when no later line was emplaced, as for an unknown
  // kind with M=1.
  if (g.concrete) {
    card = &g.concrete->card;
  } else if (g.rectangle) {
    card = &g.rectangle->card;
  } else if (g.circle) {
    card = &g.circle->card;
  } else if (g.hpile) {
    card = &g.hpile->card;
  }
  return card;
}

}  // namespace

CardMessages* line_after_first(SectionGroup& g) { return after_first(g); }

const CardMessages* line_after_first(const SectionGroup& g) { return after_first(g); }

std::vector<SectionGroup> read_section_groups(FreeFormatReader& reader, HoldingEcho& echo, int count,
                                              double ksi_per_stress_unit) {
  std::vector<SectionGroup> groups;
  // One carry serves all groups, so the first group's absent keys take the carry's defaults.
  SectionGroupCarry carry{.ksi_per_stress_unit = ksi_per_stress_unit};
  // Stops early once the reader is past the end of the file; a count of zero or less reads
  // nothing.
  for (int k = 0; k < count && !reader.card_past_end(); ++k) groups.push_back(read_section_group(reader, echo, carry));
  return groups;
}

std::vector<LinearSectionLine> read_linear_section_lines(FreeFormatReader& reader, HoldingEcho& echo, int count) {
  std::vector<LinearSectionLine> lines;
  // Linear lines share no carry: each is read on its own.
  for (int k = 0; k < count && !reader.card_past_end(); ++k) lines.push_back(read_linear_section_line(reader, echo));
  return lines;
}

}  // namespace zandor::deck
