/*
 * Checks CString from cutting and searching through editing, formatting and direct buffer access
 * to loading from resources. Most tests need no set-up. The last one builds a resource module in
 * memory from script text and makes it the current resource module, a shared setting that it
 * clears again before closing the module.
 */
#include "framework/core/fw_string.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/module_state.h"
#include "platform/rc/module_writer.h"
#include "platform/rc/script.h"
#include "platform/resource/resource.h"

namespace {

TEST(String, CutsAndSearchesStayInsideTheText) {
  // The slashes are at 4 and 7, "file.ext" starts at 8, the dot is at 12 and the length is 16.
  const CString text("path/to/file.ext");
  struct Case {
    CString got;
    const char* expected;
  };
  // Out-of-range arguments are clamped and raise no error. Mid(-3, 4) starts at 0 and still takes
  // four characters, giving "path", while Mid(12, 99) stops at the end, giving ".ext".
  const Case cases[] = {
      {text.Left(4), "path"},
      {text.Left(-1), ""},
      {text.Left(99), "path/to/file.ext"},
      {text.Mid(8), "file.ext"},
      {text.Mid(8, 4), "file"},
      {text.Mid(-3, 4), "path"},
      {text.Mid(20), ""},
      {text.Mid(12, 99), ".ext"},
      {text.Right(3), "ext"},
      {text.Right(99), "path/to/file.ext"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.got, c.expected);

  EXPECT_EQ(text.Find('/'), 4);
  EXPECT_EQ(text.Find('/', 5), 7);
  EXPECT_EQ(text.Find('/', 99), -1);
  EXPECT_EQ(text.Find('/', -1), -1);
  EXPECT_EQ(text.Find("file"), 8);
  // A start equal to the length is still valid, and an empty text is found right there; starts of
  // 99 and -1 give -1.
  EXPECT_EQ(text.Find("", 16), 16);
  EXPECT_EQ(text.Find("zip"), -1);
  EXPECT_EQ(text.ReverseFind('/'), 7);
  EXPECT_EQ(text.ReverseFind('#'), -1);
}

TEST(String, EditsInPlace) {
  CString text("  &Open...\tCtrl+O  ");
  text.TrimLeft();
  text.TrimRight();
  EXPECT_STREQ(text, "&Open...\tCtrl+O");
  EXPECT_EQ(text.Remove('&'), 1);
  EXPECT_EQ(text.Replace(".", ""), 3);
  EXPECT_STREQ(text, "Open\tCtrl+O");
  EXPECT_EQ(text.Replace("O", "OO"), 2);  // the replacement is not searched again
  EXPECT_STREQ(text, "OOpen\tCtrl+OO");

  // Case changes touch ASCII letters only; UTF-8 bytes stay as they are.
  CString mixed("gr\xc3\xbc\xc3\x9f Gott");
  mixed.MakeUpper();
  EXPECT_STREQ(mixed, "GR\xc3\xbc\xc3\x9f GOTT");
  mixed.MakeLower();
  EXPECT_STREQ(mixed, "gr\xc3\xbc\xc3\x9f gott");
  EXPECT_EQ(CString("Layout").CompareNoCase("LAYOUT"), 0);
  EXPECT_LT(CString("abc").Compare("abd"), 0);
  EXPECT_TRUE(CString(nullptr).IsEmpty());
}

TEST(String, FormatsAndHandsOutBuffers) {
  CString text;
  // The width of 5 in %05.1f counts the point and the decimal, so 3.5 becomes 003.5.
  text.Format("%s %d %05.1f", "value", -12, 3.5);
  EXPECT_STREQ(text, "value -12 003.5");
  CString longText;
  longText.Format("%300s|", "x");
  EXPECT_EQ(longText.GetLength(), 301);

  // Asks for room for 260 characters; the terminator comes on top, which is why snprintf may use
  // 261.
  char* buffer = text.GetBuffer(260);
  std::snprintf(buffer, 261, "%s", "C:/folder/name");
  // Without an argument the length is measured up to the terminator, so it must be in place by
  // now.
  text.ReleaseBuffer();
  EXPECT_STREQ(text, "C:/folder/name");
  EXPECT_EQ(text.GetLength(), 14);
  // Asking for 0 keeps the present text, and the explicit length then cuts it to two characters.
  text.GetBuffer(0);
  text.ReleaseBuffer(2);
  EXPECT_STREQ(text, "C:");

  const CString joined = CString("a") + "b" + CString('c', 2) + 'd';
  EXPECT_STREQ(joined, "abccd");
  EXPECT_TRUE(joined == "abccd");
}

TEST(String, LoadsStringsOfAnyLengthFromTheResourceModule) {
  // 1000 bytes of three-byte characters: longer than the first buffer and not cut mid-character.
  std::string longText;
  for (int i = 0; i < 333; ++i) longText += "\xe2\x82\xac";
  RcScript script;
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(RcParseText("strings {\n  21779 \"Bad stream %s\"\n  21780 \"" + longText + "\"\n}\n",
                          "test.lrc", ".", &script, &error))
      << error;
  ASSERT_TRUE(RcBuildModule(script, &bytes, &error)) << error;
  const HMODULE module = ResModuleOpenMemory(bytes.data(), bytes.size());
  ASSERT_NE(module, 0u);
  AfxSetResourceHandle(module);

  CString text("old");
  EXPECT_TRUE(text.LoadString(21779));
  EXPECT_STREQ(text, "Bad stream %s");
  EXPECT_TRUE(text.LoadString(21780));
  EXPECT_EQ(std::string(text), longText);
  // A failed load empties the string, so the text of the previous load does not linger.
  EXPECT_FALSE(text.LoadString(4));
  EXPECT_TRUE(text.IsEmpty());

  // The handle is cleared before the module is closed, so that no lookup can reach a closed
  // module. The last check then finds no module to load from.
  AfxSetResourceHandle(0);
  ResModuleClose(module);
  EXPECT_FALSE(text.LoadString(21779));
}

}  // namespace
