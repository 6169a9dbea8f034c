#include "zandor/deck/soil_deck_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <string_view>

#include "card_keys.h"
#include "deck_text.h"
#include "layout_card.h"
#include "zandor/deck/card_layout.h"

namespace zandor::deck {

namespace {

// A card holds at most 4000 columns, so at most this many values.
constexpr std::size_t kMostValuesOnACard = InputCard::capacity / 2;

SoilValuesLine read_line(FreeFormatReader& reader, HoldingEcho& echo, std::size_t count, bool keep_text = false) {
  SoilValuesLine l;
  reader.read_card();
  if (reader.card_past_end()) {
    l.past_section_end = l.past_file_end = true;
    l.held = echo.take();
    return l;
  }
  if (keep_text) {
    l.text = reader.card().view();
    while (!l.text.empty() && l.text.back() == ' ') l.text.pop_back();
  }
  l.past_section_end = looks_like_header(reader.card());
  if (l.past_section_end) l.held = echo.take();
  l.values.assign(count, 0.0);
  reader.read_reals(' ', l.values);
  if (l.past_section_end) {
    echo.take();
  } else {
    l.held = echo.take();
  }
  return l;
}

// A keyed value that keeps its absence: a key present clears its value
// before filling it, so only an absent key leaves the NaN.
std::optional<double> given_real(FreeFormatReader& reader, char key) {
  std::array<double, 1> v{std::numeric_limits<double>::quiet_NaN()};
  reader.read_reals(key, v);
  if (std::isnan(v[0])) return std::nullopt;
  return v[0];
}

double keyed_real(FreeFormatReader& reader, char key) {
  std::array<double, 1> v{0.0};
  reader.read_reals(key, v);
  return v[0];
}

SoilLayerLines read_layer(FreeFormatReader& reader, HoldingEcho& echo) {
  SoilLayerLines l;
  l.line = read_line(reader, echo, 19);
  if (l.line.past_file_end) return l;
  l.elevations_given = reader.has_key('E');
  reader.read_reals('E', l.elevations);
  l.elevations_held = echo.take();
  l.water_b = given_real(reader, 'B');
  l.water_t = given_real(reader, 'T');
  l.water_held = echo.take();
  const auto curves = layer_user_curves(l.line.values);
  const bool any_curve = curves[0] || curves[1] || curves[2];
  if (any_curve) {
    l.signed_x = keyed_real(reader, 'X');
    l.signed_y = keyed_real(reader, 'Y');
    l.signed_held = echo.take();
  }
  l.x = given_real(reader, 'X');
  l.y = given_real(reader, 'Y');
  echo.take();
  l.bottom = read_line(reader, echo, 9);
  if (l.bottom->past_file_end) return l;
  for (bool curve : curves) {
    if (!curve) continue;
    for (int k = 0; k < 4; ++k) {
      l.curve_lines.push_back(read_line(reader, echo, 10));
      if (l.curve_lines.back().past_file_end) return l;
    }
  }
  return l;
}

bool complete(const SoilLayerLines& l) {
  if (l.line.past_file_end || !l.bottom || l.bottom->past_file_end) return false;
  return l.curve_lines.empty() || !l.curve_lines.back().past_file_end;
}

}  // namespace

SoilBody read_soil_body(FreeFormatReader& reader, HoldingEcho& echo, int layers, int spt_records) {
  SoilBody body;
  for (int n = 1; n <= layers; ++n) {
    body.layers.push_back(read_layer(reader, echo));
    if (!complete(body.layers.back())) return body;
  }
  body.tip = read_line(reader, echo, 4);
  if (body.tip->past_file_end) return body;
  // The run takes the curve of code 5 only and stops on a higher code; the
  // pre-processor reads the curve lines after any code of 5 or more that a
  // 4-byte integer holds.
  const long tip_code = std::lround(body.tip->values[3]);
  if (tip_code >= kTipUserCurve && tip_code <= std::numeric_limits<int>::max()) {
    for (int k = 0; k < 2; ++k) {
      body.tip_curve.push_back(read_line(reader, echo, 10));
      if (body.tip_curve.back().past_file_end) return body;
    }
  }
  if (spt_records > 0) {
    const std::size_t count = std::min(static_cast<std::size_t>(spt_records), kMostValuesOnACard);
    for (int k = 0; k < 2; ++k) {
      body.spt.push_back(read_line(reader, echo, count, true));
      if (body.spt.back().past_file_end) return body;
    }
  }
  return body;
}

namespace {

using detail::EmptyCard;
using detail::LayoutCard;

// A line of positional values, each in `field`.
void write_values(std::ostream& out, std::span<const double> values, std::string_view field) {
  LayoutCard(EmptyCard::blank).values(field, values).write(out);
}

}  // namespace

bool looks_like_header(const InputCard& card) {
  const std::string_view t = card.view();
  std::size_t i = t.find_first_not_of(' ');
  if (i == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(t[i]))) return false;
  while (i < t.size() && std::isalnum(static_cast<unsigned char>(t[i]))) ++i;
  while (i < t.size() && t[i] == ' ') ++i;
  return i >= t.size() || t[i] != '=';
}

