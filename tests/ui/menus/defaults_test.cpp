// The default bindings from the main menu and the two accelerator resources, and what the
// database makes of its bindings: the accelerator table, the reserved keys, the command index
// and the key texts, the mode's ranges.
#include <cstring>

#include "platform/user/accel.h"
#include "platform/user/input.h"
#include "tests/ui/menus/menus_fixture.h"
#include "ui/menus/command_database.h"

namespace {

using Defaults = MenusTest;

struct Expected {
  const char* popup;
  const char* item;
  int ctrl, shift, alt;
  uint16_t key;
  uint16_t command;
  int container;
};

TEST_F(Defaults, EachPassWalksTheMenuOverItsKeys) {
  CommandDatabase db;
  db.menuId = 10221;
  db.mainAccelId = 10222;
  db.firstGroupAccelId = 10229;
  db.BuildDefaultBindings();
  const Expected expected[] = {
      {"Limner", "Shortcuts", 1211981, 0, 3, 0, 0, 0},  // the header
      {"Edit", "Undo", 1, 0, 0, 'K', 110, 0},           // the first group: 10229
      {"File", "New", 1, 0, 0, 'N', 100, 1},            // the main group: 10222
      {"File", "Open...", 1, 0, 0, 'O', 101, 0},
      {"File", "Save", 1, 0, 0, 'S', 102, 0},  // Ctrl+S given as character 19; Ctrl+N is New's
      {"Edit", "Undo", 1, 0, 0, 'Z', 110, 0},
      {"Edit", "Redo", 1, 0, 0, 'Y', 111, 0},
      {"Edit", "Redo", 1, 1, 0, 'Z', 111, 0},
      {"Edit", "Paste", 0, 0, 0, 'A', 112, 1},  // 'a' is the key A
      {"Sub", "Deep", 0, 1, 0, 'A', 113, 0},    // 'A' is Shift+A
  };
  ASSERT_EQ(db.bindings.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Expected& e = expected[i];
    const KeyBinding& b = db.bindings[i];
    EXPECT_STREQ(b.popupName, e.popup) << i;
    EXPECT_STREQ(b.itemName, e.item) << i;
    EXPECT_EQ(b.ctrl, e.ctrl) << i;
    EXPECT_EQ(b.shift, e.shift) << i;
    EXPECT_EQ(b.alt, e.alt) << i;
    EXPECT_EQ(b.keys[0], e.key) << i;
    EXPECT_EQ(b.keys[1], 0) << i;
    EXPECT_EQ(b.commandId, e.command) << i;
    EXPECT_EQ(b.containerKey, e.container) << i;
  }
  EXPECT_EQ(db.groupSplit, 2);
}

TEST(DefaultKeys, CharacterEntriesBecomeVirtualKeys) {
  struct Case {
    BYTE flags;
    WORD key;
    BYTE flagsAfter;
    WORD keyAfter;
  };
  const Case cases[] = {
      {0, 1, 0x0B, 'A'},       {0, 26, 0x0B, 'Z'},      {FALT, 26, 0x0B, 'Z'},
      {0, 'A', 7, 'A'},        {0, 'Z', 7, 'Z'},        {0, 'a', 3, 'A'},
      {FALT, 'q', 0x13, 'Q'},  {0, '0', 3, '0'},        {0, '9', 3, '9'},
      {0, '!', 0, '!'},        {0, 0x7F, 0, 0x7F},
  };
  for (const Case& c : cases) {
    ACCEL entry = {c.flags, c.key, 1};
    CommandDatabase::ConvertCharAccelerator(&entry);
    EXPECT_EQ(entry.fVirt, c.flagsAfter) << c.key;
    EXPECT_EQ(entry.key, c.keyAfter) << c.key;
  }
  struct Text {
    const char* raw;
    const char* clean;
    int container;
  };
  const Text texts[] = {{"&Open...\tTMA", "Open...", 0}, {"Paste\tC", "Paste", 1},
                        {"Copy\tc", "Copy", 0},           {"Save && Close", "Save  Close", 0},
                        {"C&ut", "Cut", 0}};
  for (const Text& t : texts) {
    char clean[40];
    EXPECT_EQ(CommandDatabase::ParseMenuText(t.raw, clean), t.container) << t.raw;
    EXPECT_STREQ(clean, t.clean) << t.raw;
  }
}

// The shared table holds the single keys of the mode's range with their modifiers; a sequence
// never enters it, nor does a character key fire through it.
TEST_F(Defaults, TheAcceleratorTableFollowsTheSingleKeys) {
  CommandDatabase db;
  HACCEL table = CreateAcceleratorTableA(std::vector<ACCEL>{{FVIRTKEY, 'Q', 9}}.data(), 1);
  db.accelHandle = &table;
  Fill(&db, {Bind(1, 0, 0, {'N'}, 100), Bind(0, 1, 0, {VK_F5}, 101), Bind(1, 1, 1, {'Z'}, 102),
             Bind(1, 0, 0, {'K', 'C'}, 103), Bind(0, 0, 0, {0x8021}, 104)});
  std::vector<ACCEL> entries(8);
  ASSERT_EQ(CopyAcceleratorTableA(table, entries.data(), 8), 4);
  const ACCEL expected[] = {{FVIRTKEY | FNOINVERT | FCONTROL, 'N', 100},
                            {FVIRTKEY | FNOINVERT | FSHIFT, VK_F5, 101},
                            {FVIRTKEY | FNOINVERT | FCONTROL | FSHIFT | FALT, 'Z', 102},
                            {FVIRTKEY | FNOINVERT, 0x8021, 104}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(entries[i].fVirt, expected[i].fVirt) << i;
    EXPECT_EQ(entries[i].key, expected[i].key) << i;
    EXPECT_EQ(entries[i].cmd, expected[i].cmd) << i;
  }
  // A key message carries a virtual key, which the character key's entry never is.
  const ACCEL character = {FVIRTKEY | FNOINVERT, 0x8021, 104};
  const HACCEL alone = CreateAcceleratorTableA(&character, 1);
  for (WPARAM vk = 1; vk < 255; ++vk) {
    MSG msg = {};
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    EXPECT_FALSE(TranslateAcceleratorA(0, alone, &msg)) << vk;
  }
  DestroyAcceleratorTable(alone);

  // Mode 2 with the split at the end: an empty range keeps the table.
  const HACCEL before = table;
  db.groupSplit = static_cast<int>(db.bindings.size());
  db.RebuildAcceleratorTable();
  EXPECT_EQ(table, before);

  // 600 single keys all enter it.
  std::vector<KeyBinding> many;
  for (int i = 0; i < 600; ++i)
    many.push_back(
        Bind(i & 1, (i >> 1) & 1, (i >> 2) & 1, {uint16_t(0x30 + i / 8)}, uint16_t(1000 + i)));
  Fill(&db, many);
  EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 600);
  DestroyAcceleratorTable(table);
}

