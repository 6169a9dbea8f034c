#include "zandor/deck/concrete_domains.h"

namespace zandor::deck {

std::optional<Message> confinement_stop(double fpc, double fl) {
  if (!(fpc > 0.0)) return std::nullopt;  // no concrete: nothing confined
  const double ratio = fl / fpc;
  if (ratio >= 0.0 && ratio <= largest_confinement_ratio) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - THE CONCRETE STRENGTH FPC =',E12.4,' IS CONFINED BY A LATERAL PRESSURE FL =',E12.4)",
        {fpc, fl})
      .fmt("(' FL / FPC =',E12.4,': THE CONFINED STRENGTH IS GIVEN FOR 0.0 TO ',F6.3,' (MANDER ET AL. 1988)')",
           {ratio, largest_confinement_ratio});
  return m;
}

}  // namespace zandor::deck
