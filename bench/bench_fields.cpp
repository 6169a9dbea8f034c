// Speed of the report's fixed-width fields and of the record files: one
// million E12.4 and F10.3 fields written from a cached layout, beside the C
// library's snprintf("%E") of the same values in the same run, and one million
// 8-byte records written to and read back from a scratch file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <cmath>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/record_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Values of the kind a report prints: both signs, magnitudes from 1e-6 to 1e9.
std::vector<double> sample_values(std::size_t n) {
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-6, 8);
  std::vector<double> v(n);
  for (auto& x : v) x = mantissa(random) * std::pow(10.0, exponent(random));
  return v;
}

// Counts what is written and keeps nothing, so that both sides measure the
// making of the text, not the storing of it.
class CountingSink : public std::streambuf {
 public:
  std::size_t size() const { return size_; }

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    size_ += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    ++size_;
    return c;
  }

 private:
  std::size_t size_ = 0;
};

constexpr int repeats = 3;  // best of three: the machine may be busy

// Fields per second through write_fmt, 1000 values per call (the layout
// starts again on a new line every 10 values).
double layout_rate(const std::vector<double>& values, const char* layout, std::size_t* bytes) {
  constexpr std::size_t chunk = 1000;
  double best = 0.0;
  for (int r = 0; r < repeats; ++r) {
    CountingSink sink;
    std::ostream out(&sink);
    const auto start = Clock::now();
    for (std::size_t i = 0; i < values.size(); i += chunk) {
      const zandor::FieldArg arg(std::span<const double>(values.data() + i, chunk));
      zandor::write_fmt(out, layout, std::span<const zandor::FieldArg>(&arg, 1));
    }
    best = std::max(best, static_cast<double>(values.size()) / seconds_since(start));
    *bytes = sink.size();
  }
  return best;
}

double snprintf_rate(const std::vector<double>& values, std::size_t* bytes) {
  double best = 0.0;
  for (int r = 0; r < repeats; ++r) {
    std::size_t size = 0;
    char buf[32];
    const auto start = Clock::now();
    for (std::size_t i = 0; i < values.size(); ++i) {
      size += static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%12.4E", values[i]));
      if (i % 10 == 9) ++size;
    }
    best = std::max(best, static_cast<double>(values.size()) / seconds_since(start));
    *bytes = size;
  }
  return best;
}

}  // namespace

int main() {
  constexpr std::size_t n = 1'000'000;
  const auto values = sample_values(n);

  std::size_t bytes_e = 0, bytes_f = 0, bytes_c = 0;
  // Parse the layouts once outside the timing, as a run would on first use.
  zandor::format_lines("(10E12.4)", {1.0});
  zandor::format_lines("(10F10.3)", {1.0});
  const double c_rate = snprintf_rate(values, &bytes_c);
  const double e_rate = layout_rate(values, "(10E12.4)", &bytes_e);
  const double f_rate = layout_rate(values, "(10F10.3)", &bytes_f);
  std::printf("fields: %zu values per kind\n", n);
  std::printf("  E12.4 layout     %12.0f fields/s (%zu bytes)\n", e_rate, bytes_e);
  std::printf("  F10.3 layout     %12.0f fields/s (%zu bytes)\n", f_rate, bytes_f);
  std::printf("  snprintf %%12.4E  %12.0f fields/s (%zu bytes)\n", c_rate, bytes_c);
  std::printf("  E12.4 / snprintf %.2f\n", e_rate / c_rate);

  auto file = zandor::SequentialFile::scratch();
  zandor::RecordBuilder record;
  auto start = Clock::now();
  for (double x : values) {
    record.clear();
    file.write(record.f64(x));
  }
  file.rewind();
  const double write_rate = static_cast<double>(n) / seconds_since(start);
  std::vector<std::byte> back;
  std::size_t read_ok = 0;
  double sum = 0.0, expected_sum = 0.0;
  start = Clock::now();
  while (file.read(back) == zandor::ReadStatus::ok) {
    sum += zandor::RecordParser(back).f64();
    ++read_ok;
  }
  const double read_rate = static_cast<double>(read_ok) / seconds_since(start);
  for (double x : values) expected_sum += x;
  std::printf("records: %zu of 8 bytes\n", n);
  std::printf("  write %12.0f records/s\n", write_rate);
  std::printf("  read  %12.0f records/s (%zu read back%s)\n", read_rate, read_ok,
              read_ok == n && sum == expected_sum ? ", all equal" : ", MISMATCH");

  const bool ok = e_rate >= c_rate && read_ok == n && sum == expected_sum;
  std::printf("%s\n", ok ? "field writer at least as fast as snprintf" : "FIELD WRITER SLOWER THAN SNPRINTF");
  return ok ? 0 : 1;
}
