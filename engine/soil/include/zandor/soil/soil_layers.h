#pragma once
// The run's soil profile types (held by the model library, read by the
// analysis and the report) under the soil library's names.
#include "zandor/model/soil_profile.h"
#include "zandor/soil/py_curves.h"

namespace zandor::soil {

using model::AxialSoilModel;
using model::CapBaseSoil;
using model::LayerCurve;
using model::LayerValue;
using model::LayerValues;
using model::NodeCurve;
using model::NodeDepthCorrection;
using model::NodeSoil;
using model::NodeSoilTable;
using model::NodeUserCurves;
using model::PileTipSoil;
using model::SoilLayer;
using model::SoilLayerTable;
using model::SptRecord;
using model::SptTable;
using model::TipSoilModel;
using model::TorsionalSoilModel;

}  // namespace zandor::soil
