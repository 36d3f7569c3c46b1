/*
 * Checks the string and VARIANT layer through its public calls: UTF-8 goes in, the 16-bit
 * characters are compared, and UTF-8 comes back out. The string tests cover malformed input, lone
 * surrogates, embedded zeros and null; the VARIANT tests cover who owns a string after a copy and
 * what a refused type leaves behind. A string is freed either by the test that allocated it or
 * through the VARIANT that holds it.
 */
#include "platform/ole/variant.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
  const char* in;
  std::u16string chars;  // the string's 16-bit characters
  const char* back;      // its UTF-8 form again
};

TEST(Bstr, Utf8EdgesGiveCharactersAndBack) {
  const Utf8Case cases[] = {
      {"", u"", ""},
      {"abc", u"abc", "abc"},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
      // Past U+FFFF: a surrogate pair, and one code point again.
      {"\xF0\x9F\x98\x80", u"\U0001F600", "\xF0\x9F\x98\x80"},
      // A cut sequence and a stray continuation byte become U+FFFD each.
      {"a\xE2\x82", u"a\uFFFD\uFFFD", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\x80z", u"\uFFFDz", "\xEF\xBF\xBDz"},
  };
  for (const Utf8Case& c : cases) {
    BSTR s = SysAllocStringUtf8(c.in);
    ASSERT_NE(s, nullptr) << c.in;
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(s), SysStringLen(s)), c.chars) << c.in;
    EXPECT_EQ(s[SysStringLen(s)], 0);
    EXPECT_EQ(BstrToUtf8(s), c.back) << c.in;
    SysFreeString(s);
  }
  EXPECT_EQ(SysAllocStringUtf8(nullptr), nullptr);
  EXPECT_EQ(BstrToUtf8(nullptr), "");
}

TEST(Bstr, UnpairedSurrogatesLeaveAsReplacement) {
  // 0xD83D is a high half followed by 'x', and 0xDE00 a low half with no high half before it, so
  // each becomes the three bytes EF BF BD: 3 + 1 + 3 = 7 bytes.
  const OLECHAR lone[] = {0xD83D, 'x', 0xDE00, 0};
  BSTR s = SysAllocString(lone);
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(BstrToUtf8(s), "\xEF\xBF\xBDx\xEF\xBF\xBD");
  SysFreeString(s);
}

TEST(Bstr, LengthCountsEmbeddedZeros) {
  // No terminator here: the length 3 alone says where the text ends, past the zero in the middle.
  const OLECHAR text[] = {'a', 0, 'b'};
  BSTR s = SysAllocStringLen(text, 3);
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(s[2], 'b');
  SysFreeString(s);
  BSTR blank = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(SysStringLen(blank), 2u);
  EXPECT_EQ(blank[0], 0);
  SysFreeString(blank);
  SysFreeString(nullptr);
}

TEST(Variant, CopyDuplicatesStringsAndClearFreesThem) {
  VARIANT a, b;
  VariantInit(&a);
  VariantInit(&b);
  a.vt = VT_BSTR;
  a.bstrVal = SysAllocStringUtf8("colour");
  ASSERT_EQ(VariantCopy(&b, &a), S_OK);
  EXPECT_EQ(b.vt, VT_BSTR);
  // Different pointers, so each VARIANT can free its own string.
  EXPECT_NE(b.bstrVal, a.bstrVal);
  EXPECT_EQ(BstrToUtf8(b.bstrVal), "colour");
  EXPECT_EQ(VariantCopy(&a, &a), S_OK);  // onto itself: nothing happens
  EXPECT_EQ(BstrToUtf8(a.bstrVal), "colour");
  // Copying a number over a string frees the string.
  VARIANT n;
  VariantInit(&n);
  n.vt = VT_R8;
  n.dblVal = 2.5;
  ASSERT_EQ(VariantCopy(&b, &n), S_OK);
  EXPECT_EQ(b.vt, VT_R8);
  EXPECT_EQ(b.dblVal, 2.5);
  EXPECT_EQ(VariantClear(&a), S_OK);
  EXPECT_EQ(a.vt, VT_EMPTY);
  EXPECT_EQ(a.bytes, 0u);
}

TEST(Variant, UnknownTypesAreRefusedAndLeftAlone) {
  VARIANT odd, dest;
  VariantInit(&odd);
  VariantInit(&dest);
  odd.vt = 9;  // an interface pointer: not a value this layer holds
  odd.bytes = 1234;
  EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
  EXPECT_EQ(odd.vt, 9);
  dest.vt = VT_I4;
  dest.lVal = 7;
  // The source's type must be checked before the destination is cleared, or dest would lose its 7.
  EXPECT_EQ(VariantCopy(&dest, &odd), DISP_E_BADVARTYPE);
  EXPECT_EQ(dest.vt, VT_I4);
  EXPECT_EQ(dest.lVal, 7);
}

}  // namespace
