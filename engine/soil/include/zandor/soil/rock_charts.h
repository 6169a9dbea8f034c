#pragma once
// The design charts of rock sockets live with the rules both programs check
// (deck/rock_charts.h); the soil code names them as its own.
#include "zandor/deck/rock_charts.h"

namespace zandor::soil {

using deck::ChartValue;
using deck::check_rock_properties;
using deck::concrete_pressure_chart;
using deck::rock_curve_polynomials;
using deck::rock_table_index;
using deck::rock_table_interpolate;
using deck::RockChart;
using deck::RockChartKind;
using deck::RockPropertyCheck;
using deck::smooth_socket_alpha;
using deck::smooth_socket_break_chart;

}  // namespace zandor::soil
