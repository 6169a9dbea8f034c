#include "zandor/common/maxima_records.h"

#include <gtest/gtest.h>

namespace zandor {
namespace {

// The places read back in table order, the file's clean end gives nothing,
// and a record of the wrong size (or a missing zero record) is rejected.
TEST(MaximaRecords, ReadBackAndDamaged) {
  MaximaPlaces m;
  for (int e = 0; e < 13; ++e) {
    m.load_case[e] = e + 1;
    m.pile[e] = 100 + e;
  }
  auto f = SequentialFile::scratch();
  write_maxima_places(f, m);
  f.rewind();
  const auto back = read_maxima_places(f);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->load_case, m.load_case);
  EXPECT_EQ(back->pile, m.pile);
  EXPECT_FALSE(read_maxima_places(f));

  auto short_file = SequentialFile::scratch();
  RecordBuilder r;
  for (int k = 0; k < 25; ++k) r.i32(k);
  short_file.write(r);
  short_file.rewind();
  EXPECT_THROW(read_maxima_places(short_file), FileError);

  auto no_zeros = SequentialFile::scratch();
  RecordBuilder places;
  for (int k = 0; k < 26; ++k) places.i32(k);
  no_zeros.write(places);
  no_zeros.rewind();
  EXPECT_THROW(read_maxima_places(no_zeros), FileError);
}

}  // namespace
}  // namespace zandor
