#pragma once
// Assembly of the superstructure matrix from the element scratch files.
#include <span>
#include <string>

#include "zandor/common/diagnostics.h"
#include "zandor/common/record_file.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {

// One element scratch file and the number of stiffness records it holds.
struct ElementFile {
  SequentialFile& file;
  std::string name;  // for messages ("STF", "STB")
  int records = 0;
};

// Zeroes k and adds into it every element matrix of the files, in order
// (each file is rewound first and left after its last record read, which is
// why the files come in writable): S(i, j) goes to K(min(a, b), max(a, b)) for
// the element's equations a = LM(i), b = LM(j) that exist. With `loads` not
// empty (NEQ x nload, column by column) the element loads are added as well.
// A record that is missing, short or damaged, that carries more than
// max_element_dofs degrees of freedom, an equation beyond NEQ, or a coupling
// outside the matrix profile stops the run with a message naming the file
// and the record.
void form_stiffness(std::span<ElementFile> files, SkylineStorage& k, std::span<double> loads,
                    int nload, DiagnosticSink& sink);

}  // namespace zandor::fem
