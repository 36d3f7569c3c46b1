// The menu layout stream's item lists: a stream written by hand reads into its menus and writes
// back byte for byte, what writing leaves out, user commands across runs, and damaged lists.
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/mem_file.h"
#include "platform/user/menu.h"
#include "tests/ui/menus/menus_fixture.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/menus/menu_stream.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/user_commands.h"

namespace {

using MenuStream = MenusTest;

// Closes one item list. A pop-up's list needs its own, ahead of the one for the list around it.
const Bytes END = U16(13);

// What MenuWrite gives for `menu`.
Bytes Written(HMENU menu) {
  CMemFile file;
  {
    // The archive buffers what it stores, so it is closed before the file's length is taken.
    // MenuWrite puts no end tag after the outermost list; that is left to the caller, and the
    // expected bytes below lack it.
    CArchive ar(&file, CArchive::store);
    MenuWrite(menu, ar);
    ar.Close();
  }
  const ULONGLONG length = file.GetLength();
  Bytes bytes(length);
  file.SeekToBegin();
  file.Read(bytes.data(), (UINT)length);
  return bytes;
}

// Reads `bytes` as one item list into a new menu bar; false when the list was damaged.
bool ReadList(Bytes bytes, HMENU* menu, int* sawContext = nullptr) {
  // CMemFile works on the given buffer and wants it writable, hence the parameter by value. The
  // bar is handed out before the read, so the caller has to destroy it even when the result is
  // false.
  CMemFile file(bytes.data(), (UINT)bytes.size());
  CArchive ar(&file, CArchive::load);
  *menu = CreateMenu();
  try {
    MenuRead(ar, *menu, sawContext);
  } catch (CException&) {
    return false;
  }
  return true;
}

std::string ItemText(HMENU menu, int position) {
  char text[300] = {};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

HMENU Popup(std::initializer_list<std::pair<UINT, const char*>> items) {
  HMENU menu = CreatePopupMenu();
  for (const auto& [id, text] : items) {
    if (id == 0) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    else AppendMenuA(menu, MF_STRING, id, text);
  }
  return menu;
}

TEST_F(MenuStream, AStreamWrittenByHandReadsIntoItsMenusAndWritesBackTheSameBytes) {
  // Separators and empty pop-ups are stored as items with id 0 and a marker text, "<separator>" or
  // "<empty>"; with other texts an id of 0 opens a pop-up. The markers are loaded before a list is
  // read or written.
  MenuLoadMarkers();
  const Bytes stream = ReadBytes(std::string(LIMNER_TEST_DATA) + "/ui/menus/small.lyt");
  ASSERT_FALSE(stream.empty());
  Bytes copy = stream;
  CMemFile in(copy.data(), (UINT)copy.size());
  CArchive load(&in, CArchive::load);
  ASSERT_EQ(LayoutStreamHeader(load, "Menus", LAYOUT_KEY_MENUS, 0), 12);
  const HMENU document = CreateMenu(), context = CreateMenu();
  int sawContext = 0;
  MenuRead(load, document, &sawContext);
  // The document's list ended in the context tag instead of the end tag, which says that a second
  // list follows. The store below puts the tags in the same places.
  EXPECT_EQ(sawContext, 1);
  MenuRead(load, context);
  EXPECT_EQ(load.GetBytesLeft(), 0u);

  ASSERT_EQ(GetMenuItemCount(document), 2);
  const HMENU file = GetSubMenu(document, 0);
  ASSERT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(ItemText(document, 0), "&File");
  EXPECT_EQ(GetMenuItemID(file, 0), 100u);
  EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(ItemText(file, 2), "Save");
  ASSERT_TRUE(GetSubMenu(file, 3));
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(file, 3)), 0) << "an empty pop-up reads back empty";
  EXPECT_EQ(ItemText(GetSubMenu(context, 0), 0), "&Redo");

  CMemFile out;
  {
    CArchive store(&out, CArchive::store);
    LayoutStreamHeader(store, "Menus", LAYOUT_KEY_MENUS, 12);
    MenuWrite(document, store);
    store << MENU_TAG_CONTEXT;
    MenuWrite(context, store);
    store << MENU_TAG_END;
    store.Close();
  }
  Bytes written(out.GetLength());
  out.SeekToBegin();
  out.Read(written.data(), (UINT)written.size());
  EXPECT_EQ(written, stream);
  DestroyMenu(document);
  DestroyMenu(context);
}

