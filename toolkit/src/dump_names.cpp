#include "zandor/toolkit/dump_names.h"

#include <filesystem>
#include <system_error>

namespace zandor::toolkit {

namespace {

// Numbers tried before a dump gives up on finding a name no file has.
constexpr int free_name_attempts = 100000;

}  // namespace

std::string dump_file_name(std::string_view base, int number) {
  std::string name(base);
  name += '_';
  name += std::to_string(number);
  name += ".bmp";
  return name;
}

std::optional<std::string> take_free_dump_name(DumpCounter& counter, std::string_view base) {
  std::error_code ec;
  for (int k = 0; k < free_name_attempts; ++k) {
    std::string path = dump_file_name(base, counter.next());
    if (!std::filesystem::exists(path, ec)) return path;
  }
  return std::nullopt;
}

}  // namespace zandor::toolkit
