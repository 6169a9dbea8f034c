#pragma once
// Writing under a name a user gave, and making the files a program keeps
// beside it, without harm to whatever the name or a link on it holds:
// - a regular file, or a symbolic link to one, is replaced whole: the new
//   file is written beside the regular file and renamed onto it, so that a
//   link keeps pointing at it and its target receives the text;
// - anything else (a device, a FIFO, a descriptor of the process such as
//   /dev/stdout or /proc/self/fd/N) is written in place, and nothing is made
//   beside it: such a name cannot be renamed onto, and what lies beside a
//   device is no folder of the user's;
// - a file the program makes for itself (a temporary file, a lock) is made
//   afresh, never opened through a link and never an existing file: a link
//   planted there would send its writing elsewhere, a FIFO would hang it.
#include <filesystem>
#include <string>
#include <string_view>

namespace zandor {

// Where the writing for a name goes.
struct OutputPlace {
  std::filesystem::path name;    // as given
  std::filesystem::path target;  // the regular file that is replaced, every link followed; the name when in place
  bool in_place = false;         // not a regular file: written where it is
  bool folder = false;           // a folder, or a link to one: nothing can be written there
};
OutputPlace output_place(const std::filesystem::path& name);

// A file a run writes, under the name it is written under.
struct WrittenFile {
  std::filesystem::path name;
  bool in_place = false;  // the name itself, written where it is (see OutputPlace)
};

// Why `name` cannot be one of the files a program makes for itself ("is a
// symbolic link", "is a FIFO", "is a device", "is a folder", "is a second
// name of another file", ...); empty when the name is free or holds a
// regular file of one name, which a run that was killed leaves and which
// may be removed.
std::string in_the_way(const std::filesystem::path& name);

// Opens a run's file for writing: a file in place as it is (no creation, no
// truncation; a FIFO without a reader is refused at once, never waited on),
// any other made afresh (a regular file of one name there is removed first,
// anything else refused). Returns a descriptor open for reading and writing
// (writing only in place); throws FileError naming the file.
int open_output(const WrittenFile& file);

// Writes `text` as the whole of the file `name`, by the rules above; the
// temporary file beside the target is made exclusively and is gone
// afterwards, whatever happened. The file replaced keeps its permissions. An
// empty string on success, otherwise the system's reason.
std::string write_file_safely(const std::filesystem::path& name, std::string_view text);

}  // namespace zandor
