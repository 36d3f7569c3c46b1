// A tool button's properties while customising: its menu opens the sheet with the button's text
// and image; OK hands the text, the choice of text or image and the painted image to the button,
// which draws it and keeps it in the layout; Cancel and a reset without edits leave or bring back
// the built-in image. The page's pixel editor: clicks and drags in the grid, strokes undone and
// redone whole, the view shifted inside the canvas, and the grid laid out in whole cells.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/res_module.h"
#include "framework/core/archive.h"
#include "framework/core/module_state.h"
#include "framework/core/mem_file.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/gdi/mapping.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog.h"
#include "platform/user/drop_files.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/toolbars/button_properties_page.h"
#include "ui/frame/toolbars/glyph_renderer.h"

namespace {

using Page = CButtonPropertiesPage;
const std::string RES = std::string(LIMNER_TEST_DATA) + "/../../res/";

class ButtonProperties : public ToolbarTest {
 protected:
  ButtonProperties()
      : ToolbarTest("include \"" + RES + "styles.lrc\"\ninclude \"" + RES +
                    "button_properties.lrc\"\n") {}
  void SetUp() override {
    ToolbarTest::SetUp();
    // The grids' window class for the module that holds the page, as the program's start does.
    g_resModule = HMODULE(AfxGetResourceHandle());
    bar_ = MakeBar({int(CMD_A), int(CMD_B)});
    button_ = static_cast<CTextButtonItem*>(Item(bar_, 0));
    g_barCustomizeMode = 1;
  }
  void TearDown() override {
    g_barCustomizeMode = 0;
    g_resModule = 0;
    ToolbarTest::TearDown();
  }

  // A right click on the button while customising, Properties chosen; once the sheet is up
  // `act` sees the page, then `button` ends the sheet. Returns what the button's menu answered.
  int Run(const std::function<void(Page&)>& act, int button) {
    bool acted = false;
    Steps({WaitFor("Button Properties"), [&](HWND shown) {
             auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(shown));
             ASSERT_NE(sheet, nullptr);
             auto* page = dynamic_cast<Page*>(sheet->GetActivePage());
             EXPECT_NE(page, nullptr);
             if (page && page->m_hWnd) act(*page);
             acted = true;
             SendMessageA(shown, WM_COMMAND, WPARAM(button), 0);
           }});
    HeadlessPress(VK_DOWN);
    HeadlessPress(VK_RETURN);
    POINT at = Centre(button_);
    bar_->ClientToScreen(&at);
    const LRESULT shown = button_->OnContextMenu(at.x, at.y);
    EXPECT_TRUE(acted);
    return int(shown);
  }

  // The mouse on the grid's canvas at cell (column, row).
  static void Mouse(Page& page, UINT message, int column, int row, UINT keys = MK_LBUTTON) {
    const int c = (page.m_gridRect.right - page.m_gridRect.left) / 16;
    SendMessageA(GetDlgItem(page.m_hWnd, Page::ID_CELLS), message, keys,
                 MAKELPARAM(column * c + c / 2, row * c + c / 2));
  }
  static int Pixel(const Page& page, int column, int row) {
    return GlyphGetPixel4(row * 16 + column, page.m_image.data());
  }
  static void Scroll(Page& page, int id, UINT code) {
    SendMessageA(page.m_hWnd, id == Page::ID_HSCROLL ? WM_HSCROLL : WM_VSCROLL, code,
                 LPARAM(GetDlgItem(page.m_hWnd, id)));
  }
  std::vector<uint8_t> BuiltIn() {
    std::vector<uint8_t> glyph(USER_GLYPH_BYTES);
    g_glyphRenderer->ExtractUserGlyph(glyph.data(), USER_GLYPH_BYTES, button_->glyphRow,
                                      int(button_->glyphColumn));
    return glyph;
  }