TEST_F(MenuStream, WritingLeavesOutWhatTheFrameworkMakesAndCutsTheShortcutTexts) {
  MenuLoadMarkers();
  CUIManager ui;
  ui.UiManagerInit(10221);
  // Of this range the writer keeps only the first id, 0xE110, and gives it the text it has in menu
  // 10221, "Recent File", in place of the file name it shows now.
  ui.UiAddReservedRange(0xE110, 0xE11F);
  const Bytes separator = Item("<separator>", 0);
  // A separator at the end is kept in the second case but goes in the third, where the window list
  // from 0xFF00 follows it and is left out as well.
  struct Case {
    const char* what;
    HMENU menu;
    Bytes expected;
  } cases[] = {
      {"an empty menu", Popup({}), Item("<empty>", 0)},
      {"separators, the shortcut text cut",
       Popup({{100, "&New\tCtrl+N"}, {0, ""}, {101, "Open"}, {0, ""}}),
       Cat({Item("&New", 100), separator, Item("Open", 101), separator})},
      {"a separator before the window list",
       Popup({{101, "Open"}, {0, ""}, {0xFF00, "1 photo.png"}, {0xFF01, "2 other.png"}}),
       Item("Open", 101)},
      {"the size buttons", Popup({{0xF020, "-"}, {101, "Open"}, {0xF120, "r"}, {0xF060, "x"}}),
       Item("Open", 101)},
      {"recent files: the first, with the built-in text",
       Popup({{0xE110, "1 a.png"}, {0xE111, "2 b.png"}, {0xE11F, "16 c.png"}}),
       Item("Recent File", 0xE110)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written(c.menu), c.expected) << c.what;
    DestroyMenu(c.menu);
  }

  // A maximised document window puts its system menu first, without a title.
  const HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)Popup({{0xF120, "Restore"}}), "");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)Popup({}), "&Tools");
  EXPECT_EQ(Written(bar), Cat({Item("&Tools", 0), Item("<empty>", 0), END}));
  DestroyMenu(bar);
}

TEST_F(MenuStream, AUserCommandIsWrittenByNameAndTakesTheIdOfTheRunThatReadsIt) {
  MenuLoadMarkers();
  // No call below is given the table, so the menu code has to find the live one itself. That is
  // why this one is deleted before the next is made.
  auto* table = new UserCommandTable;
  table->firstId = 34100;
  table->lastId = 34300;
  // Takes 34100, so that "Tidy" gets 34101 here but 34100 in the next run; an id carried over by
  // the stream would show.
  table->GetCommandId("Scripts", "Other");
  const UINT tidy = table->GetCommandId("Scripts", "Tidy");
  ASSERT_EQ(tidy, 34101u);
  const HMENU menu = Popup({{tidy, "Tidy\tCtrl+T"}});
  // The first "Tidy" is the item's text, cut at the tab. The id field holds 0xFFFFFFFF instead of
  // 34101, and the two names given to GetCommandId follow in the opposite order.
  const Bytes expected = Cat({U16(11), Text("Tidy"), U32(0xFFFFFFFF), Text("Tidy"), Text("Scripts")});
  EXPECT_EQ(Written(menu), expected);
  EXPECT_EQ(Written(menu), expected);
  EXPECT_EQ(table->RefCount(tidy), 1) << "writing takes and gives back no reference";
  DestroyMenu(menu);
  delete table;

  // The next run has handed out no id yet.
  auto* next = new UserCommandTable;
  next->firstId = 34100;
  next->lastId = 34300;
  HMENU read = 0;
  ASSERT_TRUE(ReadList(Cat({expected, END}), &read));
  EXPECT_EQ(GetMenuItemID(read, 0), 34100u);
  EXPECT_EQ(next->FindCommandId("Scripts", "Tidy"), 34100u);
  EXPECT_EQ(next->RefCount(34100), 1);
  DestroyMenu(read);
  delete next;
}

TEST_F(MenuStream, DamagedListsRaise) {
  MenuLoadMarkers();
  // One level over the limit of 16. The end tags are complete, 17 for the pop-ups and one for the
  // bar, so only the depth can fail the read.
  Bytes deep;
  for (int i = 0; i < 17; ++i) deep = Cat({deep, Item("P", 0)});
  deep = Cat({deep, Item("x", 5)});
  for (int i = 0; i < 18; ++i) deep = Cat({deep, END});
  Bytes atLimit;
  for (int i = 0; i < 16; ++i) atLimit = Cat({atLimit, Item("P", 0)});
  atLimit = Cat({atLimit, Item("x", 5)});
  for (int i = 0; i < 17; ++i) atLimit = Cat({atLimit, END});
  // A text in the archive's 16-bit length form.
  const auto longItem = [](int length) {
    // A text of 255 needs this form as well, since a length byte of 0xFF is the mark that
    // announces it.
    return Cat({U16(11), {0xFF}, U16((uint16_t)length), Bytes(length, 'a'), U32(7), END});
  };
  // The record is 11 bytes long. Its first 5 stop inside the text; all 11 without END stop where
  // the next tag is due.
  const Bytes open = Item("Open", 101);
  struct Case {
    const char* what;
    Bytes bytes;
    bool reads;
  } cases[] = {
      {"sixteen pop-ups deep", atLimit, true},
      {"seventeen pop-ups deep", deep, false},
      {"a text of 255", longItem(255), true},
      {"a text of 256", longItem(256), false},
      {"cut inside a record", Bytes(open.begin(), open.begin() + 5), false},
      {"cut before the end tag", open, false},
  };
  for (const Case& c : cases) {
    HMENU menu = 0;
    EXPECT_EQ(ReadList(c.bytes, &menu), c.reads) << c.what;
    DestroyMenu(menu);
  }
}

}  // namespace
