// The confined concrete's range: Mander et al.'s eq. 29 rises with the
// confining pressure up to fl / f'co = 2.395 (its slope 2.254 x 7.94 /
// (2 sqrt(1 + 7.94 x)) - 2 is 0 where sqrt(1 + 7.94 x) = 4.4742, x = 2.3953),
// falls back to f'co at 7.83 and below 0 past 8.93.
#include "zandor/deck/concrete_domains.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zandor::deck {
namespace {

double strength_ratio(double x) { return -1.254 + 2.254 * std::sqrt(1.0 + 7.94 * x) - 2.0 * x; }

TEST(ConcreteDomains, TheConfinedStrengthIsTakenOnlyWhereItRisesWithTheConfinement) {
  // The limit is the fit's peak, by hand: rising just below, falling above.
  const double peak = (std::pow(2.254 * 7.94 / 4.0, 2) - 1.0) / 7.94;
  EXPECT_NEAR(peak, largest_confinement_ratio, 1e-3);
  EXPECT_GT(strength_ratio(2.39), strength_ratio(2.38));
  EXPECT_LT(strength_ratio(2.41), strength_ratio(2.40));
  const struct {
    const char* what;
    double fpc, fl;
    bool stops;
  } cases[] = {
      {"no confinement", 4.0, 0.0, false},
      {"a real spiral, 4 ksi", 4.0, 0.27, false},
      {"at the peak", 1.0, 2.395, false},
      {"just past it", 1.0, 2.396, true},
      {"f'c of 1e-9 under a real spiral", 1.0e-9, 0.2652, true},
      {"metric: 27.6 MPa under 1.8 MPa", 27600.0, 1800.0, false},
      {"a confining steel of negative yield", 4.0, -0.27, true},
      {"no concrete", 0.0, 0.27, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto stop = confinement_stop(c.fpc, c.fl);
    ASSERT_EQ(stop.has_value(), c.stops);
    if (!stop) continue;
    EXPECT_NE(stop->lines()[0].find(" *** ERROR - THE CONCRETE STRENGTH FPC ="), std::string::npos) << stop->lines()[0];
    EXPECT_NE(stop->lines()[1].find("FL / FPC ="), std::string::npos);
  }
}

}  // namespace
}  // namespace zandor::deck
