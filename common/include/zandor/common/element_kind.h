#pragma once
// The kinds of element, one code each: the code the engine writes at the
// head of an element group on the plot file (PLF) and the element result
// file (FOR), and the code of an element row in the post-processor. The
// engine writes groups of frames, cap shells and springs only; the
// post-processor reads the other codes it accepts and makes the pile and
// connector rows itself.

namespace zandor {

enum class ElementKind : int {
  // A two-node member the plot file may hold: drawn straight between its
  // ends, shown in the axial plot only.
  bar = 1,
  // A pile element, made by the post-processor from the pile file.
  pile = 2,
  // A pier frame member (column, beam or cantilever).
  frame = 3,
  // A cap shell of nine nodes.
  cap_shell = 4,
  // A further shell kind the plot file may hold, drawn as a cap shell.
  shell = 5,
  // A further kind the plot file may hold, whose records may carry up to 20
  // values.
  extended = 6,
  // A frame member of property 1, a connector beam: the post-processor's own
  // code for a frame record whose property is 1.
  connector = 7,
  // A spring at one joint.
  spring = 8,
};

// The file's code of a kind.
constexpr int element_kind_code(ElementKind kind) { return static_cast<int>(kind); }

}  // namespace zandor