  // The boxes that come up next are answered in turn; their captions are noted.
  void Answer(std::vector<int> answers) {
    std::vector<KeyStep> steps;
    for (int answer : answers)
      steps.push_back([this, answer](HWND box) {
        char caption[128] = {};
        GetWindowTextA(box, caption, sizeof caption);
        captions_.push_back(caption);
        SendMessageA(box, WM_COMMAND, WPARAM(answer), 0);
      });
    Steps(steps);
  }
  // A bitmap of the screen's kind, `w` x `h`, red with a blue bottom-right pixel.
  static HBITMAP RedBitmap(int w, int h) {
    const HDC screen = GetDC(0);
    const HDC mem = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    const HGDIOBJ old = SelectObject(mem, bitmap);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    const RECT all = {0, 0, w, h}, corner = {w - 1, h - 1, w, h};
    FillRect(mem, &all, red);
    FillRect(mem, &corner, blue);
    DeleteObject(red);
    DeleteObject(blue);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(0, screen);
    return bitmap;
  }
  static int CanvasPixel(const Page& page, int x, int y) {
    return GlyphGetPixel4(y * 48 + x, page.m_canvas.data());
  }

  std::vector<std::string> captions_;
  CAppToolbar* bar_ = nullptr;
  CTextButtonItem* button_ = nullptr;
};

TEST_F(ButtonProperties, OkGivesTheButtonItsTextAndPaintedImage) {
  const std::vector<uint8_t> builtIn = BuiltIn();
  CString defaultText;
  button_->GetDefaultText(defaultText);
  ASSERT_EQ(Run([&](Page& page) {
              EXPECT_EQ(page.m_textOption, 0);
              EXPECT_EQ(IsDlgButtonChecked(page.m_hWnd, Page::ID_IMAGE_OPTION), 1u);
              EXPECT_EQ(page.m_defaultText, defaultText);
              EXPECT_EQ(std::memcmp(page.m_image.data(), builtIn.data(), 128), 0);
              // Red from the first grid, painted into the top-left cell.
              page.m_grids[0].SetCurrent(3);
              page.OnColorChosen(0, 3);
              Mouse(page, WM_LBUTTONDOWN, 0, 0);
              Mouse(page, WM_LBUTTONUP, 0, 0, 0);
              EXPECT_EQ(page.m_modified, 1);
            }, IDOK), 1);
  ASSERT_NE(button_->userGlyph, nullptr);
  EXPECT_EQ(GlyphGetPixel4(0, button_->userGlyph), 3);
  EXPECT_EQ(std::memcmp(button_->userGlyph + 1, builtIn.data() + 1, 127), 0);
  EXPECT_EQ(button_->showText, 0);

  // The button draws the painted image, as the renderer draws it.
  RECT r;
  button_->GetRect(&r, SIDE_OWN);
  OffsetRect(&r, -r.left, -r.top);
  const Surface drawn = DrawnPicture(r.right, r.bottom, [&](HDC dc) {
    CDC* cdc = CDC::FromHandle(dc);
    const RECT own = button_->horzRect;
    SetViewportOrgEx(dc, -own.left, -own.top, nullptr);
    button_->Draw(cdc);
  });
  const Surface expected = DrawnPicture(r.right, r.bottom, [&](HDC dc) {
    g_glyphRenderer->DrawUserGlyph(dc, r, button_->userGlyph, 128, button_->LookFlags(), true);
  });
  int differing = 0;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x)
      differing += SurfaceRow(drawn, y)[x] != SurfaceRow(expected, y)[x];
  EXPECT_EQ(differing, 0);

  // Kept in the layout and read back.
  CMemFile file;
  {
    CArchive store(&file, CArchive::store);
    button_->Serialize(store, 30);
  }
  file.SeekToBegin();
  CArchive load(&file, CArchive::load);
  CTextButtonItem read;
  read.Serialize(load, 30);
  ASSERT_NE(read.userGlyph, nullptr);
  EXPECT_EQ(std::memcmp(read.userGlyph, button_->userGlyph, 128), 0);

  // The text typed in chooses the text look, and is stored too.
  Run([&](Page& page) {
    SetDlgItemTextA(page.m_hWnd, Page::ID_TEXT, "Mine");
    EXPECT_EQ(page.m_textOption, 1);
    EXPECT_EQ(IsDlgButtonChecked(page.m_hWnd, Page::ID_TEXT_OPTION), 1u);
  }, IDOK);
  EXPECT_EQ(button_->showText, 1);
  EXPECT_STREQ(button_->text, "Mine");
  EXPECT_EQ(GlyphGetPixel4(0, button_->userGlyph), 3) << "the image is kept";
}

