#include "zandor/common/unit_table.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "zandor/common/run_files.h"

namespace zandor {

struct UnitTable::Entry {
  std::unique_ptr<std::ofstream> owned;  // a formatted file of this table
  std::ostream* text = nullptr;          // owned or attached text stream
  std::optional<SequentialFile> sequential;
  std::optional<DirectFile> direct;
  std::string name;

  void close() {
    if (owned) {
      // A full disk shows only here, when the buffered text is written out.
      errno = 0;
      owned->close();
      const int err = errno;
      const bool failed = owned->fail();
      owned.reset();
      text = nullptr;
      if (failed) {
        throw FileError(" *** ERROR - Unable to write file \"" + name + "\" (" +
                        (err != 0 ? std::strerror(err) : "the system gave no reason") + ")");
      }
    } else if (text != nullptr) {
      text->flush();
      text = nullptr;
    }
    if (sequential) {
      SequentialFile f = std::move(*sequential);
      sequential.reset();
      f.close();
    }
    if (direct) {
      DirectFile f = std::move(*direct);
      direct.reset();
      f.close();
    }
  }
};

UnitTable::UnitTable() = default;

UnitTable::~UnitTable() {
  try {
    close_all();
  } catch (const FileError&) {
    // Nothing can be reported from here; the program's end closes units explicitly.
  }
}

void UnitTable::open_unit(int unit, const std::filesystem::path& name, int mode) {
  if (mode > 2) {
    // Opens nothing; the rewind that follows an open still applies.
    rewind(unit);
    return;
  }
  close(unit);
  auto entry = std::make_unique<Entry>();
  entry->name = name.string();
  if (mode == static_cast<int>(OpenMode::scratch)) {
    entry->name.clear();
    entry->sequential.emplace(SequentialFile::scratch());
  } else if (mode == static_cast<int>(OpenMode::formatted)) {
    // Lines end in LF alone; readers of the project strip a CR.
    auto out = std::make_unique<std::ofstream>(name, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!*out) {
      throw FileError(" *** ERROR - Unable to open file \"" + entry->name + "\" (" + std::strerror(errno) + ")");
    }
    entry->text = out.get();
    entry->owned = std::move(out);
  } else if (mode == static_cast<int>(OpenMode::sequential)) {
    entry->sequential.emplace(SequentialFile::create(name));
  } else {
    entry->direct.emplace(DirectFile::create(name, static_cast<std::size_t>(-static_cast<long>(mode))));
  }
  units_[unit] = std::move(entry);
}

void UnitTable::attach_text(int unit, std::ostream& out) {
  close(unit);
  auto entry = std::make_unique<Entry>();
  entry->text = &out;
  units_[unit] = std::move(entry);
}

namespace {
[[noreturn]] void not_open(int unit, const char* as) {
  throw std::logic_error("unit " + std::to_string(unit) + " is not open as a " + as + " file");
}
}  // namespace

std::ostream& UnitTable::text(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end() || it->second->text == nullptr) not_open(unit, "text");
  return *it->second->text;
}

SequentialFile& UnitTable::sequential(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end() || !it->second->sequential) not_open(unit, "sequential");
  return *it->second->sequential;
}

DirectFile& UnitTable::direct(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end() || !it->second->direct) not_open(unit, "direct-access");
  return *it->second->direct;
}

bool UnitTable::is_open(int unit) const { return units_.contains(unit); }

void UnitTable::rewind(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  Entry& e = *it->second;
  if (e.sequential) e.sequential->rewind();
  if (e.owned) e.owned->seekp(0);
}

void UnitTable::flush(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  Entry& e = *it->second;
  if (e.sequential) e.sequential->flush();
  if (e.direct) e.direct->flush();
}

void UnitTable::close(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  std::unique_ptr<Entry> entry = std::move(it->second);
  units_.erase(it);
  entry->close();
}

void UnitTable::close_all() {
  // Every unit is closed even when one fails; the first failure is reported.
  std::optional<FileError> first;
  while (!units_.empty()) {
    try {
      close(units_.begin()->first);
    } catch (const FileError& e) {
      if (!first) first = e;
    }
  }
  if (first) throw *first;
}

std::filesystem::path job_file_name(const RunFileNames& names, std::string_view extension) {
  std::string name = names.input_directory.string();
  if (!name.empty() && name.back() != '/') name += '/';
  name += names.base_name;
  if (!extension.empty() && extension.front() != ' ') {
    name += '.';
    name += extension.substr(0, 3);
  }
  return name;
}

std::filesystem::path written_job_file_name(const RunFileNames& names, std::string_view extension) {
  return job_file_name(names, extension).string() + names.written_suffix;
}

void open_job_file(UnitTable& units, const RunFileNames& names, int unit, std::string_view extension,
                   int mode) {
  units.open_unit(unit, written_job_file_name(names, extension), mode);
}

}  // namespace zandor
