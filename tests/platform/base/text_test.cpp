// Code-page helpers, atoms and formatting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/atoms.h"
#include "platform/base/codepage.h"
#include "platform/base/wsprintf.h"

namespace {

// The bytes are 1 + 2 + 3 + 4 + 1 = 11 long, so characters start at offsets 0, 1, 3, 6 and 10; the
// steps and cut lengths expected below follow from these.
const char kMixed[] = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a, e-acute, euro, emoji, z

TEST(CodePage, CharNextAndPrevStepWholeSequences) {
  const char* p = kMixed;
  const int steps[] = {1, 2, 3, 4, 1};
  for (int step : steps) {
    const char* next = CharNextA(p);
    EXPECT_EQ(next - p, step);
    EXPECT_EQ(CharPrevA(kMixed, next), p);
    p = next;
  }
  EXPECT_EQ(CharNextA(p), p);  // at the terminator
  EXPECT_EQ(CharPrevA(kMixed, kMixed), kMixed);
  // Stray continuation bytes and cut sequences step one byte.
  const char broken[] = "\x80\xC3z";
  EXPECT_EQ(CharNextA(broken), broken + 1);
  EXPECT_EQ(CharNextA(broken + 1), broken + 2);
  EXPECT_EQ(CharPrevA(broken, broken + 2), broken + 1);
  EXPECT_FALSE(IsDBCSLeadByte(0xC3));
}

TEST(CodePage, CutsOnCharacterBoundaries) {
  struct Case {
    int max;
    int expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {5, 3}, {6, 6}, {9, 6}, {10, 10}, {11, 11}, {50, 11}};
  // A limit inside a sequence falls back to that sequence's start: 5 lies within the euro sign at
  // bytes 3 to 5, so the cut is 3, and 9 lies within the emoji, so it is 6. A limit beyond the
  // text gives its whole length, 11.
  for (const auto& c : cases) EXPECT_EQ(CharCutLength(kMixed, c.max), c.expected) << c.max;

  char out[8];
  lstrcpynA(out, kMixed, 6);  // room for 5 bytes: "a" + e-acute, not half the euro sign
  EXPECT_STREQ(out, "a\xC3\xA9");
  // A size of 1 leaves room for the terminator alone.
  lstrcpynA(out, "abc", 1);
  EXPECT_STREQ(out, "");
}

TEST(CodePage, CaseMappingTouchesAsciiOnly) {
  char text[] = "ab\xC3\xA9Z1";
  EXPECT_EQ(CharUpperA(text), text);
  EXPECT_STREQ(text, "AB\xC3\xA9Z1");
  CharLowerA(text);
  EXPECT_STREQ(text, "ab\xC3\xA9z1");
  // A value too small to be a pointer is taken as a character, and the mapped character comes back
  // in the pointer's place.
  EXPECT_EQ((uintptr_t)CharUpperA((LPSTR)(uintptr_t)'q'), (uintptr_t)'Q');
}

TEST(Atoms, CountedCaseInsensitiveAndIntegerAtoms) {
  ATOM a = GlobalAddAtomA("Texture S1");
  ASSERT_GE(a, MAXINTATOM);
  EXPECT_EQ(GlobalAddAtomA("TEXTURE s1"), a);
  EXPECT_EQ(GlobalFindAtomA("texture S1"), a);
  char name[64];
  EXPECT_EQ(GlobalGetAtomNameA(a, name, sizeof(name)), 10u);
  EXPECT_STREQ(name, "Texture S1");
  EXPECT_EQ(GlobalGetAtomNameA(a, name, 4), 3u);  // cut to the buffer
  EXPECT_STREQ(name, "Tex");

  // The two adds above hold one reference each and the lookups hold none, so the name goes with
  // the second delete. Zero means success here; a failed delete hands the atom back.
  EXPECT_EQ(GlobalDeleteAtom(a), 0);  // one reference left
  EXPECT_EQ(GlobalFindAtomA("Texture S1"), a);
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtomA("Texture S1"), 0);
  EXPECT_EQ(GlobalDeleteAtom(a), a);  // gone

  // Integer atoms lie below MAXINTATOM and need no stored name: "#123" is the number itself, and
  // asking for its name builds that text again.
  EXPECT_EQ(GlobalAddAtomA("#123"), 123);
  EXPECT_EQ(GlobalAddAtomA(MAKEINTATOM(77)), 77);
  EXPECT_EQ(GlobalGetAtomNameA(123, name, sizeof(name)), 4u);
  EXPECT_STREQ(name, "#123");
  EXPECT_EQ(GlobalAddAtomA(""), 0);
  EXPECT_EQ(GlobalAddAtomA(std::string(256, 'x').c_str()), 0);
  EXPECT_NE(GlobalAddAtomA(std::string(255, 'x').c_str()), 0);
}

TEST(Wsprintf, FormatsThe32BitForms) {
  char b[1100];
  auto f = [&](auto... args) {
    wsprintfA(b, args...);
    return std::string(b);
  };
  EXPECT_EQ(f("%d|%5d|%-5d|%05d", -12, 34, 56, -7), "-12|   34|56   |-0007");
  EXPECT_EQ(f("%ld %lu %lx %X", (LONG)-1, (ULONG)4000000000u, (ULONG)0xBEEF, 255u), "-1 4000000000 beef FF");
  EXPECT_EQ(f("%s|%.2s|%c|%%|%s", "abc", "xyz", 'q', (const char*)nullptr), "abc|xy|q|%|(null)");
  // Precision counts bytes, not characters: 2 takes one whole e-acute, where two characters would
  // take 4 bytes.
  EXPECT_EQ(f("%.2s", "\xC3\xA9\xC3\xA9"), "\xC3\xA9");
  std::string big(2000, 'y');
  // Output stops at 1024 characters, so b, with 1100 bytes, also holds the terminator.
  EXPECT_EQ(wsprintfA(b, "%s", big.c_str()), 1024);
  EXPECT_EQ(strlen(b), 1024u);
}

}  // namespace