TEST_F(ButtonProperties, CancelAndUntouchedOkLeaveTheButtonAsItWas) {
  // Without an image of its own the button gets none from Cancel, nor from an OK without edits.
  for (int button : {IDCANCEL, IDOK}) {
    Run([&](Page& page) {
      if (button == IDCANCEL) {
        SetDlgItemTextA(page.m_hWnd, Page::ID_TEXT, "Other");
        Mouse(page, WM_LBUTTONDOWN, 4, 4);
        Mouse(page, WM_LBUTTONUP, 4, 4, 0);
      }
    }, button);
    EXPECT_EQ(button_->userGlyph, nullptr) << button;
    EXPECT_EQ(button_->showText, 0) << button;
    EXPECT_EQ(button_->customText, button == IDOK ? 1 : 0) << button;
  }
  // An image of its own stays as it is through Cancel.
  button_->userGlyph = new uint8_t[USER_GLYPH_BYTES];
  std::memset(button_->userGlyph, 0x11, USER_GLYPH_BYTES);
  Run([&](Page& page) {
    EXPECT_EQ(Pixel(page, 5, 5), 1);
    page.OnColorChosen(1, 0);
    Mouse(page, WM_LBUTTONDOWN, 5, 5);
    Mouse(page, WM_LBUTTONUP, 5, 5, 0);
    EXPECT_EQ(Pixel(page, 5, 5), 12);
  }, IDCANCEL);
  ASSERT_NE(button_->userGlyph, nullptr);
  EXPECT_EQ(GlyphGetPixel4(5 * 16 + 5, button_->userGlyph), 1);
}

TEST_F(ButtonProperties, ResetBringsBackTheBuiltInTextAndImage) {
  button_->userGlyph = new uint8_t[USER_GLYPH_BYTES];
  std::memset(button_->userGlyph, 0x22, USER_GLYPH_BYTES);
  button_->SetText("Edited");
  CString defaultText;
  button_->GetDefaultText(defaultText);
  const std::vector<uint8_t> builtIn = BuiltIn();
  Run([&](Page& page) {
    // No keeps everything; Yes resets.
    for (int answer : {IDNO, IDYES}) {
      Steps({[answer](HWND box) { SendMessageA(box, WM_COMMAND, WPARAM(answer), 0); }});
      page.OnResetButton();
    }
    EXPECT_EQ(page.m_reset, 1);
    EXPECT_EQ(page.m_modified, 0);
    EXPECT_EQ(std::memcmp(page.m_image.data(), builtIn.data(), 128), 0);
    char text[64] = {};
    GetDlgItemTextA(page.m_hWnd, Page::ID_TEXT, text, sizeof text);
    EXPECT_EQ(defaultText, text);
  }, IDOK);
  EXPECT_EQ(button_->userGlyph, nullptr) << "back to the built-in glyph";
  EXPECT_EQ(button_->text, defaultText);
}

TEST_F(ButtonProperties, TheMenuIsOnlyThereWhileCustomising) {
  g_barCustomizeMode = 0;
  POINT at = Centre(button_);
  bar_->ClientToScreen(&at);
  EXPECT_EQ(button_->OnContextMenu(at.x, at.y), 0);
  g_barCustomizeMode = 1;
  bar_->barFlags |= BAR_FIXED_ITEMS;
  EXPECT_EQ(button_->OnContextMenu(at.x, at.y), 0);
}

