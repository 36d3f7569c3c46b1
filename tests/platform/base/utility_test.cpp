/*
 * Checks path conversion, bounded path copies and joins, the tick counter and rounded integer
 * scaling. The path cases reuse their buffers, so a refused call can be seen to leave the earlier
 * text whole. The tick case hands the real clock back before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/lasterror.h"
#include "platform/base/paths.h"
#include "platform/base/tick.h"

namespace {

TEST(Paths, BothSeparatorsAndNoCutting) {
  EXPECT_EQ(PathToHost("a\\b/c\\d.txt"), "a/b/c/d.txt");
  EXPECT_STREQ(PathFileName("dir\\sub/name.ext"), "name.ext");
  EXPECT_STREQ(PathFileName("name"), "name");

  char buffer[8] = "keep";
  EXPECT_FALSE(PathCopy(buffer, sizeof(buffer), "12345678"));  // 8 bytes + terminator
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILENAME_EXCED_RANGE);
  EXPECT_STREQ(buffer, "keep");
  EXPECT_TRUE(PathCopy(buffer, sizeof(buffer), "1234567"));

  char joined[MAX_PATH];
  EXPECT_TRUE(PathJoin(joined, MAX_PATH, "/tmp", "x"));
  EXPECT_STREQ(joined, "/tmp/x");
  EXPECT_TRUE(PathJoin(joined, MAX_PATH, "c:\\tmp\\", "x"));
  EXPECT_STREQ(joined, "c:\\tmp\\x");
  // "/tmp", a separator and MAX_PATH - 5 letters make exactly MAX_PATH characters, leaving no room
  // for the terminator.
  std::string longName(MAX_PATH - 5, 'n');
  EXPECT_FALSE(PathJoin(joined, MAX_PATH, "/tmp", longName.c_str()));
  EXPECT_STREQ(joined, "c:\\tmp\\x");
  EXPECT_FALSE(PathFitsMax(std::string(MAX_PATH, 'a').c_str()));
  EXPECT_TRUE(PathFitsMax(std::string(MAX_PATH - 1, 'a').c_str()));
}

TEST(Tick, VirtualClockMovesOnlyWhenTold) {
  TickSetVirtual(0xFFFFFFF0u);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  TickAdvance(0x20);
  EXPECT_EQ(GetTickCount(), 0x10u);  // wrapped
  TickSetVirtual(5);                 // a clock that ran backwards
  EXPECT_EQ(GetTickCount(), 5u);
  TickUseRealClock();
  DWORD a = GetTickCount();
  DWORD b = GetTickCount();
  // The unsigned difference stays small even if the counter wraps between the two reads.
  EXPECT_LE(b - a, 1000u);
}

TEST(MulDiv, RoundsHalfAwayFromZero) {
  struct Case {
    // 5 * 100 / 255 is 1.96, giving 2. A zero divisor or a result beyond 32 bits gives -1, while a
    // large product alone is fine if the quotient fits.
    int a, b, c, expected;
  } cases[] = {{5, 100, 255, 2}, {128, 100, 255, 50}, {-3, 1, 2, -2}, {3, 1, 2, 2}, {3, -1, 2, -2},
               {1, 1, 0, -1}, {0x7FFFFFFF, 2, 1, -1}, {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}};
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

}  // namespace