std::array<bool, 3> layer_user_curves(const std::vector<double>& line) {
  const auto code = [&](std::size_t k) { return k < line.size() ? std::lround(line[k]) : 0L; };
  return {code(10) == kLateralUserCurve, code(11) == kAxialUserCurve, code(12) == kTorsionalUserCurve};
}

std::optional<SoilDeck> read_soil_deck(FreeFormatReader& reader, HoldingEcho& echo) {
  if (!reader.find_section("SOIL  ")) return std::nullopt;
  SoilDeck soil;
  reader.read_card();
  reader.read_card();
  soil.ground_line_past_file_end = reader.card_past_end();
  soil.ground_elevation = reader.read_real('E', 0.0);
  soil.first_look_held = echo.take();

  reader.find_section("SOIL  ");
  reader.read_card();
  soil.header_past_file_end = reader.card_past_end();
  soil.header_card_held = echo.take();
  soil.layers = reader.read_int('L', 0);
  soil.kcyc = reader.read_int('C', 0);
  soil.spt_records = reader.read_int('S', 0);
  soil.header_keys_held = echo.take();
  if (soil.layers > 0) soil.body = read_soil_body(reader, echo, soil.layers, soil.spt_records);
  soil.closing_comments = detail::closing_comments(reader, echo);
  return soil;
}

void write_soil_deck(const SoilDeck& soil, std::ostream& out) {
  out << "SOIL\n";
  // A line read past the end of the file is not written: the file ends there.
  if (soil.header_past_file_end) return;
  LayoutCard header(EmptyCard::blank);
  header.text("'L=',I5,' C=',I5", {soil.layers, soil.kcyc});
  if (soil.spt_records != 0) header.text("' S=',I5", {soil.spt_records});
  header.text("' : Nlayers,kcyc'").write(out, soil.header_card_held);
  // The engine reads the line after the header for the ground's E= whatever
  // the count: a section of no layer gives it on a line of its own.
  if (soil.layers == 0) LayoutCard(EmptyCard::blank).text("'E=',G12.5", {soil.ground_elevation}).write(out);
  for (const SoilLayerLines& l : soil.body.layers) {
    if (l.line.past_section_end) return;
    LayoutCard first(EmptyCard::blank);
    first.values("G12.5", l.line.values).key("' B='", "G12.5", l.water_b);
    if (l.elevations_given) first.text("' E=',2G12.5", {l.elevations[0], l.elevations[1]});
    first.key("' T='", "G12.5", l.water_t).key("' X='", "G12.5", l.x).key("' Y='", "G12.5", l.y).write(out);
    if (!l.bottom || l.bottom->past_section_end) return;
    write_values(out, l.bottom->values, "G12.5");
    // Each curve's four lines: x at the top, y at the top, x and y at the
    // bottom; the x values with two digits more.
    for (std::size_t k = 0; k < l.curve_lines.size(); ++k) {
      if (l.curve_lines[k].past_section_end) return;
      write_values(out, l.curve_lines[k].values, k % 2 == 0 ? "G14.7" : "G12.5");
    }
  }
  if (!soil.body.tip || soil.body.tip->past_section_end) return;
  LayoutCard(EmptyCard::blank)
      .values("G12.4", soil.body.tip->values)
      .text("' : Soil tip stiffness information'")
      .write(out);
  for (const SoilValuesLine& l : soil.body.tip_curve) {
    if (l.past_section_end) return;
    write_values(out, l.values, "G12.5");
  }
  // The SPT lines as the file had them.
  for (const SoilValuesLine& l : soil.body.spt) {
    if (l.past_section_end) return;
    if (l.text.empty()) {
      write_values(out, l.values, "G12.5");
    } else {
      write_wrapped_line(out, l.text);
    }
  }
  // Closed only where complete: a section the next header or the file's end
  // cut short stays so.
  detail::write_end_line(out, soil.closing_comments);
}

}  // namespace zandor::deck
