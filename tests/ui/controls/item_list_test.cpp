// The item list driven by its messages and the mouse in a framework window that records the
// notifications and commands it gets and can refuse what it is asked to allow.
#include <cstring>
#include <string>
#include <vector>

#include "platform/user/position.h"
#include "tests/platform/controls/taking_keys_cases.h"
#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/item_list.h"

namespace {

constexpr UINT LIST_ID = 140, EYE = 127, MARK = 103, PICTURE = 110;
constexpr int ROW_HEIGHT = 20;

struct Heard {
  UINT code;
  int row;
  UINT key;
  UINT value;
  int target;
  std::string text;
};

class RecordingParent : public CWnd {
 public:
  std::vector<Heard> heard;
  std::vector<int> commands;
  bool refuse = false;
  bool takeFocus = false;  // the focus taken while a notification is answered
  int bitmapsAsked = 0;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      auto* n = reinterpret_cast<ItemListNotify*>(lParam);
      if (n->hdr.code == ILN_GETROWBITMAP) {
        ++bitmapsAsked;
        n->bitmap = CreateBitmap(ROW_HEIGHT, 2 * ROW_HEIGHT, 1, 32, nullptr);
        return 0;
      }
      heard.push_back({n->hdr.code, n->row, n->key, n->value, n->targetRow,
                       n->text ? n->text : ""});
      if (refuse) n->allow = 0;
      if (takeFocus) ::SetFocus(m_hWnd);
      return 0;
    }
    if (message == WM_COMMAND) {
      commands.push_back((int)LOWORD(wParam));
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const Heard& h : heard) codes.push_back(h.code);
    return codes;
  }
};

