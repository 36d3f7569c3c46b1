// Bar items and push buttons: prompts and tips from their strings, sizes, their records in a
// layout stream, the customise test, and what a press, a move and a release do to a button.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/mem_file.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/toolbars/glyph_renderer.h"

namespace {

using Items = ToolbarTest;

// A command's string is split at its first newline, prompt before it and tip after it. The D case
// therefore keeps "second line" in the tip, and B, which has no newline, gives neither half.
TEST_F(Items, PromptAndTipAreTheTwoHalvesOfTheCommandsString) {
  struct Case {
    UINT id;
    const char* prompt;
    const char* tip;
  };
  const Case cases[] = {{CMD_A, "Prompt A", "Tip A"},
                        {CMD_B, "", ""},                    // no newline: neither
                        {CMD_C, "", "Rest of C"},           // a leading newline
                        {CMD_D, "D", "Tip\nsecond line"},   // a second newline stays in the tip
                        {0, "", ""},
                        {CMD_NO_KIND, "", ""}};            // no such string
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CBarItem* item = CreateTextButtonItem();
    item->commandId = c.id;
    // Both start with old text, so a getter that returns without writing fails the cases that
    // expect an empty string.
    CString prompt = "stale", tip = "stale";
    item->GetPromptText(prompt);
    item->GetTooltipText(tip);
    EXPECT_STREQ(prompt, c.prompt);
    EXPECT_STREQ(tip, c.tip);
    item->Delete();
  }
}

TEST_F(Items, SizesFollowTheThicknessAcrossTheBarAndASeparatorIsSevenWide) {
  CToolButtonItem plain;
  // The thickness runs across the bar, so a horizontal bar takes the 30 as height and keeps the
  // length 24, while a vertical one takes the 32 as width and keeps the length 22.
  plain.SetSize(32, 30);
  EXPECT_EQ(CRect(plain.horzRect), CRect(0, 0, 24, 30));
  EXPECT_EQ(CRect(plain.vertRect), CRect(0, 0, 32, 22));
  CBarItem* separator = CreateSeparatorItem();
  RECT r;
  for (int side : {SIDE_TOP, SIDE_LEFT, SIDE_RIGHT}) {
    separator->GetRect(&r, side);
    EXPECT_EQ(CRect(r), CRect(0, 0, 7, 22)) << side;
  }
  separator->Delete();
  // A push button takes the class of the thickness: 24 x 22, 32 x 30 or 40 x 38.
  struct Case { int cx, cy, width, height; };
  // The height alone picks the class here: 30 still fits 32 x 30, 31 goes up to 40 x 38, and 23
  // gives 32 x 30 although the width asked for is 40.
  for (const Case& c : {Case{24, 22, 24, 22}, Case{32, 30, 32, 30}, Case{32, 31, 40, 38},
                        Case{40, 23, 32, 30}}) {
    CTextButtonItem button;
    button.SetSize(c.cx, c.cy);
    EXPECT_EQ(button.buttonWidth, c.width) << c.cy;
    EXPECT_EQ(button.buttonHeight, c.height) << c.cy;
    EXPECT_EQ(CRect(button.horzRect), CRect(0, 0, c.width, c.height));
  }
}

