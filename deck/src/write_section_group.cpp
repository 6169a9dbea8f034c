// The cross sections in the layouts the pre-processor writes them with: its
// key texts (NC=, TH=, HPI=, OR= ...), its field widths and its remarks after
// the colon, which the reader ignores. A key the record holds that those
// layouts do not write goes on the same card before the colon.
#include <cmath>
#include <ostream>
#include <string>

#include "layout_card.h"
#include "zandor/deck/section_group_reader.h"

namespace zandor::deck {

namespace {

using detail::EmptyCard;
using detail::LayoutCard;

// A line read past the end of the file is not written: the file ends there.
bool written(const CardMessages& card) { return !card.at_end; }

bool all_whole(const std::vector<double>& values) {
  for (const double v : values)
    if (v != std::trunc(v)) return false;
  return true;
}

// The points line: the key, the count and the stresses; then the strains
// and a steel's yield strain.
void write_curve(const CurveLines& c, std::string_view key_text, std::ostream& out) {
  if (!written(c.card)) return;
  LayoutCard points(EmptyCard::blank);
  points.text("'" + std::string(key_text) + "'");
  // The count is the first value of the list when both are given.
  if (c.values.value) {
    const std::vector<double>& v = *c.values.value;
    for (std::size_t k = 0; k < v.size(); ++k) {
      if (k == 0) {
        points.whole("I5", v[0]);
      } else {
        points.field("G15.5", v[k]).text("' ,'");
      }
    }
  } else if (c.count.value) {
    points.field("I5", *c.count.value);
  }
  points.write(out, c.card);
  if (c.strain && written(c.strain->card)) {
    LayoutCard strains(EmptyCard::blank);
    strains.list("", "G12.5", "' ,'", c.strain->strains).key("' Y='", "G12.5", c.strain->y);
    strains.write(out, c.strain->card);
  }
}

void write_first_line(const SectionFirstLine& f, std::ostream& out) {
  LayoutCard l(EmptyCard::blank);
  l.key("'L='", "G15.5", f.l).key("' M='", "I5", f.m).list("' C='", "G15.5", "' ,'", f.c);
  // S= is one key read two ways: the steel kinds' switches of user curves
  // (M=2), and the strengths and moduli (M=1). Whole numbers go as integers
  // where the switches were read from them, so that both readings come back;
  // "60." reads as a switch of 0.
  if (f.s.value) {
    const std::vector<double>& s = *f.s.value;
    bool switches = f.curves_given.value && all_whole(s);
    for (std::size_t k = 0; switches && k < f.curves_given.value->size(); ++k)
      switches = (*f.curves_given.value)[k] == (k < s.size() ? s[k] : 0.0);
    l.text("' S='");
    for (const double v : s) {
      if (switches) {
        // A field one wider than the switches' I2 keeps a strength apart from "S=".
        l.whole("I3", v).text("','");
      } else {
        l.field("G15.5", v).text("' ,'");
      }
    }
  } else {
    l.list("' S='", "I3", "','", f.curves_given);
  }
  l.key("' K='", "I2", f.k).key("' I='", "I5", f.i);
  l.write(out, f.card);
}

void write_rectangle(const RectangleLines& r, std::ostream& out) {
  LayoutCard l(EmptyCard::blank);
  l.key("'W='", "G15.5", r.w).key("' D='", "G15.5", r.d).key("' V='", "G15.5", r.v).key("' N='", "I5", r.n);
  l.key("' P='", "G15.5", r.p).text(r.d.value ? "' : (rect)'" : "' : (square)'");
  l.write(out, r.card);
  const auto& b = r.bar_groups;
  if (!b || !written(b->card)) return;
  LayoutCard(EmptyCard::blank).key("'NG='", "I5", b->g).key("' HPI='", "I2", b->i).text("' :NGRPS,H-PILE'").write(out, b->card);
  for (std::size_t k = 0; k < b->groups.size(); ++k) {
    const BarGroupLine& g = b->groups[k];
    if (!written(g.card)) continue;
    LayoutCard line(EmptyCard::blank);
    line.list("", "G15.5", "' ,'", g.values);
    if (g.n.value) line.text("' N='").whole("I5", *g.n.value);
    if (g.d.value) line.text("' D='").field("A", std::to_string(*g.d.value));
    line.text("' : AS,XS,YS,prest,N,D,Group #'").field("I2", static_cast<int>(k + 1)).write(out, g.card);
  }
}

void write_circle(const CircleLines& c, std::ostream& out) {
  LayoutCard l(EmptyCard::blank);
  l.key("'NL='", "I3", c.l).key("' D='", "G15.5", c.d).key("' V='", "G15.5", c.v).key("' TH='", "G15.5", c.h);
  l.key("' HPI='", "I2", c.i).key("' T='", "I2", c.t).key("' C='", "I2", c.c).text("' : (round)'").write(out, c.card);
  for (std::size_t k = 0; k < c.layers.size(); ++k) {
    const LayerLine& layer = c.layers[k];
    if (!written(layer.card)) continue;
    LayoutCard line(EmptyCard::blank);
    // The prestress and the bar count, or the bar count alone before a bar size.
    if (layer.values.value) {
      const std::vector<double>& v = *layer.values.value;
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i == 0) {
          line.field("G15.5", v[0]).text("','");
        } else if (i == 1) {
          line.whole("I5", v[1]);
        } else {
          line.text("' ,'").field("G15.5", v[i]);
        }
      }
    }
    line.key("' D='", "G15.5", layer.d).key("' A='", "G15.5", layer.a).key("' N='", "I5", layer.n);
    line.key("' C='", "G15.5", layer.c).text("' : prest,# bars, Diam, Area, # bars Group #'");
    line.field("I2", static_cast<int>(k + 1)).write(out, layer.card);
  }
  if (const auto& f = c.confinement; f && written(f->card)) {
    LayoutCard line(EmptyCard::blank);
    line.key("'Y='", "G15.5", f->y).key("' S='", "G15.5", f->s).key("' D='", "G15.5", f->d).key("' N='", "I5", f->n);
    line.text("' : Confinement Data'").write(out, f->card);
  }
}