class ItemList : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    ASSERT_TRUE(ItemListRegister());
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0));
  }
  void TearDown() override {
    parent_.DestroyWindow();
    ItemListUnregister();
    FieldTest::TearDown();
  }
  // A list of `options` with a thumbnail column (owner bitmaps), an eye column and a mark
  // column of 20 pixels each and the rows "a", "b", "c".
  CItemList* Make(uint32_t options, int width = 200) {
    list_ = ItemListCreate(parent_.m_hWnd, 0, 0, width, 150, LIST_ID, options, ROW_HEIGHT);
    const UINT keys[] = {PICTURE, EYE, MARK}, bitmaps[] = {0, 0, 0};
    const int widths[] = {20, 20, 20};
    EXPECT_EQ(ItemListSetColumns(list_, keys, 3, bitmaps, widths), 1);
    EXPECT_EQ(SendMessageA(list_, ILM_SETEXCLUSIVE, MARK, 0), 1);
    for (const char* name : {"a", "b", "c"}) SendMessageA(list_, ILM_ADDROW, 0, (LPARAM)name);
    parent_.heard.clear();
    return ItemListFromHandle(list_);
  }
  LRESULT Cell(UINT key, int row) { return SendMessageA(list_, ILM_GETCELL, key, row); }
  // A press and release at (x, y) of the list.
  void Click(int x, int y) {
    SendMessageA(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(list_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  int NameX() const { return 100; }
  int RowY(int row) const { return row * ROW_HEIGHT + ROW_HEIGHT / 2; }
  HWND Editor() const { return GetDlgItem(list_, ITEM_LIST_EDIT_ID); }
  void Type(const char* text) {
    SetWindowTextA(Editor(), text);
    SendMessageA(Editor(), EM_SETMODIFY, TRUE, 0);
  }

  RecordingParent parent_;
  HWND list_ = 0;
};

TEST_F(ItemList, TheExclusiveMarkStartsOnTheFirstRowAndMovesWithSetCell) {
  Make(0);
  EXPECT_EQ(Cell(MARK, 0), 1);
  EXPECT_EQ(Cell(MARK, 1), 0);
  EXPECT_EQ(Cell(MARK, 2), 0);
  EXPECT_EQ(Cell(EYE, 2), 1);  // other columns come in on
  EXPECT_EQ(SendMessageA(list_, ILM_SETCELL, MAKEWPARAM(MARK, 2), 1), 1);
  EXPECT_EQ(Cell(MARK, 0), 0);
  EXPECT_EQ(Cell(MARK, 2), 1);
  EXPECT_EQ(SendMessageA(list_, ILM_SETCELL, MAKEWPARAM(MARK, 2), 0), 1);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Cell(MARK, row), 0) << row;
  EXPECT_EQ(SendMessageA(list_, ILM_SETCELL, MAKEWPARAM(MARK, 7), 1), -1);
  EXPECT_EQ(SendMessageA(list_, ILM_SETCELL, MAKEWPARAM(999, 0), 1), -1);
  EXPECT_EQ(Cell(999, 0), -1);
  EXPECT_TRUE(parent_.heard.empty());
}

TEST_F(ItemList, ACellClickTogglesAndReportsADisabledOneDoesNothing) {
  Make(0);
  Click(30, RowY(1));  // the eye of row 1
  EXPECT_EQ(Cell(EYE, 1), 0);
  ASSERT_EQ(parent_.Codes(), (std::vector<UINT>{ILN_CELLCHANGED, ILN_CELLCHANGEDDONE}));
  EXPECT_EQ(parent_.heard[0].row, 1);
  EXPECT_EQ(parent_.heard[0].key, EYE);
  EXPECT_EQ(parent_.heard[0].value, 0u);
  parent_.heard.clear();
  Click(50, RowY(1));  // the mark moves to row 1
  EXPECT_EQ(Cell(MARK, 0), 0);
  EXPECT_EQ(Cell(MARK, 1), 1);
  parent_.heard.clear();
  Click(50, RowY(1));  // the holder again: nothing
  EXPECT_TRUE(parent_.heard.empty());

  EXPECT_EQ(SendMessageA(list_, ILM_ENABLECELL, MAKEWPARAM(EYE, 2), 0), 1);
  EXPECT_EQ(SendMessageA(list_, ILM_GETCELLENABLED, EYE, 2), 0);
  Click(30, RowY(2));
  EXPECT_EQ(Cell(EYE, 2), 1);
  EXPECT_TRUE(parent_.heard.empty());
  EXPECT_EQ(SendMessageA(list_, ILM_GETCURSEL, 0, 0), -1);  // cell presses select nothing
}

TEST_F(ItemList, SwatchHeightAboveTheRowIsRefusedAndANarrowingListShrinksTheNameFirst) {
  CItemList* list = Make(ILS_SWATCH);
  EXPECT_EQ(SendMessageA(list_, ILM_GETSWATCHHEIGHT, 0, 0), 12);
  EXPECT_EQ(SendMessageA(list_, ILM_SETSWATCHHEIGHT, ROW_HEIGHT + 1, 0), 0);
  EXPECT_EQ(SendMessageA(list_, ILM_GETSWATCHHEIGHT, 0, 0), 12);
  EXPECT_EQ(SendMessageA(list_, ILM_SETSWATCHHEIGHT, ROW_HEIGHT, 0), 1);
  // Narrowing one pixel at a time: the name area goes to nothing while the swatch keeps its
  // width, then the swatch shrinks to nothing, its cell keeping 4 pixels.
  int lastName = 1 << 20, lastSwatch = 15;
  bool nameGoneFirst = true;
  for (int width = 200; width > 40; --width) {
    SetWindowPos(list_, 0, 0, 0, width, 150, SWP_NOMOVE | SWP_NOZORDER);
    RECT client;
    GetClientRect(list_, &client);
    const int name = list->NameEnd(client.right) - list->CellWidth();
    const int swatch = (int)SendMessageA(list_, ILM_GETSWATCHWIDTH, 0, 0);
    EXPECT_LE(name, lastName);
    EXPECT_LE(swatch, lastSwatch);
    if (swatch < 15 && name > 0) nameGoneFirst = false;
    EXPECT_EQ(client.right - list->NameEnd(client.right), swatch + 4) << width;
    lastName = name;
    lastSwatch = swatch;
  }
  EXPECT_TRUE(nameGoneFirst);
  EXPECT_EQ(lastSwatch, 0);
}

TEST_F(ItemList, ARowDraggedOntoItselfReportsEqualEndsAndAnAllowedMoveMovesTheRecord) {
  Make(ILS_DRAGMOVE);
  SendMessageA(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(NameX(), RowY(1)));
  SendMessageA(list_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(NameX(), RowY(2)));
  SendMessageA(list_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(NameX(), RowY(1)));
  SendMessageA(list_, WM_LBUTTONUP, 0, MAKELPARAM(NameX(), RowY(1)));
  ASSERT_EQ(parent_.Codes(), std::vector<UINT>{ILN_MOVEROW});
  EXPECT_EQ(parent_.heard[0].row, 1);
  EXPECT_EQ(parent_.heard[0].target, 1);
  ASSERT_FALSE(parent_.commands.empty());
  EXPECT_EQ(parent_.commands.back(), (int)LIST_ID);  // the selection change

  parent_.heard.clear();
  SendMessageA(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(NameX(), RowY(0)));
  SendMessageA(list_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(NameX(), RowY(2)));
  SendMessageA(list_, WM_LBUTTONUP, 0, MAKELPARAM(NameX(), RowY(2)));
  ASSERT_EQ(parent_.Codes(), std::vector<UINT>{ILN_MOVEROW});
  EXPECT_EQ(parent_.heard[0].row, 0);
  EXPECT_EQ(parent_.heard[0].target, 2);
  char name[ITEM_LIST_NAME_BYTES];
  SendMessageA(list_, ILM_GETNAME, 2, (LPARAM)name);
  EXPECT_STREQ(name, "a");
  EXPECT_EQ(Cell(MARK, 2), 1);  // the record moved with its cells
  EXPECT_EQ(SendMessageA(list_, ILM_GETCURSEL, 0, 0), 2);

  parent_.refuse = true;
  SendMessageA(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(NameX(), RowY(2)));
  SendMessageA(list_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(NameX(), RowY(0)));
  SendMessageA(list_, WM_LBUTTONUP, 0, MAKELPARAM(NameX(), RowY(0)));
  SendMessageA(list_, ILM_GETNAME, 2, (LPARAM)name);
  EXPECT_STREQ(name, "a");
  EXPECT_EQ(SendMessageA(list_, ILM_GETCURSEL, 0, 0), 2);  // back where the drag began
}

TEST_F(ItemList, TheSecondClickOnTheNameRenamesEscCancelsAndARefusedNameKeepsTheEditor) {
  Make(ILS_RENAME);
  Click(NameX(), RowY(1));
  EXPECT_EQ(SendMessageA(list_, ILM_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Editor(), HWND(0));
  Click(NameX(), RowY(1));
  ASSERT_NE(Editor(), HWND(0));
  EXPECT_EQ(ItemListFromHandle(list_)->m_edit.editRow, 1);

  SendMessageA(Editor(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(parent_.commands.back(), IDCANCEL);

  Type("a name refused");
  parent_.refuse = true;
  SendMessageA(Editor(), WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_NE(Editor(), HWND(0));
  ASSERT_EQ(parent_.Codes(), std::vector<UINT>{ILN_RENAME});
  EXPECT_EQ(parent_.heard[0].text, "a name refused");
  EXPECT_EQ(parent_.heard[0].row, 1);
  DWORD from = 0, to = 0;
  SendMessageA(Editor(), EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 14u);  // all selected again
  char name[ITEM_LIST_NAME_BYTES];
  SendMessageA(list_, ILM_GETNAME, 1, (LPARAM)name);
  EXPECT_STREQ(name, "b");

  parent_.refuse = false;
  Type("bee");
  SendMessageA(Editor(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Editor(), HWND(0));
  EXPECT_EQ(ItemListFromHandle(list_)->m_edit.editRow, -1);
  SendMessageA(list_, ILM_GETNAME, 1, (LPARAM)name);
  EXPECT_STREQ(name, "bee");
}

// Ctrl+Break cancels like Esc, so it is the editor's; Ctrl+Z is the owner's accelerator.
TEST_F(ItemList, TheRenameEditorTakesTheKeysButTheCtrlAndAltOnesThatAreNotItsOwn) {
  Make(ILS_RENAME);
  ASSERT_EQ(SendMessageA(list_, ILM_RENAME, 1, 0), 1);
  ExpectTakesItsKeys(Editor());
  HeadlessKey(VK_CONTROL, true);
  PumpIdle();
  MSG cancel = {Editor(), WM_KEYDOWN, VK_CANCEL, 0, 0, {}};
  EXPECT_TRUE(SendMessageA(Editor(), WM_GETDLGCODE, VK_CANCEL, (LPARAM)&cancel) & DLGC_WANTALLKEYS);
  HeadlessKey(VK_CONTROL, false);
  PumpIdle();
}

// The parent may move the focus while it takes a new name (a panel listing the recorded command
// does): the editor losing the focus then asks nothing more, and the name is asked for once.
TEST_F(ItemList, ANameIsAskedForOnceWhenTheParentTakesTheFocusMeanwhile) {
  Make(ILS_RENAME);
  ASSERT_EQ(SendMessageA(list_, ILM_RENAME, 1, 0), 1);
  Type("bee");
  parent_.takeFocus = true;
  SendMessageA(Editor(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(parent_.Codes(), std::vector<UINT>{ILN_RENAME});
  EXPECT_EQ(Editor(), HWND(0));
  char name[ITEM_LIST_NAME_BYTES];
  SendMessageA(list_, ILM_GETNAME, 1, (LPARAM)name);
  EXPECT_STREQ(name, "bee");
}

// The editor that still holds the focus when Return takes its name loses it as it closes: the
// name is asked for once, so a panel renames (and records the rename) once.
TEST_F(ItemList, ANameTakenByReturnIsAskedForOnceAsTheEditorCloses) {
  Make(ILS_RENAME);
  ASSERT_EQ(SendMessageA(list_, ILM_RENAME, 1, 0), 1);
  ASSERT_EQ(GetFocus(), Editor());
  Type("bee");
  SendMessageA(Editor(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(parent_.Codes(), std::vector<UINT>{ILN_RENAME});
  EXPECT_EQ(Editor(), HWND(0));
}

TEST_F(ItemList, ARowThatIsNotRenamableOrANameLeftAloneSendsNoRename) {
  Make(ILS_RENAME);
  SendMessageA(list_, ILM_SETRENAMABLE, 0, 0);
  EXPECT_EQ(SendMessageA(list_, ILM_GETRENAMABLE, 0, 0), 0);
  Click(NameX(), RowY(0));
  Click(NameX(), RowY(0));
  EXPECT_EQ(Editor(), HWND(0));
  EXPECT_EQ(SendMessageA(list_, ILM_RENAME, 2, 0), 1);
  ASSERT_NE(Editor(), HWND(0));
  SendMessageA(Editor(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Editor(), HWND(0));
  EXPECT_TRUE(parent_.heard.empty());
  EXPECT_EQ(SendMessageA(list_, ILM_RENAME, 9, 0), 0);
}

// Copies into the caller's buffers stop at the size the caller gives, and a name at the field.
TEST_F(ItemList, CopiesOutStayInsideTheCallersBuffers) {
  Make(0);
  const char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(SendMessageA(list_, ILM_SETROWDATA, MAKEWPARAM(1, 8), (LPARAM)data), 1);
  EXPECT_EQ(SendMessageA(list_, ILM_GETROWDATALEN, 1, 0), 8);
  char buffer[8] = {};
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(SendMessageA(list_, ILM_GETROWDATA, MAKEWPARAM(1, 3), (LPARAM)buffer), 1);
  EXPECT_EQ(std::string(buffer, 4), std::string("\x01\x02\x03x", 4));
  EXPECT_EQ(SendMessageA(list_, ILM_GETROWDATA, MAKEWPARAM(5, 3), (LPARAM)buffer), -1);

  const std::string longName(100, 'n');
  EXPECT_EQ(SendMessageA(list_, ILM_SETNAME, 0, (LPARAM)longName.c_str()), 1);
  char name[ITEM_LIST_NAME_BYTES + 4];
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(SendMessageA(list_, ILM_GETNAME, 0, (LPARAM)name), ITEM_LIST_NAME_BYTES - 1);
  EXPECT_EQ(SendMessageA(list_, ILM_GETNAMELEN, 0, 0), ITEM_LIST_NAME_BYTES - 1);
  EXPECT_EQ(name[ITEM_LIST_NAME_BYTES - 1], 0);
  EXPECT_EQ(name[ITEM_LIST_NAME_BYTES], 'x');
}

TEST_F(ItemList, PaintingAsksTheParentForEachOwnerDrawnCellAndTheRowsGoWithTheList) {
  Make(ILS_SWATCH | ILS_SEPARATORS);
  Pump();
  parent_.bitmapsAsked = 0;
  SendMessageA(list_, ILM_REPAINT, 0, 0);
  EXPECT_EQ(parent_.bitmapsAsked, 9);  // three rows of three owner-drawn columns
  EXPECT_EQ(SendMessageA(list_, ILM_DELETEROW, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list_, ILM_DELETEROW, 5, 0), -1);
  EXPECT_EQ(Cell(MARK, 0), 0);
  SendMessageA(list_, ILM_DELETEALLROWS, 0, 0);
  EXPECT_EQ(SendMessageA(list_, ILM_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list_, ILM_GETCOLUMNWIDTH, EYE, 0), 20);
  SendMessageA(list_, ILM_RESET, 0, 0);
  EXPECT_EQ(SendMessageA(list_, ILM_GETCOLUMNWIDTH, EYE, 0), -1);
}

}  // namespace
