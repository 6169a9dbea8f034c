#pragma once
// Input files of the earlier positional layout: no section headers, the
// values in a fixed order of lines, mostly plain numbers. They are read into
// the same model as the keyed layout, without any unit conversion; the next
// Save writes the model in the keyed layout, which brings such a file up to
// date.
//
// A positional file has no separators, so everything up to the loads is
// counted: the end of the file before the load list fails the read with
// "The input file ends before its loads"; the end of the file inside the
// load list ends the list. Counts are bounded as in the keyed layout.
#include <istream>
#include <string_view>

#include "zandor/pre_model/input_reader.h"

namespace zandor::pre_model {

// True when the file has a PILE header (the keyed layout). The stream is
// rewound to its top either way.
bool has_pile_header(std::istream& in);

// Reads a whole file of the positional layout from its top into `model`,
// which should be fresh (start-up defaults, empty load list and comments).
// `file_name` goes into the message when the title lines cannot be read. On
// a failure the model holds a part of the file and must be thrown away.
ReadOutcome read_old_input_file(std::istream& in, std::string_view file_name, PreModel& model, Notices& notices);

}  // namespace zandor::pre_model
