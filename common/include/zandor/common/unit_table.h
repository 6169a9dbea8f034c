#pragma once
// The table of unit numbers mapped to open files, so that routines write to the
// units the engine's layouts name (screen 6, report 8, the result files ...).
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <string_view>

#include "zandor/common/output_files.h"
#include "zandor/common/record_file.h"

namespace zandor {

// The engine's unit numbers.
struct UnitNumbers {
  int screen = 6;
  int keyboard = 5;
  int input = 7;
  int report = 8;
  int element_file = 13;         // STF; switched to 23 and back by the element routines
  int spare = 21;
  int element_results = 14;      // FOR
  int moments = 15;              // MOM
  int plot = 16;                 // PLF
  int shell_stresses = 17;       // STR
  int member_diagrams = 19;      // VMD
  int second_element_file = 23;  // STB
  int axial_forces = 24;         // AXL
  int soil_forces = 25;          // SOI
  int matrix_scratch = 10;       // saved pile-system matrix
  int halfspace_scratch = 11;    // half-space flexibility
  int contours = 12;             // SLI
  int pile_file = 18;            // PIL
  int closing = 35;              // NCV
};

// Open modes of `open_unit`.
enum class OpenMode : int {
  scratch = 0,     // unformatted sequential scratch file
  formatted = 1,   // text file
  sequential = 2,  // unformatted sequential file
  // below 0: direct access with records of -mode bytes
};

class UnitTable {
 public:
  UnitTable();
  ~UnitTable();
  UnitTable(const UnitTable&) = delete;
  UnitTable& operator=(const UnitTable&) = delete;

  // Opens the unit in mode 0, 1, 2 or a negative mode (direct access with
  // records of -mode bytes); a unit already open is closed first. A mode above 2
  // opens nothing. A file opened is made afresh (open_output): a regular
  // file of that name is replaced, a link or anything else there refused.
  // Throws FileError when the file cannot be opened.
  void open_unit(int unit, const std::filesystem::path& name, int mode);
  // The same for a file written in place or afresh as `file` says.
  void open_unit(int unit, const WrittenFile& file, int mode);
  // Binds a unit to a stream owned elsewhere (the screen, a test's buffer).
  void attach_text(int unit, std::ostream& out);

  std::ostream& text(int unit);
  SequentialFile& sequential(int unit);
  DirectFile& direct(int unit);
  bool is_open(int unit) const;
  void rewind(int unit);
  // Hands what the unit's record file holds to the system; nothing for a
  // unit that is not open or not a record file.
  void flush(int unit);
  void close(int unit);
  // Closes every unit: trailers are written and scratch files removed.
  void close_all();

 private:
  struct Entry;
  std::map<int, std::unique_ptr<Entry>> units_;
};

}  // namespace zandor
