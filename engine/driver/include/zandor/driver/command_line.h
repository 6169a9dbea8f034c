#pragma once
// The engine's command line: m:#megs, i:input, o:output, ? or /? for the usage text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zandor::driver {

struct CommandLine {
  int megabytes = 0;         // 0 when m: is absent
  bool bad_megabytes = false;  // m: followed by something that is not an integer
  bool usage = false;        // ? or /? was met; the remaining arguments were not looked at
  std::string input;         // empty: chosen by dialog
  std::string output;
  // Arguments that are no option and follow no name, as given. An "s:" in
  // first place is not among them: the graphics start-up reads it.
  std::vector<std::string> unknown;
};

// Takes the arguments after the program name. Words that follow i: or o: are
// joined to that name with one blank, so a path split at a blank comes back whole.
CommandLine parse_command_line(std::span<const std::string> args);

// The usage text's layout.
inline constexpr std::string_view usage_layout =
    "(' Tevrada Pier - Analysis segment',/,' Command line option is:',/,/,"
    "' ZANDOR m:#megs i:input file  o:output file',/,/,"
    "' Where  #megs is the number of megabytes of RAM',/,"
    "' you will allow the program to use.  The default is 16',/,"
    "' Megs.  You can give a number larger than your Physical',/,"
    "'  Memory and the program will use your hard disk - BUT',/,"
    "' it will run slower.  You can also specify the input and',/,"
    "' output file names.  For example:',/,/,"
    "' #zandor m:16 i:\\zandor\\examp.in o:\\zandor\\examp.out',/,"
    "' Says use 16 Megs of memory and the given files.',/)";

// The largest megabyte count a store is sized by; a larger one is taken as it.
constexpr int largest_store_megabytes = 2000;

// Work-store size in 8-byte words for a megabyte count.
std::int64_t store_words(int megabytes);

}  // namespace zandor::driver
