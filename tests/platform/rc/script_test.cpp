/*
 * Parses script texts and compares the resources they yield, found by type and id, with expected
 * bytes. Most scripts are literals parsed under the name t.lrc, which is why that name stands in
 * the expected places and messages; the include test uses real files in a temporary folder.
 * Failing scripts are checked by their message, which starts with file and line.
 */
#include "platform/rc/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/resource/format.h"

namespace {

namespace fs = std::filesystem;

// Gives the first match or null. The pointer leads into script.resources, so it must not be used
// after the script is parsed into again.
const RcResource* Find(const RcScript& script, uint32_t type, uint32_t id) {
  for (const RcResource& r : script.resources) {
    if (r.type == type && r.id == id) return &r;
  }
  return nullptr;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// A fresh folder for files that a script reads.
fs::path TempFolder(const char* name) {
  // The named folder lies inside one folder per process, so runs at the same time do not disturb
  // each other. A test cleans up by removing the parent.
  const fs::path dir = fs::temp_directory_path() / ("limner-rc-" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(RcScript, StringsAreUtf8WithTheirTerminator) {
  RcScript script;
  std::string error;
  // Two levels of escapes meet here: \\t and \\x41 reach the script as its own escapes, while
  // \xC3\xA9 are raw UTF-8 bytes already in the script text.
  ASSERT_TRUE(RcParseText("strings {\n  2 \"a\\tb\\n\\\"q\\\"\\\\\\x41 \xC3\xA9\"\n  7 \"\"\n}\n",
                          "t.lrc", ".", &script, &error))
      << error;
  const RcResource* two = Find(script, RT_STRING, 2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->bytes, Bytes({'a', '\t', 'b', '\n', '"', 'q', '"', '\\', 'A', ' ', 0xC3, 0xA9, 0}));
  // The place is the line of the entry itself, not that of the word "strings".
  EXPECT_EQ(two->where, "t.lrc:2");
  ASSERT_NE(Find(script, RT_STRING, 7), nullptr);
  // An empty text is still a resource, made of its zero byte.
  EXPECT_EQ(Find(script, RT_STRING, 7)->bytes, Bytes({0}));
}

TEST(RcScript, NamesExpressionsAndDataWidths) {
  RcScript script;
  std::string error;
  ASSERT_TRUE(RcParseText("define A 0x10\n"
                          "define B A | 1 + 2\n"
                          "define A 16\n"  // the same value again is no conflict
                          "data 4096 9 { u8 B -1 u16 0x1234 (A + 1) u32 -2 \"ab\" }\n",
                          "t.lrc", ".", &script, &error))
      << error;
  const RcResource* data = Find(script, 4096, 9);
  ASSERT_NE(data, nullptr);
  // B is 0x10 | 1 + 2 = 0x13. A width holds until the next one is named, so u8 covers B and -1,
  // and u16 covers 0x1234 and A + 1 = 0x11. Numbers are little-endian, and the quoted text adds
  // its bytes without a terminator.
  EXPECT_EQ(data->bytes,
            Bytes({0x13, 0xFF, 0x34, 0x12, 0x11, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b'}));
}

// A menu made like another has the same tree, each text cut at its tab, and is defined once.
TEST(RcScript, MenuLikeAnotherCutsTheTextsAtTheirTabs) {
  RcScript like, plain;
  std::string error;
  // The tabs here are real tab characters within the quoted texts, not the script's \t escape.
  ASSERT_TRUE(RcParseText("menu 5 { popup \"&File\tT\" { item 7 \"&New\tTMA\" grayed separator\n"
                          "  popup \"Sub\" { item 8 \"Deep\tC\" } } item 9 \"Top\" }\n"
                          "menu 6 like 5\n",
                          "t.lrc", ".", &like, &error))
      << error;
  ASSERT_TRUE(RcParseText("menu 6 { popup \"&File\" { item 7 \"&New\" grayed separator\n"
                          "  popup \"Sub\" { item 8 \"Deep\" } } item 9 \"Top\" }\n",
                          "t.lrc", ".", &plain, &error))
      << error;
  ASSERT_NE(Find(like, RT_MENU, 6), nullptr);
  // Comparing with the same menu written out by hand avoids spelling out the template's bytes.
  EXPECT_EQ(Find(like, RT_MENU, 6)->bytes, Find(plain, RT_MENU, 6)->bytes);
  EXPECT_NE(Find(like, RT_MENU, 5)->bytes, Find(like, RT_MENU, 6)->bytes)
      << "the source keeps its letters";
  EXPECT_FALSE(
      RcParseText("menu 5 { item 1 \"a\" }\nmenu 5 like 5\n", "t.lrc", ".", &like, &error));
  EXPECT_EQ(error, "t.lrc:2: resource 5 of type 4 is defined twice");
}

// A built-in menu layout: the header, the document menu (texts cut at the tab, separators by
// their marker), tag 15, the context menus and the closing 13.
TEST(RcScript, AMenuLayoutIsTheStreamOfItsTwoMenus) {
  RcScript script;
  std::string error;
  ASSERT_TRUE(RcParseText("strings { 10100 \"Ab\" 21791 \"-\" 21792 \"0\" }\n"
                          "menu 5 { popup \"&F\tT\" { item 7 \"N\tTMA\" separator } }\n"
                          "menu 6 { popup \"C\" { item 0x203 \"x\" } }\n"
                          "menulayout 201 menus 5 context 6\n",
                          "t.lrc", ".", &script, &error))
      << error;
  const RcResource* layout = Find(script, RC_LAYOUT_TYPE, 201);
  ASSERT_NE(layout, nullptr);
  // Texts carry a length byte instead of a terminator. In the entries that start with 11, 0 the
  // text is followed by a four-byte id, zero for pop-ups and separators: 0x203 gives 3, 2, 0, 0.
  // The separator's text "-" is string 21791.
  EXPECT_EQ(layout->bytes,
            Bytes({2, 'A', 'b', 13, 'L', 'i', 'm', 'n', 'e', 'r', ' ', 'l', 'a', 'y', 'o', 'u', 't',
                   5, 'M', 'e', 'n', 'u', 's', 0x02, 0xA4, 0xBC, 0x0B, 12, 0,
                   11, 0, 2, '&', 'F', 0, 0, 0, 0,
                   11, 0, 1, 'N', 7, 0, 0, 0,
                   11, 0, 1, '-', 0, 0, 0, 0, 13, 0,
                   15, 0,
                   11, 0, 1, 'C', 0, 0, 0, 0,
                   11, 0, 1, 'x', 3, 2, 0, 0, 13, 0,
                   13, 0}));
  EXPECT_FALSE(RcParseText("strings { 10100 \"Ab\" }\nmenu 5 { popup \"P\" { item 1 \"a\" } }\n"
                           "menulayout 201 menus 5 context 5\n",
                           "t.lrc", ".", &script, &error));
  // The string was defined in the parse above, but each parse needs its own. The message names the
  // line of the menulayout statement, which needs the string.
  EXPECT_EQ(error, "t.lrc:3: string 21791 is not defined before");
}

TEST(RcScript, IncludesAndFilesAreTakenFromTheIncludingFolder) {
  const fs::path dir = TempFolder("include");
  WriteFile(dir / "main.lrc", "include \"sub/part.lrc\"\nstrings { 1 \"main\" }\n");
  // blob.bin is named without a folder and lies beside part.lrc, so it is found only if names are
  // resolved from the file that holds them, not from main.lrc.
  WriteFile(dir / "sub/part.lrc", "define N 5\ndata 21504 N \"blob.bin\"\n");
  WriteFile(dir / "sub/blob.bin", "xyz");

  RcScript script;
  std::string error;
  ASSERT_TRUE(RcParseFile((dir / "main.lrc").string(), &script, &error)) << error;
  ASSERT_NE(Find(script, 21504, 5), nullptr);
  EXPECT_EQ(Find(script, 21504, 5)->bytes, Bytes({'x', 'y', 'z'}));
  EXPECT_EQ(Find(script, 21504, 5)->where, (dir / "sub/part.lrc").string() + ":2");
  const std::vector<std::string> files = {(dir / "main.lrc").string(),
                                          (dir / "sub/part.lrc").string(),
                                          (dir / "sub/blob.bin").string()};
  // Files are listed in the order they are reached, data files included.
  EXPECT_EQ(script.files, files);

  WriteFile(dir / "a.lrc", "include \"b.lrc\"\n");
  WriteFile(dir / "b.lrc", "\ninclude \"a.lrc\"\n");
  EXPECT_FALSE(RcParseFile((dir / "a.lrc").string(), &script, &error));
  // The cycle is reported where it closes, at the second include. The message begins with the
  // temporary path, hence the search instead of a comparison.
  EXPECT_NE(error.find("b.lrc:2: include cycle"), std::string::npos) << error;
  fs::remove_all(dir.parent_path());
}

struct ErrorCase {
  const char* script;
  const char* error;  // expected start of the message after "t.lrc:"
};

TEST(RcScript, ErrorsNameTheFileAndLine) {
  const ErrorCase cases[] = {
      {"bogus", "1: unknown statement 'bogus'"},
      {"strings {\n 1 \"a\"\n 1 \"b\" }", "3: resource 1 of type 6 is defined twice"},
      {"strings { 1 \"abc }", "1: unterminated text"},
      {"strings { 1 \"\\q\" }", "1: unknown escape \\q"},
      {"strings { 1 \"\\x00\" }", "1: a text cannot hold a zero byte"},
      {"strings { 1 \"\\xFF\" }", "1: text is not valid UTF-8"},
      {"strings { 70000 \"a\" }", "1: resource id out of range"},
      {"strings { 0x1FFFFFFFF \"a\" }", "1: number too large"},
      {"strings { 12ab \"a\" }", "1: malformed number"},
      {"strings { X \"a\" }", "1: unknown name 'X'"},
      {"strings { 1 \"a\"", "1: expected a number"},
      {"define A 1\ndefine A 2", "2: 'A' is defined with another value"},
      {"menu 1 { }", "1: a menu needs an item"},
      {"menu 1 { popup \"x\" {\n} }", "2: a pop-up needs an item"},
      {"menu 1 { item 2 }", "1: expected a quoted text"},
      {"menu 1 like 2", "1: menu 2 is not defined before"},
      {"dialog 1 { rect 0 0 40000 10 }", "1: width out of range"},
      {"dialog 1 { rect 0 0 1 1 colour 3 }", "1: expected a dialog field or 'control'"},
      {"dialog 1 { control 70000 \"Button\" \"\" rect 0 0 1 1 }", "1: control id out of range"},
      {"dialog 1 { control 1 \"Button\" \"\" 0 0 1 1 }", "1: expected 'rect'"},
      {"accelerators 1 { char \"ab\" 5 }", "1: a character key is one ASCII character"},
      {"accelerators 1 { key 0x100 5 }", "1: virtual key out of range"},
      {"accelerators 1 { }", "1: an accelerator table needs an entry"},
      {"include \"missing.lrc\"", "1: cannot read"},
      {"bitmap 1 \"missing.bmp\"", "1: cannot read"},
      {"data 0 1 { }", "1: resource type out of range"},
      {"data 300 1 { u8 256 }", "1: value out of range"},
      {"strings { 1 \"a\" } @", "1: unexpected character '@'"},
  };
  for (const ErrorCase& c : cases) {
    RcScript script;
    std::string error;
    // The folder does not exist, which makes the cases with missing files fail on reading.
    EXPECT_FALSE(RcParseText(c.script, "t.lrc", "/nonexistent", &script, &error)) << c.script;
    // rfind with position 0 can match at the start only, so this tests a prefix and the rest of
    // the message stays free.
    EXPECT_EQ(error.rfind(std::string("t.lrc:") + c.error, 0), 0u) << c.script << " gave " << error;
  }
}

}  // namespace
