// The edit control: typing through the keyboard, the order in which a subclass sees keys,
// selection, limits, number-only edits, lines of a multi-line edit, undo, notifications and
// the clipboard.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/platform/controls/edit_spy.h"

namespace {

class Edit : public ControlHost {
 protected:
  // The edit has id 30, the one to pass to Codes. The log is cleared last, after the focus has
  // moved and the queue is empty, so that EN_SETFOCUS and the like don't stand before the codes a
  // test expects.
  HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, int cx = 120, int cy = 20) {
    const HWND e = Make(WC_EDITA, "", WS_BORDER | style, 10, 10, cx, cy, 30);
    SetFocus(e);
    PumpIdle();
    log.Clear();
    return e;
  }
  std::string Text(HWND e) {
    char buffer[256];
    GetWindowTextA(e, buffer, sizeof buffer);
    return buffer;
  }
};

TEST_F(Edit, SubclassSeesKeyDownThenCharThenKeyUp) {
  const HWND e = MakeEdit();
  SpyOnEdit(e);
  // A single key, because the check below wants exactly three records.
  HeadlessType("5");
  PumpIdle();
  ExpectDownThenCharThenUp('5');
  EXPECT_EQ(Codes(30), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
}

TEST_F(Edit, TypingReplacesTheSelectionAndBackspaceDeletes) {
  const HWND e = MakeEdit();
  HeadlessType("hello world");
  // Injected keys wait in the queue while SendMessage acts at once: without this the selection
  // would be set before the text is there.
  PumpIdle();
  SendMessageA(e, EM_SETSEL, 0, 5);
  // Replaces "hello", giving "HOWDY world" with the caret at 5; Backspace then leaves "HOWD world"
  // with the caret at 4, where Shift+Home starts.
  HeadlessType("HOWDY");
  HeadlessPress(VK_BACK);
  HeadlessKey(VK_SHIFT, true);
  HeadlessPress(VK_HOME);
  HeadlessKey(VK_SHIFT, false);
  PumpIdle();
  EXPECT_EQ(Text(e), "HOWD world");
  DWORD a = 0, b = 0;
  SendMessageA(e, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 4u) << "Shift+Home selected back to the start";
  HeadlessPress(VK_DELETE);
  PumpIdle();
  EXPECT_EQ(Text(e), " world");
  EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
  // Undo brings back the four deleted letters in one step.
  EXPECT_TRUE(SendMessageA(e, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(e), "HOWD world");
}

// EM_REPLACESEL changes the text as typing does, told and flagged, but keeps undo only when
// asked and is not held to the width of a line that does not scroll.
TEST_F(Edit, ReplaceSelKeepsUndoOnlyWhenAsked) {
  // No ES_AUTOHSCROLL and only 40 pixels wide, so typing would stop at the edge.
  const HWND e = MakeEdit(0, 40);
  SendMessageA(e, EM_REPLACESEL, FALSE, (LPARAM)"a line far wider than the edit");
  EXPECT_EQ(Text(e), "a line far wider than the edit");
  EXPECT_EQ(Codes(30), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
  SendMessageA(e, EM_SETSEL, 0, 1);
  SendMessageA(e, EM_REPLACESEL, TRUE, (LPARAM)"one");
  EXPECT_EQ(Text(e), "one line far wider than the edit");
  EXPECT_TRUE(SendMessageA(e, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(e), "a line far wider than the edit");
}

TEST_F(Edit, LimitAndNumbersRefuseWhatDoesNotFit) {
  const HWND e = MakeEdit(ES_AUTOHSCROLL | ES_NUMBER);
  SendMessageA(e, EM_LIMITTEXT, 3, 0);
  // The "a" is refused as no digit; 1, 2 and 3 fill the limit, and the digits after them bring
  // EN_MAXTEXT.
  HeadlessType("1a2345");
  PumpIdle();
  EXPECT_EQ(Text(e), "123");
  const std::vector<UINT> codes = Codes(30);
  EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)EN_MAXTEXT), codes.end());
  // Setting the text is not held to the limit, and of a single-line edit it is told.
  log.Clear();
  SetWindowTextA(e, "98765");
  EXPECT_EQ(Text(e), "98765");
  EXPECT_EQ(Codes(30), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  // The typed digits had set the flag; setting the text clears it.
  EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
}

TEST_F(Edit, MultiLineLinesAndWrapping) {
  const HWND e = MakeEdit(ES_MULTILINE | ES_WANTRETURN, 60, 80);
  SetWindowTextA(e, "one\r\ntwo\r\n");
  EXPECT_TRUE(Codes(30).empty()) << "setting a multi-line edit's text is not told";
  // The lines start at 0, 5 and 10, as each break counts as two characters; the empty line after
  // the last break counts too.
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 1, 0), 5);
  // Takes a character index, not a line number: 5 is the "t" of "two".
  EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 5, 0), 3);
  EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, 9, 0), 1);
  SetWindowTextA(e, "aaaa bbbb cccc dddd");
  EXPECT_GT(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 1) << "a line longer than the width wraps at a space";
  const LRESULT second = SendMessageA(e, EM_LINEINDEX, 1, 0);
  char text[32];
  GetWindowTextA(e, text, sizeof text);
  // The space at which the line wraps stays at the end of the first line.
  EXPECT_EQ(text[second - 1], ' ');
}