TEST_F(ButtonProperties, StrokesAreUndoneAndRedoneWhole) {
  Run([&](Page& page) {
    page.OnColorChosen(0, 1);
    const int before = Pixel(page, 3, 2);
    // A drag over five cells of a row is one stroke.
    Mouse(page, WM_LBUTTONDOWN, 1, 2);
    for (int column = 2; column <= 5; ++column) Mouse(page, WM_MOUSEMOVE, column, 2);
    Mouse(page, WM_LBUTTONUP, 5, 2, 0);
    Mouse(page, WM_MOUSEMOVE, 6, 2) ;  // after the release: nothing
    for (int column = 1; column <= 5; ++column) EXPECT_EQ(Pixel(page, column, 2), 1);
    EXPECT_NE(Pixel(page, 6, 2), 1);
    EXPECT_EQ(page.m_history.Count(), 5u);
    page.OnUndo();
    EXPECT_EQ(Pixel(page, 3, 2), before);
    EXPECT_EQ(page.m_modified, 0);
    page.OnRedo();
    for (int column = 1; column <= 5; ++column) EXPECT_EQ(Pixel(page, column, 2), 1);
    EXPECT_EQ(page.m_modified, 1);
    // A click on a cell of the current colour changes nothing but ends what could be redone.
    page.OnUndo();
    Mouse(page, WM_LBUTTONDOWN, 0, 0);
    Mouse(page, WM_LBUTTONUP, 0, 0, 0);
    Mouse(page, WM_LBUTTONDOWN, 0, 0);
    Mouse(page, WM_LBUTTONUP, 0, 0, 0);
    EXPECT_EQ(page.m_history.Count(), 2u);
    page.OnRedo();
    EXPECT_EQ(Pixel(page, 3, 2), before) << "nothing left to redo";
  }, IDCANCEL);
}

TEST_F(ButtonProperties, TheGridsMenuUndoesAndRedoes) {
  Run([&](Page& page) {
    page.OnColorChosen(0, 4);
    const int before = Pixel(page, 8, 8);
    Mouse(page, WM_LBUTTONDOWN, 8, 8);
    Mouse(page, WM_LBUTTONUP, 8, 8, 0);
    const HWND canvas = GetDlgItem(page.m_hWnd, Page::ID_CELLS);
    POINT at = {20, 20};
    ClientToScreen(canvas, &at);
    // Undo, the first item; then Redo, the second, with Undo greyed.
    struct Case {
      int downs, expected;
    };
    for (const Case& c : {Case{1, before}, Case{2, 4}}) {
      for (int i = 0; i < c.downs; ++i) HeadlessPress(VK_DOWN);
      HeadlessPress(VK_RETURN);
      SendMessageA(canvas, WM_CONTEXTMENU, WPARAM(canvas), MAKELPARAM(at.x, at.y));
      EXPECT_EQ(Pixel(page, 8, 8), c.expected) << c.downs;
    }
    // Nothing applied is left to undo: Undo greyed does nothing.
    page.OnUndo();
    HeadlessPress(VK_DOWN);
    HeadlessPress(VK_RETURN);
    SendMessageA(canvas, WM_CONTEXTMENU, WPARAM(canvas), MAKELPARAM(at.x, at.y));
    EXPECT_EQ(Pixel(page, 8, 8), before);
  }, IDCANCEL);
}