void write_hpile(const HPileLines& h, std::ostream& out) {
  LayoutCard(EmptyCard::blank).key("'OR='", "I2", h.r).text("' H-Pile orientation'").write(out, h.card);
  if (const auto& s = h.shape; s && written(s->card)) {
    LayoutCard l(EmptyCard::blank);
    l.key("'D='", "G14.5", s->d).key("' U='", "G14.5", s->u).key("' TW='", "G14.5", s->w).key("' B='", "G14.5", s->b);
    l.key("' TF='", "G14.5", s->f).write(out, s->card);
  }
}

}  // namespace

void write_linear_section_line(const LinearSectionLine& l, std::ostream& out) {
  if (!written(l.card)) return;
  LayoutCard line(EmptyCard::blank);
  line.key("'L='", "G15.5", l.l).key("' E='", "G15.5", l.e);
  if (l.i.value) {
    line.text("' I='");
    for (std::size_t k = 0; k < l.i.value->size(); ++k) {
      if (k > 0) line.text("','");
      line.field("G15.5", (*l.i.value)[k]);
    }
  }
  line.key("' J='", "G15.5", l.j).key("' A='", "G15.5", l.a).key("' W='", "G15.5", l.w).key("' D='", "G15.5", l.d);
  // Without G= the engine derives the shear modulus from E.
  line.key("' K='", "I3", l.k).key("' G='", "G15.5", l.g).write(out, l.card);
}

void write_member_property_line(const MemberPropertyLine& p, std::ostream& out) {
  if (!written(p.card)) return;
  LayoutCard line(EmptyCard::blank);
  // The reader takes two values after I=: with fewer it would take the next
  // key for one more (0), so a short list goes last, where the card's end
  // stops it.
  const bool full = p.i.value && p.i.value->size() >= 2;
  if (full) line.list("'I='", "G15.5", "' '", p.i);
  line.key("' J='", "G15.5", p.j).key("' A='", "G15.5", p.a).key("' E='", "G15.5", p.e).key("' G='", "G15.5", p.g);
  line.key("' W='", "G15.5", p.w).key("' K='", "I5", p.k);
  if (!full) line.list("' I='", "G15.5", "' '", p.i);
  line.write(out, p.card);
}

void write_section_group(const SectionGroup& g, std::ostream& out) {
  if (written(g.first.card)) write_first_line(g.first, out);
  if (g.concrete) write_curve(*g.concrete, "NC=", out);
  for (std::size_t k = 0; k < 4; ++k) {
    if (g.steel[k]) write_curve(*g.steel[k], std::string("S") + static_cast<char>('1' + k) + "=", out);
  }
  if (const auto& r = g.rectangle; r && written(r->card)) write_rectangle(*r, out);
  if (const auto& c = g.circle; c && written(c->card)) write_circle(*c, out);
  if (const auto& h = g.hpile; h && written(h->card)) write_hpile(*h, out);
}

}  // namespace zandor::deck