TEST_F(Edit, CharacterOfSeveralBytesIsTakenWhole) {
  const HWND e = MakeEdit();
  const char* euro = "\xE2\x82\xAC";
  // Without the BYTE cast a signed char would be widened to a huge WPARAM. The first two bytes are
  // held back, and the text stays empty until the third completes the character.
  SendMessageA(e, WM_CHAR, (BYTE)euro[0], 0);
  SendMessageA(e, WM_CHAR, (BYTE)euro[1], 0);
  EXPECT_EQ(Text(e), "");
  SendMessageA(e, WM_CHAR, (BYTE)euro[2], 0);
  EXPECT_EQ(Text(e), euro);
  HeadlessPress(VK_LEFT);
  PumpIdle();
  // Started at 9 so that an answer never written can't pass for 0.
  DWORD a = 9, b = 9;
  SendMessageA(e, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
  EXPECT_EQ(a, 0u) << "the caret steps over the whole character";
}

}  // namespace

namespace {

std::string ClipboardText() {
  std::string out;
  if (!OpenClipboard(0)) return "(not open)";
  // The handle still belongs to the clipboard: it is locked, copied and unlocked before closing,
  // and not freed.
  if (const HGLOBAL h = GetClipboardData(CF_TEXT)) {
    out = static_cast<const char*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

void Chord(UINT modifier, UINT key) {
  HeadlessKey(modifier, true);
  HeadlessPress(key);
  HeadlessKey(modifier, false);
  PumpIdle();
}

// Ctrl+A selects the whole text of a single-line and of a multi-line edit and changes nothing
// else; the edit claims the key, so that a window handing Ctrl keys to its owner's
// accelerators leaves it to the focused edit.
TEST_F(Edit, CtrlASelectsTheWholeText) {
  struct Case {
    DWORD style;
    const char* text;
  };
  const Case cases[] = {
      {ES_AUTOHSCROLL, "hello world"},
      {ES_MULTILINE | ES_WANTRETURN, "one\r\ntwo\r\nthree"},
  };
  for (const Case& c : cases) {
    const HWND e = MakeEdit(c.style, 120, 60);
    SetWindowTextA(e, c.text);
    // An empty selection inside the text, so that both ends have to move.
    SendMessageA(e, EM_SETSEL, 2, 2);
    log.Clear();
    Chord(VK_CONTROL, 'A');
    DWORD start = 9, end = 9;
    SendMessageA(e, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u) << c.style;
    EXPECT_EQ(end, std::strlen(c.text)) << c.style;
    EXPECT_EQ(Text(e), c.text);
    EXPECT_TRUE(Codes(30).empty()) << "selecting is no change " << c.style;
    // The dialog code is asked for with the message itself in lParam, as a dialog's message loop
    // does. The same message serves both questions; only the state of Ctrl differs, hence the pump
    // after each change of it.
    MSG key = {e, WM_KEYDOWN, 'A', 0, 0, {}};
    HeadlessKey(VK_CONTROL, true);
    PumpIdle();
    EXPECT_TRUE(SendMessageA(e, WM_GETDLGCODE, 'A', (LPARAM)&key) & DLGC_WANTMESSAGE) << c.style;
    HeadlessKey(VK_CONTROL, false);
    PumpIdle();
    EXPECT_FALSE(SendMessageA(e, WM_GETDLGCODE, 'A', (LPARAM)&key) & DLGC_WANTMESSAGE) << "plain A";
    // The next round makes its edit with the same id and place.
    DestroyWindow(e);
  }
}

TEST_F(Edit, ClipboardKeysAndMessagesCutCopyPasteAndClear) {
  const HWND e = MakeEdit();
  HeadlessType("hello world");
  PumpIdle();
  SendMessageA(e, EM_SETSEL, 6, 11);
  Chord(VK_CONTROL, 'C');
  EXPECT_EQ(ClipboardText(), "world");
  EXPECT_EQ(Text(e), "hello world") << "copying leaves the text";
  SendMessageA(e, EM_SETSEL, 0, 6);
  // Shift+Delete cuts, taking "hello " out and leaving "world".
  Chord(VK_SHIFT, VK_DELETE);
  EXPECT_EQ(Text(e), "world");
  EXPECT_EQ(ClipboardText(), "hello ");
  SendMessageA(e, EM_SETSEL, 5, 5);
  Chord(VK_SHIFT, VK_INSERT);
  EXPECT_EQ(Text(e), "worldhello ");
  SendMessageA(e, EM_SETSEL, 0, 5);
  Chord(VK_CONTROL, 'X');
  EXPECT_EQ(Text(e), "hello ");
  SendMessageA(e, EM_SETSEL, 0, 0);
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(Text(e), "worldhello ");
  SendMessageA(e, EM_SETSEL, 0, 1);
  Chord(VK_CONTROL, VK_INSERT);
  EXPECT_EQ(ClipboardText(), "w");
  // Copying left the "w" selected, so that is what gets deleted.
  SendMessageA(e, WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(e), "orldhello ");
  EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0)) << "each change can be undone";

  // A single-line edit pastes the first line of a longer text; a password is never copied.
  OpenClipboard(0);
  EmptyClipboard();
  const char lines[] = "one\r\ntwo";
  // The size includes the terminating zero, which CF_TEXT needs to mark its end. The block has to
  // be movable to go on the clipboard.
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof lines);
  std::memcpy(GlobalLock(h), lines, sizeof lines);
  GlobalUnlock(h);
  // From here the system owns the block, so the test must not free it.
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
  SetWindowTextA(e, "");
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "one");
  SendMessageA(e, EM_SETPASSWORDCHAR, '*', 0);
  // 0 to -1 selects the whole text, so the copy has something to refuse.
  SendMessageA(e, EM_SETSEL, 0, -1);
  SendMessageA(e, WM_COPY, 0, 0);
  // Both lines are still there: the paste shortened only what it inserted, and the refused copy
  // did not replace them.
  EXPECT_EQ(ClipboardText(), "one\r\ntwo");
}

}  // namespace
