#pragma once
// The model as the deck's records of the foundation's sections, for Save to
// write through the deck's writer: the inverse of taking them from the deck
// (model_from_deck.h, foundation_from_deck.h). Pure functions of the model;
// the values Save gives a model that lacks them are given here, and every
// real enters as typed (typed_value.h).
#include <optional>
#include <span>

#include "zandor/deck/pile_group_deck.h"
#include "zandor/deck/pile_section_deck.h"
#include "zandor/deck/run_control_deck.h"
#include "zandor/deck/soil_deck.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

// PROBLEM, PRINT and CONTROL, every key given; NUMLC raised to the highest
// load case of the load list, never lowered.
deck::RunControlDeck run_control_deck_of(const PreModel& model, UnitForm form);

// PILE without its segment groups, which the pre-processor writes from its
// working values (write_property_lines): the header card with the pile
// group's comments, the pile line with the comments after the groups, the
// grid, the spacings, and the p-y multipliers of soil option 0 over the
// occupied rows, those left unset given their defaults.
deck::PileSectionDeck pile_section_deck_of(const PreModel& model, UnitForm form);

// The pile line's S=: the model's count (1 for one below 0).
int free_length_subelements(const PreModel& model);

// A multiplier column (the occupied positions, lead last) whose last two
// values are unset: 0.8 for the lead, 0.4 behind it, 0.3 for the others.
void fill_unset_py_multipliers(std::span<float> column);

// MISSING, absent without missing piles.
std::optional<deck::MissingDeck> missing_deck_of(const PreModel& model);

// BATTER: a line for each pile with a batter, absent when no pile has one.
// A slope above 0.5 is written as a run per 12 of depth (the run divides a
// value above 0.5 by 12); the section is refused before (check_batter) when
// a slope exceeds 1.0.
std::optional<deck::BatterDeck> batter_deck_of(const PreModel& model);

// SOIL, absent without layers: each layer's lines cleaned of the values its
// models do not use, its user curves as held in both forms, the tip line and
// its curve, the SPT lines as retrieved.
std::optional<deck::SoilDeck> soil_deck_of(const PreModel& model, UnitForm form);

// COLUMN, in column mode: the comments of the loads, the springs of the
// column's top (node 1) and of its other end, then each case's loads there.
std::optional<deck::ColumnDeck> column_deck_of(const PreModel& model, UnitForm form);

}  // namespace zandor::pre_model
