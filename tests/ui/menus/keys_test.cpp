// The keyboard helpers on the US layout and the menu texts: keys that are never shortcuts or
// need a modifier, the layout-free form of punctuation, key names, mode letters and cleaning.
#include <set>

#include "platform/backend/keys.h"
#include "tests/ui/menus/menus_fixture.h"
#include "ui/menus/key_names.h"
#include "ui/menus/menu_text.h"

namespace {

using Keys = MenusTest;

TEST_F(Keys, UnassignableAndModifierFreeKeysAreExactlyTheirSets) {
  std::set<UINT> unassignable = {1, 2, 3, 4, 19, 20, 41, 42, 43, 44, 47, 91, 92, 93, 108, 144,
                                 145, 229};
  for (UINT vk = 247; vk <= 253; ++vk) unassignable.insert(vk);
  // Insert and Delete, then in the loops the paging, Home, End and arrow keys, the keypad digits,
  // and F1 to F24.
  std::set<UINT> free = {45, 46};
  for (UINT vk = 33; vk <= 40; ++vk) free.insert(vk);
  for (UINT vk = 96; vk <= 105; ++vk) free.insert(vk);
  for (UINT vk = 112; vk <= 135; ++vk) free.insert(vk);
  // All 256 codes are tried, so a key wrongly added to either set fails as surely as a missing
  // one. The two answers are independent: Caps Lock, 20, can't be assigned at all and still
  // reports that it needs a modifier.
  for (UINT vk = 0; vk < 256; ++vk) {
    EXPECT_EQ(KeyIsUnassignable(vk), unassignable.count(vk) == 1) << vk;
    EXPECT_EQ(KeyNeedsModifier(vk), free.count(vk) == 0) << vk;
  }
}

TEST_F(Keys, PunctuationBecomesItsCharacterWhatTheLayoutPutsWhere) {
  struct Case {
    UINT vk;
    BOOL shifted;
    UINT expected;
  };
  // A character form is 0x8000 plus the character: '!' is 0x21, giving 0x8021. Letters, digits and
  // keypad digits keep their virtual key, so 'A' without Shift stays 'A' although it types 'a'.
  const Case cases[] = {
      {'1', TRUE, 0x8021},               // Shift+1 types '!'
      {'1', FALSE, '1'},                 // a digit stays
      {'A', TRUE, 'A'},                  // so does a letter
      {'A', FALSE, 'A'},
      {VK_OEM_1, FALSE, 0x8000 + ';'},   // the key of ';' and ':'
      {VK_OEM_1, TRUE, 0x8000 + ':'},
      {VK_F5, FALSE, VK_F5},             // no character
      {VK_SPACE, FALSE, VK_SPACE},       // its character is its code
      {VK_NUMPAD0 + 5, FALSE, VK_NUMPAD0 + 5},
  };
  for (const Case& c : cases) {
    // KeyNormalize rewrites its argument in place, so it works on a copy and c.vk remains for the
    // failure text.
    UINT key = c.vk;
    KeyNormalize(&key, c.shifted);
    EXPECT_EQ(key, c.expected) << c.vk << (c.shifted ? " shifted" : "");
  }
  // Keypad '*' types a character too; converted, it would become 0x802A and be confused with
  // Shift+8.
  for (UINT vk = 106; vk <= 111; ++vk) {
    UINT key = vk;
    KeyNormalize(&key, FALSE);
    EXPECT_EQ(key, vk) << "keypad operators keep their codes";
  }
  // These arguments are characters, not virtual keys, which is why 'A' and 'a' differ.
  EXPECT_TRUE(KeyIsShiftedChar('!'));
  EXPECT_TRUE(KeyIsShiftedChar('A'));
  EXPECT_FALSE(KeyIsShiftedChar('a'));
  EXPECT_FALSE(KeyIsShiftedChar('1'));
  EXPECT_TRUE(KeyIsShiftedChar('*')) << "Shift+8; the keypad's own is passed over";
}

TEST_F(Keys, NamesAreCharactersLettersDigitsOrTheTablesString) {
  struct Case {
    UINT code;
    const char* name;
  };
  const Case cases[] = {{0x8021, "!"}, {'K', "K"},        {'7', "7"},
                        {VK_F5, "F5"}, {VK_CONTROL, "Ctrl"}, {VK_F6, ""}};
  for (const Case& c : cases) {
    // The bracket shows that the name is appended to the text, not written over it. VK_F6 has no
    // string in the table, so nothing is added.
    CString text = "[";
    KeyGetName(&text, c.code);
    EXPECT_EQ(std::string(text), std::string("[") + c.name) << c.code;
  }
}

TEST(MenuText, ModeLettersAndCleaning) {
  struct Flags {
    const char* text;
    DWORD flags;
  };
  // T, M and A are 1, 2 and 4; if none of them is given, all three are assumed, 0x07. C adds 0x10
  // and R adds 0x20, so C alone gives 0x17 and TMAC the same. One unknown character, even a space,
  // makes the whole result 0.
  const Flags flags[] = {
      {"x\tT", 0x01},  {"x\tM", 0x02},  {"x\tA", 0x04},       {"x\tC", 0x10 | 0x07},
      {"x\tR", 0x27},  {"x\tc", 0x17},  {"x\tTX", 0},         {"x\tT M", 0},
      {"&Open", 0x07}, {"x\t", 0x07},   {"&Open...\tTMA", 0x07}, {"x\tTMAC", 0x17},
  };
  for (const Flags& f : flags) EXPECT_EQ(MenuTextModeFlags(f.text), f.flags) << f.text;

  struct Clean {
    const char* text;
    int flags;
    const char* clean;
  };
  // Flag 1 drops each single '&' and turns a double one into one; flag 2 cuts the text at the tab.
  // The flags work separately, so "A\tB&C" with 1 keeps its tab part but loses the '&' there.
  const Clean cleans[] = {
      {"&Open...\tTMA", 3, "Open..."}, {"&&", 1, "&"},          {"Save &As\tT", 1, "Save As\tT"},
      {"A\tB&C", 3, "A"},              {"A\tB&C", 1, "A\tBC"},  {"No tab", 2, "No tab"},
      {"Tab\t&x", 2, "Tab"},
  };
  for (const Clean& c : cleans) {
    CString text = c.text;
    MenuTextClean(&text, c.flags);
    EXPECT_STREQ(text, c.clean) << c.text << " " << c.flags;
  }
}

}  // namespace