TEST_F(ButtonProperties, ShiftingMovesTheViewInsideTheCanvas) {
  Run([&](Page& page) {
    page.OnColorChosen(0, 2);
    Mouse(page, WM_LBUTTONDOWN, 0, 7);
    Mouse(page, WM_LBUTTONUP, 0, 7, 0);
    const int second = Pixel(page, 1, 7);
    // One line right: the picture moves one pixel left, its first column out of view.
    Scroll(page, Page::ID_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(page.m_viewX, 17);
    EXPECT_EQ(Pixel(page, 0, 7), second);
    EXPECT_EQ(GetScrollPos(GetDlgItem(page.m_hWnd, Page::ID_HSCROLL), SB_CTL), 17);
    Scroll(page, Page::ID_HSCROLL, SB_LINEUP);
    EXPECT_EQ(Pixel(page, 0, 7), 2) << "the column came back from the canvas";
    // Undoing the shifts and then the paint, then shifting again: the canvas lost the paint.
    page.OnUndo();
    page.OnUndo();
    page.OnUndo();
    EXPECT_NE(Pixel(page, 0, 7), 2);
    const int original = Pixel(page, 0, 7);
    Scroll(page, Page::ID_HSCROLL, SB_LINEDOWN);
    Scroll(page, Page::ID_HSCROLL, SB_LINEUP);
    EXPECT_EQ(Pixel(page, 0, 7), original);
    // The far ends, and a step beyond them refused.
    Scroll(page, Page::ID_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(page.m_viewY, 32);
    Scroll(page, Page::ID_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(page.m_viewY, 32);
    Scroll(page, Page::ID_VSCROLL, SB_TOP);
    EXPECT_EQ(page.m_viewY, 0);
    // A thumb drag is one step from where it began.
    const size_t steps = page.m_history.Count();
    for (int pos : {3, 6, 9})
      SendMessageA(page.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos),
                   LPARAM(GetDlgItem(page.m_hWnd, Page::ID_VSCROLL)));
    Scroll(page, Page::ID_VSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(page.m_viewY, 9);
    EXPECT_EQ(page.m_history.Count(), steps + 1);
    page.OnUndo();
    EXPECT_EQ(page.m_viewY, 0);
  }, IDCANCEL);
}

TEST_F(ButtonProperties, TheGridIsASquareOfWholeCellsBesideItsScrollBars) {
  Run([&](Page& page) {
    const RECT g = page.m_gridRect;
    EXPECT_EQ(g.right - g.left, g.bottom - g.top);
    EXPECT_EQ((g.right - g.left) % 16, 0);
    RECT canvas, h, v;
    GetWindowRect(GetDlgItem(page.m_hWnd, Page::ID_CELLS), &canvas);
    GetWindowRect(GetDlgItem(page.m_hWnd, Page::ID_HSCROLL), &h);
    GetWindowRect(GetDlgItem(page.m_hWnd, Page::ID_VSCROLL), &v);
    EXPECT_EQ(canvas.right - canvas.left, g.right - g.left);
    EXPECT_EQ(h.top, canvas.bottom);
    EXPECT_EQ(h.right, canvas.right);
    EXPECT_EQ(v.left, canvas.right);
    EXPECT_EQ(v.bottom, canvas.bottom);
  }, IDCANCEL);
}

TEST_F(ButtonProperties, CopyPutsABottomUpBitmapOnTheClipboard) {
  Run([&](Page& page) {
    page.OnColorChosen(0, 3);
    Mouse(page, WM_LBUTTONDOWN, 0, 0);
    Mouse(page, WM_LBUTTONUP, 0, 0, 0);
    page.OnCopy();
    ASSERT_TRUE(OpenClipboard(page.m_hWnd));
    const HANDLE block = GetClipboardData(CF_DIB);
    ASSERT_NE(block, HANDLE(0));
    const auto* dib = static_cast<const uint8_t*>(GlobalLock(block));
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib, sizeof header);
    EXPECT_EQ(header.biHeight, 16);
    EXPECT_EQ(header.biBitCount, 4);
    EXPECT_EQ(std::memcmp(dib + 104, page.m_image.data() + 15 * 8, 8), 0) << "the bottom row first";
    EXPECT_EQ(dib[104 + 15 * 8] >> 4, 3) << "the top row last";
    GlobalUnlock(block);
    CloseClipboard();
    EXPECT_LT(page.m_header.header.biHeight, 0) << "the page's own header stays top-down";
  }, IDCANCEL);
}

TEST_F(ButtonProperties, PastedBitmapsAreShrunkKeptOrCropped) {
  const auto put = [](HWND owner, HBITMAP bitmap) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    if (bitmap) SetClipboardData(CF_BITMAP, bitmap);
    CloseClipboard();
  };
  Run([&](Page& page) {
    // Nothing on the clipboard.
    put(page.m_hWnd, 0);
    Answer({IDOK});
    page.OnPaste();
    EXPECT_EQ(captions_, (std::vector<std::string>{"Paste"}));
    EXPECT_EQ(page.m_modified, 0);

    // 40 x 20, kept whole: the canvas holds it from its corner, the view at (0, 0).
    put(page.m_hWnd, RedBitmap(40, 20));
    Answer({IDNO});
    page.OnPaste();
    EXPECT_EQ(page.m_viewX, 0);
    EXPECT_EQ(page.m_viewY, 0);
    EXPECT_EQ(Pixel(page, 0, 0), 3);
    EXPECT_EQ(CanvasPixel(page, 39, 19), 1);
    EXPECT_EQ(CanvasPixel(page, 38, 19), 3);
    EXPECT_NE(CanvasPixel(page, 40, 19), 3);
    EXPECT_EQ(page.m_modified, 1);

    // Shrunk: the whole image red, the view centred; the edits before are asked about.
    captions_.clear();
    Answer({IDYES, IDYES});
    page.OnPaste();
    EXPECT_EQ(captions_, (std::vector<std::string>{"Paste", "Picture Size"}));
    EXPECT_EQ(page.m_viewX, 16);
    EXPECT_EQ(Pixel(page, 0, 0), 3);
    EXPECT_EQ(Pixel(page, 15, 0), 3);

    // 100 x 100 cropped: its top-left 48 x 48 pixels, without its blue corner.
    put(page.m_hWnd, RedBitmap(100, 100));
    Answer({IDYES, IDNO});
    page.OnPaste();
    EXPECT_EQ(page.m_viewX, 0);
    EXPECT_EQ(CanvasPixel(page, 47, 47), 3);

    // Cancel in the size question changes nothing; No to the first question neither.
    const std::vector<uint8_t> before = page.m_canvas;
    put(page.m_hWnd, RedBitmap(30, 30));
    Answer({IDYES, IDCANCEL});
    page.OnPaste();
    Answer({IDNO});
    page.OnPaste();
    EXPECT_EQ(page.m_canvas, before);
  }, IDCANCEL);
}

// A 24-bit bitmap file of `side` x `side` red pixels.
std::vector<uint8_t> RedBitmapFile(int side) {
  const uint32_t rowBytes = (uint32_t(side) * 3 + 3) & ~3u;
  const uint32_t size = 54 + rowBytes * uint32_t(side);
  std::vector<uint8_t> file(size, 0);
  const auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
  };
  file[0] = 'B', file[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(side));
  put32(22, uint32_t(side));
  file[26] = 1, file[28] = 24;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) file[54 + y * rowBytes + x * 3 + 2] = 0xFF;
  return file;
}

