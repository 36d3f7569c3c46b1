// The compiled layouts of dialogs, menus and accelerator tables, byte for byte.
#include <gtest/gtest.h>

#include "platform/rc/script.h"
#include "platform/resource/format.h"

namespace {

std::vector<uint8_t> Compile(const char* text, uint32_t type, uint32_t id) {
  RcScript script;
  std::string error;
  EXPECT_TRUE(RcParseText(text, "t.lrc", ".", &script, &error)) << error;
  for (const RcResource& r : script.resources) {
    if (r.type == type && r.id == id) return r.bytes;
  }
  ADD_FAILURE() << "resource missing";
  return {};
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

TEST(RcEncode, DialogTemplate) {
  const auto bytes = Compile(
      "dialog 7 {\n"
      "  rect 1 -2 30 40  style 0x80000000  exstyle 8\n"
      "  menu 9  class \"K\"  caption \"H\xC3\xA9\"  font 8 \"F\"\n"
      "  control 100 0x80 \"OK\" rect 3 4 5 6 style 0x50010000\n"
      "  control -1 \"St\" 0x10 rect 0 0 1 1\n"
      "}\n",
      RT_DIALOG, 7);
  const auto expected = Bytes({
      0x40, 0x00, 0x00, 0x80,  // style, with the font flag
      0x08, 0x00, 0x00, 0x00,  // extended style
      0x02, 0x00,              // controls
      0x01, 0x00, 0xFE, 0xFF, 0x1E, 0x00, 0x28, 0x00,
      0xFF, 0xFF, 0x09, 0x00,                          // menu by ordinal
      'K', 0x00, 0x00, 0x00,                           // class by name
      'H', 0x00, 0xE9, 0x00, 0x00, 0x00,               // caption in UTF-16
      0x08, 0x00, 'F', 0x00, 0x00, 0x00,               // point size, face
      0x00, 0x00,                                      // to the control's 4-byte boundary
      0x00, 0x00, 0x01, 0x50, 0x00, 0x00, 0x00, 0x00,  // first control at 40
      0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06, 0x00, 0x64, 0x00,
      0xFF, 0xFF, 0x80, 0x00,                          // class by ordinal
      'O', 0x00, 'K', 0x00, 0x00, 0x00,
      0x00, 0x00,                                      // no creation data
      0x00, 0x00,                                      // to 72
      0x00, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00,  // default style: child, visible
      0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0xFF, 0xFF,
      'S', 0x00, 't', 0x00, 0x00, 0x00,
      0xFF, 0xFF, 0x10, 0x00,                          // text by ordinal
      0x00, 0x00,
  });
  EXPECT_EQ(bytes, expected);
}

TEST(RcEncode, DialogWithoutFontOrFieldsHasNoFontFlag) {
  const auto bytes = Compile("dialog 3 { style 0x40 }", RT_DIALOG, 3);
  EXPECT_EQ(bytes, Bytes({0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(RcEncode, MenuTemplate) {
  const auto bytes = Compile(
      "menu 3 {\n"
      "  popup \"&F\" {\n"
      "    item 10 \"N\" grayed\n"
      "    separator\n"
      "    popup \"S\" checked { item 11 \"x\" }\n"
      "  }\n"
      "  item 12 \"H\" help\n"
      "}\n",
      RT_MENU, 3);
  const auto expected = Bytes({
      0x00, 0x00, 0x00, 0x00,                                // version, header bytes
      0x10, 0x00, '&', 0x00, 'F', 0x00, 0x00, 0x00,          // pop-up: no id
      0x01, 0x00, 0x0A, 0x00, 'N', 0x00, 0x00, 0x00,         // grayed item
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                    // separator
      0x98, 0x00, 'S', 0x00, 0x00, 0x00,                     // last of its level, checked
      0x80, 0x00, 0x0B, 0x00, 'x', 0x00, 0x00, 0x00,         // last of the inner level
      0x80, 0x40, 0x0C, 0x00, 'H', 0x00, 0x00, 0x00,         // last of the bar, help
  });
  EXPECT_EQ(bytes, expected);
}

TEST(RcEncode, AcceleratorTable) {
  const auto bytes = Compile(
      "define VK_F1 0x70\n"
      "accelerators 4 { key VK_F1 100 control shift  char \"a\" 101 alt  char 26 102 }\n",
      RT_ACCELERATOR, 4);
  const auto expected = Bytes({
      0x0D, 0x00, 0x70, 0x00, 0x64, 0x00, 0x00, 0x00,  // virtual key, Ctrl+Shift
      0x10, 0x00, 'a', 0x00, 0x65, 0x00, 0x00, 0x00,   // character, Alt
      0x80, 0x00, 0x1A, 0x00, 0x66, 0x00, 0x00, 0x00,  // control character, last entry
  });
  EXPECT_EQ(bytes, expected);
}

}  // namespace
