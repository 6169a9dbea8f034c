#pragma once

namespace zandor::soil {

// x times 100.0; the clay soil modulus 100 Cu is formed through it so that
// every soil routine rounds the same way.
double times_hundred(double x);

}  // namespace zandor::soil
