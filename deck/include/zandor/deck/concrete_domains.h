#pragma once
// The confined concrete of a circular section (spiral, hoops or a steel
// shell), Mander, Priestley and Park (1988): its confined strength
//   f'cc = f'co (-1.254 + 2.254 sqrt(1 + 7.94 fl / f'co) - 2 fl / f'co)
// (eq. 29, the five-parameter failure surface under equal lateral pressure
// fl) rises with the confinement only up to fl / f'co = 2.395, where its
// slope is 0 (sqrt(1 + 7.94 x) = 2.254 x 7.94 / 4); past it the fit gives a
// concrete that more steel weakens, back to f'co at 7.83 and below 0 past
// 8.93, where the curve's secant modulus passes its initial one and
// Popovics' curve has no value. A ratio outside 0 to 2.395 (a strength f'c
// near 0 under real steel, or a confining steel of negative yield or size)
// stops the run naming f'c and the pressure, in the words both programs use.
#include <optional>

#include "zandor/common/message.h"

namespace zandor::deck {

// The largest confinement ratio fl / f'co eq. 29 rises to.
inline constexpr double largest_confinement_ratio = 2.395;

// `fpc` the concrete strength, `fl` the lateral pressure of its confining
// steel (same stress unit).
std::optional<Message> confinement_stop(double fpc, double fl);

}  // namespace zandor::deck
