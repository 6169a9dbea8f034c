#pragma once
// The SOIL section as read: the first look the run takes at it for the ground
// elevation, its header line, and its body of layers, pile tip and SPT
// records. Values are in the file's units; a line the section ends before
// (the file ended, or the next section's header came) closes the record, so
// that the run can say which line was missing.
#include <array>
#include <cmath>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "zandor/deck/held_message.h"

namespace zandor::deck {

// Model codes of the layer and tip lines that bring user curve lines with them.
inline constexpr int kLateralUserCurve = 7;
inline constexpr int kAxialUserCurve = 5;
inline constexpr int kTorsionalUserCurve = 2;
inline constexpr int kTipUserCurve = 5;
// The axial model code of a driven pile, which is all the layers' or none.
inline constexpr int kAxialDrivenPile = 1;

// One line of positional values. `held` is what reading the line and its
// values told. The run stops at a line past the section's end (the file
// ended, or the line reads like the next section's header); the
// pre-processor reads such a header-looking line as numbers, and the lines
// after it as the section's, so its values are held too (what reading them
// told is not the run's).
struct SoilValuesLine {
  bool past_section_end = false;
  bool past_file_end = false;  // nothing follows: the line holds no values
  std::vector<double> values;
  HeldMessages held;
  std::string text;  // the card as read, of the SPT lines (kept as they stand)
  bool operator==(const SoilValuesLine&) const = default;
};

// The lines of one layer. The keyed values of the first line are each held
// with the messages reading them told, since the run checks the line between
// them.
struct SoilLayerLines {
  SoilValuesLine line;                   // 19 values: top 1-9, thickness, codes, IGM values
  std::array<double, 2> elevations{};    // E=: top, bottom (equal: the stack goes on)
  bool elevations_given = false;
  HeldMessages elevations_held;
  std::optional<double> water_b;         // B=
  std::optional<double> water_t;         // T=
  HeldMessages water_held;
  double signed_x = 0.0;                 // X= and Y=, read only on a layer with a user curve
  double signed_y = 0.0;
  HeldMessages signed_held;
  // X= and Y= as typed on any layer line, which the pre-processor keeps.
  std::optional<double> x;
  std::optional<double> y;
  std::optional<SoilValuesLine> bottom;  // 9 values
  // Four lines each (x top, y top, x bottom, y bottom), in the order p-y,
  // t-z, torsion, of the curves the codes ask for.
  std::vector<SoilValuesLine> curve_lines;
  bool operator==(const SoilLayerLines&) const = default;
};

struct SoilBody {
  std::vector<SoilLayerLines> layers;
  std::optional<SoilValuesLine> tip;     // G, Poisson's ratio, failure load, tip code
  std::vector<SoilValuesLine> tip_curve;  // z, q of tip code 5
  std::vector<SoilValuesLine> spt;        // elevations, blow counts
  bool operator==(const SoilBody&) const = default;
};

struct SoilDeck {
  // The first E= of the line after the header; its held messages are those
  // of reading both lines.
  double ground_elevation = 0.0;
  HeldMessages first_look_held;
  int layers = 0;       // L=
  int kcyc = 0;         // C=
  int spt_records = 0;  // S=
  bool header_past_file_end = false;
  // The line after the header (read for the ground's E= whatever the count)
  // lies past the file's end: the run stops there.
  bool ground_line_past_file_end = false;
  HeldMessages header_card_held;  // reading the header line
  HeldMessages header_keys_held;  // reading L=, C=, S=
  SoilBody body;
  // The comment cards after the section's last line, before its end line.
  std::vector<std::string> closing_comments;
  bool operator==(const SoilDeck&) const = default;
};

// Where the layer stack starts when the layer lines give no elevations (or
// two equal ones): the pile heads stand at elevation 0, so the first layer's
// top lies `heads_above_ground` (the pile line's F=, or its cap E= less the
// ground) below them; a head at or below the ground puts it at 0. B= and T=
// are elevations in that same frame.
inline double first_layer_top(double heads_above_ground) {
  return heads_above_ground > 0.0 ? -heads_above_ground : 0.0;
}

// Whether the layer's E= places it, rather than stacking it under the layer
// above.
inline bool places_layer(const SoilLayerLines& layer) {
  return layer.elevations_given && layer.elevations[0] != layer.elevations[1];
}

// A layer's water elevations: `b` (B=) over the whole layer and `t` (T=)
// over its lower part. Without B= the water stands at the layer's bottom,
// so none of the layer is under it; without T=, at B=. `bottom_elevation`
// is in the caller's length unit, and `file_length` is the length of the
// file's unit in it (1 where the caller works in the file's units), so that
// B= and T= are converted where they are read.
struct LayerWater {
  double b = 0.0;
  double t = 0.0;
};
inline LayerWater layer_water(const SoilLayerLines& layer, double bottom_elevation, double file_length = 1.0) {
  const double b = layer.water_b ? *layer.water_b * file_length : bottom_elevation;
  return {b, layer.water_t ? *layer.water_t * file_length : b};
}

// A layer's lateral (1 to 7), axial (1 to 5) or torsional (1 to 2) model
// code, or the tip's (1 to 5), as the run takes it: the nearest whole number,
// halves away from zero. Nothing for a value outside, on which the run stops
// (a blank line read where the line must stand gives 0).
inline std::optional<int> soil_model_code(double value, int last) {
  if (value >= 0.5 && value < last + 0.5) return static_cast<int>(std::lround(value));
  return std::nullopt;
}

// The lateral, axial and torsional codes of a layer line that bring user
// curves, by their nearest whole numbers.
std::array<bool, 3> layer_user_curves(const std::vector<double>& line);

void write_soil_deck(const SoilDeck& soil, std::ostream& out);

}  // namespace zandor::deck