TEST_F(Items, RecordsOfEveryLayoutVersion) {
  CToolButtonItem item;
  item.barValue = 7;
  {
    CMemFile file;
    {
      // The archive buffers its output, so it lives in an inner block: its destructor flushes to
      // the file before the length is read.
      CArchive store(&file, CArchive::store);
      item.Serialize(store, 30);
    }
    // A four-byte value and two rectangles of 16 bytes each come to 36.
    EXPECT_EQ(file.GetLength(), 36u);
  }
  // Version 20 kept only the length along the bar.
  {
    CMemFile file;
    {
      CArchive store(&file, CArchive::store);
      // The record is the value 9 and the length 40. On loading, 40 becomes the width of the
      // horizontal rectangle and the height of the vertical one, and the sizes across the bar keep
      // their defaults, 22 and 24.
      store << uint32_t(9) << int32_t(40);
    }
    // Storing left the file position at the end, so it has to go back before the load.
    file.SeekToBegin();
    CArchive load(&file, CArchive::load);
    CToolButtonItem read;
    read.Serialize(load, 20);
    EXPECT_EQ(read.barValue, 9u);
    EXPECT_EQ(CRect(read.horzRect), CRect(0, 0, 40, 22));
    EXPECT_EQ(CRect(read.vertRect), CRect(0, 0, 24, 40));
    // A loader has to take exactly its own bytes, or whatever follows in the stream would be read
    // out of step.
    EXPECT_EQ(load.GetBytesLeft(), 0u);
  }
  // Version 5 kept nothing of the item.
  {
    CMemFile file;
    {
      CArchive store(&file, CArchive::store);
      // These four bytes are there to be left alone: all of them must still be unread after the
      // load.
      store << uint32_t(1);
    }
    file.SeekToBegin();
    CArchive load(&file, CArchive::load);
    CToolButtonItem read;
    read.Serialize(load, 5);
    EXPECT_EQ(load.GetBytesLeft(), 4u);
  }
  // A text button: its text from version 12 on, its own glyph from 30 on.
  CTextButtonItem button;
  button.customText = 1;
  button.text = "Hello";
  button.userGlyph = new uint8_t[USER_GLYPH_BYTES];
  // Rising byte values make a shifted or shortened copy of the glyph show up in the comparison.
  for (int i = 0; i < USER_GLYPH_BYTES; ++i) button.userGlyph[i] = uint8_t(i);
  for (int version : {12, 30}) {
    SCOPED_TRACE(version);
    CMemFile file;
    {
      CArchive store(&file, CArchive::store);
      // The record is put together by hand in the order the loader reads it: two numbers and the
      // text, then in version 30 a glyph flag, the glyph and the base item, or in version 12 the
      // old base pair of value and length.
      store << uint32_t(0) << uint32_t(1) << CString("Hello");
      if (version == 30) {
        store << uint32_t(1);
        store.Write(button.userGlyph, USER_GLYPH_BYTES);
        // The qualified call writes the base item's part alone; the button's own fields are
        // already in the stream.
        button.CBarItem::Serialize(store, 30);
      } else {
        store << uint32_t(0) << int32_t(50);
      }
    }
    file.SeekToBegin();
    CArchive load(&file, CArchive::load);
    CTextButtonItem read;
    read.Serialize(load, version);
    EXPECT_STREQ(read.text, "Hello");
    EXPECT_EQ(read.customText, 1);
    ASSERT_EQ(read.userGlyph != nullptr, version == 30);
    if (read.userGlyph) {
      EXPECT_EQ(std::memcmp(read.userGlyph, button.userGlyph, USER_GLYPH_BYTES), 0);
    }
    EXPECT_EQ(load.GetBytesLeft(), 0u);
  }
}

