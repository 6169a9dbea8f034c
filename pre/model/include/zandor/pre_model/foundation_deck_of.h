#pragma once
// The model as the deck's records of the foundation's sections, for Save to
// write through the deck's writer: the inverse of taking them from the deck
// (model_from_deck.h, foundation_from_deck.h). Pure functions of the model;
// the values Save gives a model that lacks them are given here, and every
// real enters as typed (typed_value.h).
#include <optional>

#include "zandor/deck/pile_group_deck.h"
#include "zandor/deck/run_control_deck.h"
#include "zandor/deck/soil_deck.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

// PROBLEM, PRINT and CONTROL, every key given; NUMLC raised to the highest
// load case of the load list, never lowered.
deck::RunControlDeck run_control_deck_of(const PreModel& model, UnitForm form);

// MISSING, absent without missing piles.
std::optional<deck::MissingDeck> missing_deck_of(const PreModel& model);

// BATTER: a line for each pile with a batter, absent when no pile has one.
// The section is refused before (check_batter) when a slope exceeds 0.5.
std::optional<deck::BatterDeck> batter_deck_of(const PreModel& model);

// SOIL, absent without layers: each layer's lines cleaned of the values its
// models do not use, its user curves as held in both forms, the tip line and
// its curve, the SPT lines as retrieved.
std::optional<deck::SoilDeck> soil_deck_of(const PreModel& model, UnitForm form);

}  // namespace zandor::pre_model
