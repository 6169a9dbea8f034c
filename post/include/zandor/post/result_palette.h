#pragma once
// The colours of result bands. The shared 236-colour ramp fades from red to
// black over its first half before green and blue, so a contour or member
// plot showed a black band in mid-range that read as missing data. The
// post-processor remaps its palette to a hue ramp at full brightness: red
// at index 1 through yellow, green (index n / 2) and cyan to blue (index
// n - 2). The indices that draw the dialog texts, the panel lines, the
// menu lines and a picked menu box keep their own colours, and result bands
// step over them.
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

// Whether a band colour must step over index `index` of an n-colour palette.
bool kept_palette_index(int index, int n);

// The index itself, or the next one up that no text or line keeps.
int band_palette_index(int index, int n);

// The hue ramp's colour at index 1 .. n - 2.
platform::ColourValue result_ramp_colour(int index, int n);

// Remaps the palette of a 236-colour display; other palettes (16 colours)
// have no dark band and stay as they are.
void set_result_palette(toolkit::Graphics& g, int n);

}  // namespace zandor::post