TEST_F(Items, ACustomiseDragNeedsAltOrTheCustomizeDialogAndNoLock) {
  struct Case { int altDrag, locked, customize; bool alt; int drag; };
  // The last two cases show what overrules the rest: with the Alt-drag setting off, or with the
  // lock on, neither Alt nor customise mode starts a drag.
  const Case cases[] = {{1, 0, 0, false, 0}, {1, 0, 1, false, 1}, {1, 0, 0, true, 1},
                        {0, 0, 1, true, 0}, {1, 1, 1, true, 0}};
  // The key's state as its messages are taken from the queue, none of them dispatched (Alt
  // alone would open the menu bar).
  auto alt = [](bool down) {
    // The key state follows the messages taken out of the queue, so the loop must empty it before
    // the drag test asks about Alt.
    HeadlessKey(VK_MENU, down);
    MSG msg;
    while (PeekMessageA(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {}
  };
  for (const Case& c : cases) {
    g_barAltDragEnabled = c.altDrag;
    g_barCustomizeLocked = c.locked;
    g_barCustomizeMode = c.customize;
    alt(c.alt);
    EXPECT_EQ(IsCustomizeDrag(), c.drag) << c.altDrag << c.locked << c.customize << c.alt;
  }
  // These are globals that outlast the test, so Alt and all three settings go back to their
  // resting values.
  alt(false);
  g_barAltDragEnabled = 1;
  g_barCustomizeLocked = 0;
  g_barCustomizeMode = 0;
}

using Buttons = ToolbarTest;

TEST_F(Buttons, AReleaseOverTheButtonPostsItsCommandAndOneOutsideDoesNot) {
  CAppToolbar* bar = MakeBar({int(CMD_A), int(CMD_B)});
  ASSERT_NE(bar, nullptr);
  auto* a = static_cast<CTextButtonItem*>(Item(bar, 0));
  const POINT in = Centre(a), out = {in.x + 300, in.y};
  // Reading the posted commands also removes them, so this call clears what building the bar may
  // have left.
  PostedCommands();
  a->OnButtonDown(0, in.x, in.y);
  EXPECT_EQ(bar->GetCaptureItem(), a);
  // Leaving the button lifts the pressed look, and the release that follows out there must post
  // nothing.
  a->OnMouseMove(0, out.x, out.y);
  EXPECT_FALSE(a->Pressed());
  a->OnButtonUp(0, out.x, out.y);
  EXPECT_TRUE(PostedCommands().empty()) << "released outside";
  a->OnButtonDown(0, in.x, in.y);
  a->OnMouseMove(0, out.x, out.y);
  // Coming back inside arms the same press again, so this release does post, exactly once.
  a->OnMouseMove(0, in.x, in.y);
  a->OnButtonUp(0, in.x, in.y);
  EXPECT_EQ(PostedCommands(), std::vector<UINT>{CMD_A}) << "back inside before the release";
  EXPECT_EQ(bar->GetCaptureItem(), nullptr);
}

TEST_F(Buttons, ToggleFlipsAndAToolboxButtonNeverUnchecks) {
  CAppToolbar* bar = MakeBar({int(CMD_TOGGLE), int(CMD_TOOL)});
  auto* toggle = static_cast<CTextButtonItem*>(Item(bar, 0));
  auto* tool = static_cast<CTextButtonItem*>(Item(bar, 1));
  auto click = [](CTextButtonItem* b) {
    const POINT p = Centre(b);
    b->OnButtonDown(0, p.x, p.y);
    b->OnButtonUp(0, p.x, p.y);
  };
  PostedCommands();
  // The check changes during the release itself, with no update in between, and each of the three
  // clicks posts a command.
  for (int expected : {1, 0, 1}) {
    click(toggle);
    EXPECT_EQ(toggle->GetCheck(), expected);
  }
  EXPECT_EQ(PostedCommands().size(), 3u);
  click(tool);
  EXPECT_EQ(tool->GetCheck(), 1);
  EXPECT_EQ(PostedCommands(), std::vector<UINT>{CMD_TOOL});
  // The earlier read emptied the queue, so a command found after this click could come from this
  // click alone.
  click(tool);
  EXPECT_EQ(tool->GetCheck(), 1) << "still checked";
  EXPECT_TRUE(PostedCommands().empty()) << "a checked tool is not chosen again";
}

TEST_F(Buttons, CheckStatesRepaintAndDisablingEndsAPress) {
  CAppToolbar* bar = MakeBar({int(CMD_A)});
  auto* a = static_cast<CTextButtonItem*>(Item(bar, 0));
  a->SetCheck(2);
  EXPECT_EQ(a->GetCheck(), 2);
  ::ValidateRect(bar->m_hWnd, nullptr);
  // The window was validated just before, so a dirty area found now can come from this call alone.
  a->SetCheck(3);
  EXPECT_EQ(a->GetCheck(), 2) << "3 leaves the bits";
  RECT dirty;
  EXPECT_TRUE(GetUpdateRect(bar->m_hWnd, &dirty, FALSE)) << "and still repaints";
  // 0xC sets bits 4 and 8 together, a state that stands for no single check value, and GetCheck
  // answers -1.
  a->buttonState |= 0xC;  // both check bits, as no update gives them
  EXPECT_EQ(a->GetCheck(), -1);
  // Disabling while held ends the press at once.
  const POINT p = Centre(a);
  a->OnButtonDown(0, p.x, p.y);
  ASSERT_TRUE(a->Pressed());
  a->Enable(FALSE);
  EXPECT_FALSE(a->Pressed());
  // The bar's record of the capturing item and the window's mouse capture must both go, or later
  // mouse messages would still be steered to a disabled button.
  EXPECT_EQ(bar->GetCaptureItem(), nullptr);
  EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(Buttons, APressedCheckedButtonDrawsPressedWithoutTheDither) {
  CAppToolbar* bar = MakeBar({int(CMD_A)});
  auto* a = static_cast<CTextButtonItem*>(Item(bar, 0));
  a->SetCheck(1);
  a->SetPressed(TRUE);
  RECT r;
  a->GetRect(&r, SIDE_OWN);
  CDC dc;
  auto drawn = [&](auto paint) {
    return DrawnPicture(r.right, r.bottom, [&](HDC h) { paint(h); });
  };
  // The device context belongs to DrawnPicture. Detach hands it back, since a CDC deletes the
  // handle it still holds when it is destroyed.
  const Surface button = drawn([&](HDC h) { dc.Attach(h); a->Draw(&dc); dc.Detach(); });
  const Surface pressed = drawn([&](HDC h) {
    g_glyphRenderer->DrawGlyph(h, r, a->glyphRow, int(a->glyphColumn), GLYPH_PRESSED, true);
  });
  // The rows are compared by the button's width at four bytes a pixel, so a narrower second
  // picture would be read past its row.
  ASSERT_EQ(button.width, pressed.width);
  for (int y = 0; y < button.height; ++y)
    ASSERT_EQ(std::memcmp(SurfaceRow(button, y), SurfaceRow(pressed, y), size_t(button.width) * 4), 0)
        << "row " << y;
}

}  // namespace
