#pragma once
// The order in which the skyline solver numbers the pile system's equations.
//
// The pile system's own numbering (pile_system.h: pile by pile, each pile
// from its head down) is the one every list, report and file shows. With it
// the pile-head columns reach equation 0, so the factor fills the whole
// profile. The solver therefore may number the equations its own way:
// each pile from its tip up to its second node, pile by pile, and all pile
// heads last, six per pile in pile order. Eliminating a chain from its tip
// creates no fill outside the chain, and a head column only meets its own
// pile's second node and the other heads, which is the fill of a
// minimum-degree ordering; the heads, last, are the trailing block a
// condensation keeps.
//
// Only the matrix and the vectors that enter or leave the solver are in the
// solver's order: element, soil and pile-top lists are mapped when they are
// assembled (to_solver), loads before the solution and displacements after
// it (vectors_to_solver, vectors_to_text). Nothing else sees the solver's
// numbers.
#include <span>
#include <vector>

#include "zandor/model/run_blocks.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {

// The pile-head columns of a pile system: in the text order every column c
// with c mod 6N < 6 (N nodes per pile), with the heads last every column from
// the first head column on.
struct HeadColumns {
  int nodes_per_pile = 1;
  int first_trailing = -1;  // the first head column when the heads come last
  bool contains(int column) const {
    return first_trailing >= 0 ? column >= first_trailing : column % (6 * nodes_per_pile) < 6;
  }
};

enum class EquationOrder {
  text,        // the pile system's own numbering
  tips_first,  // each pile from its tip up to its second node, then every head
};

class PileEquationOrder {
 public:
  PileEquationOrder(EquationOrder order, int piles, int nodes_per_pile);

  EquationOrder order() const { return order_; }
  int neq() const { return static_cast<int>(to_solver_.size()); }
  int piles() const { return piles_; }
  int nodes_per_pile() const { return nodes_; }

  // The solver's equation of a pile-system equation, and back; no_equation
  // stays no_equation.
  int solver_equation(int equation) const {
    return equation < 0 ? no_equation : to_solver_[static_cast<std::size_t>(equation)];
  }
  int text_equation(int solver) const {
    return solver < 0 ? no_equation : to_text_[static_cast<std::size_t>(solver)];
  }
  // The solver columns of the pile heads (the columns the condensed
  // superstructure couples with every pile).
  HeadColumns head_columns() const;

  // An equation list in the pile system's numbering (element, soil or
  // pile-top list) in the solver's: out(i) = solver_equation(list(i)).
  void to_solver(std::span<const int> list, std::span<int> out) const;
  // nload vectors of NEQ terms, one after the other, between the orders.
  void vectors_to_solver(std::span<const double> v, std::span<double> out, int nload) const;
  void vectors_to_text(std::span<const double> v, std::span<double> out, int nload) const;

 private:
  EquationOrder order_;
  int piles_;
  int nodes_;
  std::vector<int> to_solver_;
  std::vector<int> to_text_;
};

// The skyline profile of the pile system in the solver's order: the same
// couplings as pile_system_profile (each node with the node above, the heads
// with one another, and in the coupled soil modes every soil equation with
// every other), soil_list in the pile system's numbering. Writes the
// diagonal addresses (NEQ of them) and returns the number of stored terms;
// in the text order it is pile_system_profile itself.
int ordered_pile_system_profile(const PileEquationOrder& order, std::span<const int> soil_list,
                                std::span<int> diag, model::SoilInteractionMode mode);

}  // namespace zandor::fem