TEST_F(Defaults, ReservedKeysStayReservedWhateverIsBound) {
  CommandDatabase db;
  db.InitReservedKeys();
  Fill(&db, {Bind(0, 0, 1, {VK_TAB}, 100), Bind(0, 0, 0, {VK_F1}, 101)});
  struct Case {
    int ctrl, shift, alt;
    uint16_t key;
    uint32_t code;
  };
  const Case reserved[] = {{0, 0, 0, VK_F1, 0x70},        {0, 0, 1, VK_F6, 0x100075},
                           {0, 1, 1, VK_F6, 0x140075},    {0, 0, 1, VK_ESCAPE, 0x10001B},
                           {1, 0, 0, VK_ESCAPE, 0x8001B}, {0, 0, 1, VK_TAB, 0x100009},
                           {0, 1, 1, VK_TAB, 0x140009}};
  for (const Case& c : reserved) {
    const KeyBinding b = Bind(c.ctrl, c.shift, c.alt, {c.key}, 1);
    EXPECT_EQ(CommandDatabase::KeyCodeOf(b), c.code);
    EXPECT_TRUE(db.IsReservedKey(b)) << std::hex << c.code;
  }
  EXPECT_EQ(db.reservedKeys.size(), 7u);
  EXPECT_FALSE(db.IsReservedKey(Bind(0, 0, 0, {VK_F2}, 1)));
  EXPECT_FALSE(db.IsReservedKey(Bind(1, 0, 0, {VK_TAB}, 1)));
}

// The first binding of a command in the mode's range names its keys; mode 1 adds the first
// group.
TEST_F(Defaults, ShortcutTextsComeFromTheCommandIndexOfTheMode) {
  CommandDatabase db;
  Fill(&db,
       {Bind(1, 0, 0, {'Q'}, 200), Bind(1, 0, 0, {'K', 'C', VK_F5, '9'}, 100),
        Bind(1, 1, 1, {'Z'}, 100), Bind(0, 0, 0, {0x8021}, 101), Bind(0, 0, 0, {VK_F6}, 102)},
       1);
  db.BuildCommandIndex();
  struct Case {
    UINT command;
    const char* text;
  };
  const Case cases[] = {{100, "\tCtrl+K, C, F5, 9"}, {101, "\t!"}, {102, ""}, {200, ""}, {0, ""}};
  for (const Case& c : cases) {
    CString text = "junk";
    EXPECT_EQ(db.GetShortcutText(c.command, &text), *c.text != 0) << c.command;
    EXPECT_STREQ(text, c.text) << c.command;
  }
  db.FreeCommandIndex();
  CString text;
  EXPECT_FALSE(db.GetShortcutText(100, &text)) << "no index, no text";
  db.SetMode(3);
  EXPECT_EQ(db.mode, 1);
  db.BuildCommandIndex();
  EXPECT_TRUE(db.GetShortcutText(200, &text));
  EXPECT_STREQ(text, "\tCtrl+Q");
  CString keys;
  CommandDatabase::FormatKeyText(Bind(1, 1, 1, {'Z'}, 1), &keys);
  EXPECT_STREQ(keys, "Ctrl+Alt+Shift+Z");
}

}  // namespace
