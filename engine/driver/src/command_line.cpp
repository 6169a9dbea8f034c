/*
 * Turns program arguments into a CommandLine. The keys are M: megabytes, I: input and O: output.
 * Words without a key after I: or O: join that name with single blanks, so a path split at its
 * spaces is rebuilt. A ? or /? anywhere ends parsing with only usage set. store_words turns
 * megabytes into a store size in words.
 */
#include "zandor/driver/command_line.h"

#include <cctype>
#include <algorithm>
#include <charconv>

namespace zandor::driver {

namespace {

// The letter may be either case and a colon must follow, so "m:64" matches 'M'.
bool key_is(std::string_view arg, char key) {
  return arg.size() >= 2 && std::toupper(static_cast<unsigned char>(arg[0])) == key && arg[1] == ':';
}

// An integer in free form: surrounding blanks allowed, nothing else.
std::optional<int> parse_list_integer(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // One plus sign is allowed, but not a blank after it: " 5" fails in from_chars.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text fails, and so does "12x" because the parse stops short of the end.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string> args) {
  enum class Collecting { none, input, output };
  CommandLine line;
  Collecting collecting = Collecting::none;
  for (const std::string& arg : args) {
    if (arg.empty()) continue;
    const std::string_view a = arg;
    if (a.front() == '?' || a.starts_with("/?")) {
      line.usage = true;
      return line;
    }
    if (key_is(a, 'M')) {
      if (auto m = parse_list_integer(a.substr(2))) {
        line.megabytes = *m;
      } else {
        line.bad_megabytes = true;
      }
      // After M:, further words without a key are unknown rather than part of a name.
      collecting = Collecting::none;
    } else if (key_is(a, 'I')) {
      line.input = a.substr(2);
      collecting = Collecting::input;
    } else if (key_is(a, 'O')) {
      line.output = a.substr(2);
      collecting = Collecting::output;
    } else if (collecting == Collecting::input) {
      line.input += ' ';
      line.input += a;
    } else if (collecting == Collecting::output) {
      line.output += ' ';
      line.output += a;
    } else if (!(key_is(a, 'S') && &arg == &args.front())) {
      line.unknown.push_back(arg);
    }
  }
  return line;
}

std::int64_t store_words(int megabytes) {
  constexpr std::int64_t default_words = 2'350'000;
  const std::int64_t m = std::min(megabytes, largest_store_megabytes);
  // For example, m = 64 gives 7,687,500 words. Any m of 8 or less, zero and negatives included,
  // gets the default.
  if (m > 8) return 125'000 * m - 312'500;  // (m - 2.5) MB of 8-byte words
  return default_words;
}

}  // namespace zandor::driver