TEST_F(ButtonProperties, DroppedBitmapFilesAreCheckedBeforeTheyAreRead) {
  const char* tmp = std::getenv("TEST_TMPDIR");
  const std::filesystem::path path = std::filesystem::path(tmp ? tmp : "/tmp") /
                                     ("dropped-" + std::to_string(getpid()) + ".bmp");
  const auto write = [&](const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
  };
  const auto set32 = [](std::vector<uint8_t> file, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
    return file;
  };
  const std::vector<uint8_t> good = RedBitmapFile(16);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 10);
  std::vector<uint8_t> notBm = good;
  notBm[0] = 'X';
  const Case refused[] = {
      {"size field one byte over", set32(good, 2, uint32_t(good.size() + 1))},
      {"too short for its header", truncated},
      {"not the bitmap type", notBm},
      {"rows beyond the file", set32(good, 22, 400)},
      {"data offset beyond the file", set32(good, 10, uint32_t(good.size()))},
      {"header size beyond the file", set32(good, 14, 0x10000)},
      {"unknown depth", set32(good, 28, 7)},
  };
  Run([&](Page& page) {
    const HWND canvas = GetDlgItem(page.m_hWnd, Page::ID_CELLS);
    const auto drop = [&] {
      SendMessageA(canvas, WM_DROPFILES, WPARAM(DropFilesMake({path.string()}, {1, 1})), 0);
    };
    const std::vector<uint8_t> before = page.m_image;
    for (const Case& c : refused) {
      write(c.file);
      captions_.clear();
      Answer({IDOK});
      drop();
      EXPECT_EQ(captions_, (std::vector<std::string>{"Open Picture"})) << c.what;
      EXPECT_EQ(page.m_image, before) << c.what;
    }
    write(good);
    captions_.clear();
    drop();
    EXPECT_TRUE(captions_.empty());
    EXPECT_EQ(Pixel(page, 0, 0), 3);
    EXPECT_EQ(Pixel(page, 15, 15), 3);
    EXPECT_EQ(page.m_modified, 1);
  }, IDCANCEL);
  std::filesystem::remove(path);
}

}  // namespace
