// The application's panes in the status bar: the default list in its regions, the status text
// in the forced update of its group, the read-outs' texts, the indicators' states with their
// repaints and the placing of their glyphs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "document/docclass/image_document.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "raster/cache/tile_cache.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/prop_bar_state.h"
#include "ui/shell/preferences.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tools/tool_state.h"
#include "tools/settings/toolbox.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_edit.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_items.h"
#include "ui/shell/status_swatches.h"
#include "ui/shell/fill_kind_dialog.h"
#include "tests/platform/user/key_steps.h"
#include "tests/tools/settings/scripted_open.h"

namespace {

class StatusPanesTest : public DocWindowTest {
 protected:
  CMainFrame* Frame() { return static_cast<CMainFrame*>(g_app->m_pMainWnd); }
  CAppStatusBar& Bar() { return Frame()->m_statusBar; }
  // The item of the command in the bar, or null.
  template <class Item = CWideButtonItem>
  Item* Pane(UINT id) {
    Item* found = nullptr;
    Bar().ForEachItem([&](int, CBarItem* item) {
      if (item->commandId == id) found = static_cast<Item*>(item);
    });
    return found;
  }
  std::string Text(UINT id) {
    CString text;
    Pane(id)->GetText(text);
    return std::string(text);
  }
  void SetUp() override {
    DocWindowTest::SetUp();
    Bar().LoadLayout(g_statusBarIds, g_statusBarIdCount, 0);
  }
  // The bar's regions made from `ids` alone (the reset would take the built-in layout).
  void FromIds(const int* ids, int count) {
    Bar().DescFromIds(ids, count);
    Bar().Invalidate(TRUE);
  }
  // One idle update of the bar.
  void Cycle() { Bar().OnUpdateCmdUI(Frame(), TRUE); }
  RECT PaneRect(UINT id) {
    RECT r;
    Pane(id)->GetRect(&r, SIDE_OWN);
    return r;
  }
};

TEST_F(StatusPanesTest, TheDefaultListFillsRegionOneFromTheRightAndRegionTwoFromTheLeft) {
  const UINT right[] = {ID_PANE_CAPS_LOCK,  ID_PANE_NUM_LOCK,  ID_PANE_MEMORY_USE,
                        ID_PANE_FREE_SWAP,  ID_PANE_OBJECT_MODE, ID_PANE_MASK_MODE,
                        ID_PANE_MASK,       ID_PANE_FRAME_SEQ, ID_PANE_LINK};
  const UINT left[] = {ID_PANE_STATUS_TEXT, ID_PANE_PAINT_SWATCH, ID_PANE_PAPER_SWATCH,
                       ID_PANE_FILL_SWATCH, ID_PANE_NIB_FILE};
  CBarItemArray* one = Bar().GetCurrentSet(PANE_REGION_ROW1_RIGHT);
  CBarItemArray* two = Bar().GetCurrentSet(PANE_REGION_ROW1_LEFT);
  ASSERT_EQ(one->GetSize(), INT_PTR(std::size(right)));
  ASSERT_EQ(two->GetSize(), INT_PTR(std::size(left)));
  RECT area;
  Bar().GetPaneArea(&area);
  int edge = area.right;
  for (size_t i = 0; i < std::size(right); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(one->GetAt(INT_PTR(i))->commandId, right[i]);
    const RECT r = PaneRect(right[i]);
    EXPECT_EQ(r.right, edge);
    EXPECT_TRUE(one->GetAt(INT_PTR(i))->IsVisible());
    edge = r.left;
  }
  edge = 4;
  for (size_t i = 0; i < std::size(left); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(two->GetAt(INT_PTR(i))->commandId, left[i]);
    const RECT r = PaneRect(left[i]);
    EXPECT_EQ(r.left, edge);
    edge = r.right;
  }
  const RECT text = PaneRect(ID_PANE_STATUS_TEXT), nib = PaneRect(ID_PANE_NIB_FILE);
  EXPECT_EQ(text.right - text.left, 330);
  EXPECT_EQ(nib.right - nib.left, 150);
  EXPECT_EQ(PaneRect(ID_PANE_MASK).right - PaneRect(ID_PANE_MASK).left, 30);
}

// The forced update of the status text reaches only the panes of its group; the others take
// their texts in the bar's next cycle.
TEST_F(StatusPanesTest, TheStatusTextReachesOnlyItsGroupAtOnceAndTheReadOutsInTheNextCycle) {
  Pane(ID_PANE_MEMORY_USE)->SetTextString("stale");
  SetStatusText("Drawing a line");
  EXPECT_EQ(Text(ID_PANE_STATUS_TEXT), "Drawing a line");
  EXPECT_EQ(Text(ID_PANE_MEMORY_USE), "stale");
  EXPECT_FALSE(GetUpdateRect(Bar().m_hWnd, nullptr, FALSE)) << "repainted at once";
  SetStatusTextId(0);
  EXPECT_EQ(Text(ID_PANE_STATUS_TEXT), "Drawing a line");
  SetStatusText(nullptr);
  EXPECT_EQ(Text(ID_PANE_STATUS_TEXT), "");
  Cycle();
  char memory[64];
  snprintf(memory, sizeof memory, "Memory: %lld KB", (long long)(TileCacheUsage() / 1024));
  EXPECT_EQ(Text(ID_PANE_MEMORY_USE), memory);
}

// The memory read-out counts the tile cache's use in kilobytes: with a document of some
// megabytes open, a count in megabytes or bytes would show another number.
TEST_F(StatusPanesTest, TheMemoryReadOutShowsTheTileCachesUseInKilobytes) {
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  DocRecord* record = DocFromBitmap(ImgCreate(1, 1200, 1000, RES_96DPI, RES_96DPI, 2, &white, nullptr));
  DocSetFileName(record, "wide.png");
  ASSERT_EQ(OpenDocWindow(record), 1);
  Pump();
  const int64_t usage = TileCacheUsage();
  ASSERT_GE(usage, 3 * 1048576) << "the document's tiles are in memory";
  Cycle();
  EXPECT_EQ(Text(ID_PANE_MEMORY_USE), "Memory: " + std::to_string(usage / 1024) + " KB");
}

TEST_F(StatusPanesTest, TheReadOutsShowTheFreeSwapInMegabytesAndTheNibFileOfItsToolOnly) {
  const double swap = g_app->m_freeSwapBytes;
  const int tool = g_currentToolId;
  g_app->m_freeSwapBytes = 3.0 * 1048576 + 1048575;
  strcpy(GetToolState()->imagePath34531, "/nibs/stars/star.png");
  const struct {
    int tool;
    const char* nib;
  } cases[] = {{34531, "star.png"}, {34501, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    g_currentToolId = c.tool;
    Cycle();
    Pane(ID_PANE_NIB_FILE)->Refresh();  // hidden on this screen: the right region covers it
    EXPECT_EQ(Text(ID_PANE_FREE_SWAP), "Swap: 3 MB free");
    EXPECT_EQ(Text(ID_PANE_NIB_FILE), c.nib);
  }
  g_currentToolId = tool;
  g_app->m_freeSwapBytes = swap;
  GetToolState()->imagePath34531[0] = 0;
}

// A press on the nib file lets the user choose another file while the tool of custom nibs is
// current; for another tool, or while the bar is customised, the press is the bar's.
TEST_F(StatusPanesTest, APressOnTheNibFileBrowsesOnlyForItsToolAndNotWhileCustomizing) {
  const int tool = g_currentToolId;
  OpenScript script;  // every choice cancelled
  g_open = &script;
  ImportSetOpenDialog(ScriptedOpen);
  const struct {
    int tool, customizing, taken;
  } cases[] = {{34531, 0, 1}, {34501, 0, 0}, {34531, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tool << " " << c.customizing);
    g_currentToolId = c.tool;
    g_barCustomizeMode = c.customizing;
    ASSERT_EQ(IsCustomizeDrag(), c.customizing);
    script.starts.clear();
    EXPECT_EQ(Pane(ID_PANE_NIB_FILE)->OnButtonDown(MK_LBUTTON, 0, 0), c.taken);
    EXPECT_EQ(script.starts.size(), size_t(c.taken)) << "the open dialog";
  }
  g_barCustomizeMode = 0;
  ImportSetOpenDialog(nullptr);
  g_open = nullptr;
  g_currentToolId = tool;
}

TEST_F(StatusPanesTest, TheIndicatorsFollowTheActiveDocument) {
  auto* objectMode = Pane<CIndicatorItem>(ID_PANE_OBJECT_MODE);
  auto* mask = Pane<CIndicatorItem>(ID_PANE_MASK);
  auto* maskMode = Pane<CIndicatorItem>(ID_PANE_MASK_MODE);
  Cycle();
  EXPECT_EQ(objectMode->m_state, 4) << "no document";
  EXPECT_EQ(mask->m_state, 0);
  EXPECT_EQ(maskMode->m_state, g_maskFromObjectsMode);
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  CImageDocument* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  const struct {
    int flags, state;
  } modes[] = {{0, 2}, {2, 2}, {1, 1}, {3, 3}};
  for (const auto& m : modes) {
    doc->objectModeFlags = m.flags;
    Cycle();
    EXPECT_EQ(objectMode->m_state, m.state) << m.flags;
  }
  doc->objectModeFlags = 0;
  DocRecord* record = GetActiveDocRecord();
  const ColorRec black = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  record->mask = ImgCreate(5, 96, 64, RES_96DPI, RES_96DPI, 2, &black, nullptr);
  Cycle();
  EXPECT_EQ(mask->m_state, 1);
  ImgFree(record->mask);
  record->mask = nullptr;
  EXPECT_EQ(maskMode->OnButtonDown(0, 0, 0), 1) << "the press is taken";
}

// A change repaints its pane once: the cycles after it leave the bar painted.
TEST_F(StatusPanesTest, AnIndicatorRepaintsOnlyWhenItsStateChanges) {
  const int mode = g_maskFromObjectsMode;
  // The swatch's first refresh and the memory its painting takes settle first.
  for (int i = 0; i < 3; ++i) {
    Cycle();
    Bar().UpdateWindow();
  }
  g_maskFromObjectsMode = 33277;
  Cycle();
  RECT dirty;
  ASSERT_TRUE(GetUpdateRect(Bar().m_hWnd, &dirty, FALSE));
  const RECT pane = PaneRect(ID_PANE_MASK_MODE);
  EXPECT_TRUE(EqualRect(&dirty, &pane));
  Bar().UpdateWindow();
  Cycle();
  EXPECT_FALSE(GetUpdateRect(Bar().m_hWnd, nullptr, FALSE));
  g_maskFromObjectsMode = mode;
  Cycle();
}

// A repaint while the record's mask is away for a moment (as while an effect's preview works
// without it) shows no mask; the next cycle shows the mask that is back.
TEST_F(StatusPanesTest, ACycleMendsAPanePaintedWhileTheMaskWasAway) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  DocRecord* record = GetActiveDocRecord();
  const ColorRec black = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  ImageHeader* mask = ImgCreate(5, 96, 64, RES_96DPI, RES_96DPI, 2, &black, nullptr);
  // The black dots of the glyph in the mask's pane as the bar shows it.
  const auto dots = [&] {
    Bar().UpdateWindow();
    const RECT r = PaneRect(ID_PANE_MASK);
    const HDC dc = ::GetDC(Bar().m_hWnd);
    int n = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
      for (int x = r.left + 2; x < r.right - 2; ++x) n += GetPixel(dc, x, y) == RGB(0, 0, 0);
    ::ReleaseDC(Bar().m_hWnd, dc);
    return n;
  };
  record->mask = mask;
  Cycle();
  const int shown = dots();
  ASSERT_GT(shown, 0);
  record->mask = nullptr;
  Bar().Invalidate(TRUE);
  EXPECT_EQ(dots(), 0);
  record->mask = mask;
  Cycle();
  EXPECT_EQ(dots(), shown);
  record->mask = nullptr;
  Cycle();
  EXPECT_EQ(dots(), 0) << "the cycle that finds no mask clears the pane";
  ImgFree(mask);
}

// The 14 x 14 glyph stands in the middle of the pane, horizontal or vertical, in a sunken frame.
TEST_F(StatusPanesTest, TheGlyphIsCentredInItsPane) {
  const int mode = g_maskFromObjectsMode;
  g_maskFromObjectsMode = 33275;
  const HDC screen = GetDC(0);
  CDC dc;
  dc.Attach(CreateCompatibleDC(screen));
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(0, screen);
  const HGDIOBJ old = SelectObject(dc.m_hDC, bitmap);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (SIZE pane : {SIZE{30, 22}, SIZE{22, 25}}) {
    SCOPED_TRACE(pane.cx);
    dc.FillSolidRect(0, 0, 40, 40, RGB(255, 255, 255));
    const RECT r = {0, 0, pane.cx, pane.cy};
    IndicatorDrawGlyph(&dc, BMP_INDICATOR_MASK_MODE, r);
    const int x = (pane.cx - 14) / 2, y = (pane.cy - 14) / 2;
    EXPECT_EQ(GetPixel(dc.m_hDC, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc.m_hDC, x - 1, y), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc.m_hDC, x, y), face) << "the cell's background";
    EXPECT_EQ(GetPixel(dc.m_hDC, x + 1, y + 1), RGB(0, 0, 0)) << "the dashed box's corner";
    EXPECT_EQ(GetPixel(dc.m_hDC, x + 14, y + 13), RGB(255, 255, 255));
  }
  // The mode picks its cell: the third one's mark is a red bar where the first cell is plain.
  for (int cell : {0, 2}) {
    g_maskFromObjectsMode = 33275 + cell;
    const RECT r = {0, 0, 30, 22};
    IndicatorDrawGlyph(&dc, BMP_INDICATOR_MASK_MODE, r);
    EXPECT_EQ(GetPixel(dc.m_hDC, 8 + 10, 4 + 10), cell ? RGB(255, 0, 0) : face) << cell;
  }
  SelectObject(dc.m_hDC, old);
  DeleteObject(bitmap);
  g_maskFromObjectsMode = mode;
}

}  // namespace

namespace {

class StatusSwatchesTest : public StatusPanesTest {
 protected:
  // A paint swatch in the status bar and one in the standard bar, painted.
  void TwoSwatches() {
    static constexpr int IDS[] = {-1, ID_PANE_PAINT_SWATCH};
    FromIds(IDS, 2);
    CAppToolbar* standard = FindBarById(BAR_STANDARD, Frame());
    ASSERT_NE(standard, nullptr);
    ASSERT_TRUE(ToolbarAddButton(standard, 0x7FFFFFFF, ID_PANE_PAINT_SWATCH, true));
    CBarItemArray* set = standard->GetCurrentSet();
    swatches_[0] = static_cast<CSwatchItem*>(Bar().GetCurrentSet(PANE_REGION_ROW1_LEFT)->GetAt(0));
    swatches_[1] = static_cast<CSwatchItem*>(set->GetAt(set->GetSize() - 1));
    standard->RelayoutBar();
    Frame()->RecalcLayout();
    Pump();
    Bar().UpdateWindow();
    standard->UpdateWindow();
  }
  // One update cycle of every bar.
  void CycleAll() { UpdateBarsNow(0, Frame()); }
  CSwatchItem* Swatch(int i) { return swatches_[i]; }
  CSwatchItem* swatches_[2] = {};
  static COLORREF FirstPixel(const ImageHeader* image) {
    const uint8_t* p = ImgPixelAddress(const_cast<ImageHeader*>(image), 0, 0);
    return RGB(p[2], p[1], p[0]);
  }
};

TEST_F(StatusSwatchesTest, TheSwatchSitsAtTheFarEndOfItsLabelByOrientation) {
  CSwatchItem* item = new CPaintSwatchItem;
  item->horzRect = {10, 20, 110, 42};
  item->vertRect = {10, 20, 32, 120};
  const struct {
    int side;
    RECT swatch;
  } cases[] = {{SIDE_LEFT, {12, 21, 30, 52}},
               {SIDE_RIGHT, {12, 87, 30, 118}},
               {SIDE_BOTTOM, {78, 21, 108, 40}}};
  for (const auto& c : cases) {
    item->orientation = c.side;
    const RECT r = item->SwatchRect();
    EXPECT_TRUE(EqualRect(&r, &c.swatch)) << c.side;
  }
  item->Delete();
}

TEST_F(StatusSwatchesTest, NoFillShowsABlackBoxedCrossOnTheFaceColour) {
  FillRec* fill = GetCurrentFill();
  ASSERT_NE(fill, nullptr);
  const uint32_t kind = fill->kind;
  fill->kind = FILL_NONE;
  ImageHeader* image = SwatchRenderImage(SWATCH_FILL, 0, 0, 20, 20);
  fill->kind = kind;
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->type, IMG_RGB24) << "no document: 24 bits";
  auto at = [&](int x, int y) {
    const uint8_t* p = ImgPixelAddress(image, x, y);
    return RGB(p[2], p[1], p[0]);
  };
  const COLORREF black = RGB(0, 0, 0), face = GetSysColor(COLOR_BTNFACE);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    for (POINT p : {POINT{i, 0}, POINT{i, 19}, POINT{0, i}, POINT{19, i}, POINT{i, i},
                    POINT{19 - i, i}})
      EXPECT_EQ(at(p.x, p.y), black) << p.x << "," << p.y;
  }
  for (POINT p : {POINT{10, 3}, POINT{3, 10}, POINT{16, 10}, POINT{10, 16}})
    EXPECT_EQ(at(p.x, p.y), face) << p.x << "," << p.y;
  ImgFree(image);
}

// One raised flag renders every paint swatch again in one cycle, whatever its bar; the first
// clears it in the next.
TEST_F(StatusSwatchesTest, TwoPaintSwatchesOnTwoBarsRenderInOneCycleAndTheFlagClearsInTheNext) {
  TwoSwatches();
  ASSERT_NE(Swatch(0)->m_image, nullptr);
  ASSERT_NE(Swatch(1)->m_image, nullptr);
  ColorRec paint;
  GetCurrentColor(1, &paint);
  CycleAll();
  CycleAll();
  ASSERT_EQ(g_propBarState.paintDirty, 0);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);  // blue, green, red
  SetCurrentColor(1, &red);
  EXPECT_EQ(g_propBarState.paintDirty, 1) << "a colour change marks the swatches";
  CycleAll();
  for (int i : {0, 1}) EXPECT_EQ(FirstPixel(Swatch(i)->m_image), RGB(255, 0, 0)) << i;
  EXPECT_EQ(g_paintSwatchToken, 1);
  EXPECT_EQ(g_propBarState.paintDirty, 1);
  CycleAll();
  EXPECT_EQ(g_propBarState.paintDirty, 0);
  EXPECT_EQ(g_paintSwatchToken, 0);
  SetCurrentColor(1, &paint);
  CycleAll();
  CycleAll();
}

// A change made while the token of the last refresh is still held (no cycle ran between, as
// when the colour dialog was the only window taking input) is rendered, not cleared away.
TEST_F(StatusSwatchesTest, AChangeBeforeTheTokenIsGivenBackStillRenders) {
  TwoSwatches();
  ColorRec paint;
  GetCurrentColor(1, &paint);
  CycleAll();
  CycleAll();
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0), blue = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  SetCurrentColor(1, &red);
  CycleAll();
  ASSERT_EQ(g_paintSwatchToken, 1);
  SetCurrentColor(1, &blue);
  CycleAll();
  for (int i : {0, 1}) EXPECT_EQ(FirstPixel(Swatch(i)->m_image), RGB(0, 0, 255)) << i;
  CycleAll();
  EXPECT_EQ(g_propBarState.paintDirty, 0);
  EXPECT_EQ(g_paintSwatchToken, 0);
  SetCurrentColor(1, &paint);
  CycleAll();
  CycleAll();
}

// A press on the fill swatch opens the fill kind dialog; the fill OK keeps is what the swatch
// shows after the next cycle.
TEST_F(StatusSwatchesTest, TheFillSwatchOpensTheFillKindDialogAndShowsTheFillItKeeps) {
  static constexpr int IDS[] = {-1, ID_PANE_FILL_SWATCH};
  FromIds(IDS, 2);
  Frame()->RecalcLayout();
  Pump();
  Bar().UpdateWindow();
  auto* swatch = Pane<CSwatchItem>(ID_PANE_FILL_SWATCH);
  ASSERT_NE(swatch, nullptr);
  CurrentFillSettings().SetKind(CURRENT_FILL_FOUNTAIN);
  const ColorRec paint = ClrPlain(CLR_RGB, 0, 160, 0, 0);
  SetCurrentColor(1, &paint);
  CycleAll();
  CycleAll();
  std::string caption;
  Steps({[&](HWND dialog) {
    char text[64] = {};
    GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FKD_PAINT, BN_CLICKED), 0);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }});
  EXPECT_EQ(swatch->OnButtonDown(0, 0, 0), 1);
  EXPECT_EQ(caption, "Current Fill");
  EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_UNIFORM);
  CycleAll();
  ASSERT_NE(swatch->m_image, nullptr);
  EXPECT_EQ(FirstPixel(swatch->m_image), RGB(0, 160, 0));
  CycleAll();
}

TEST_F(StatusSwatchesTest, ABusyDocumentPostponesTheRefresh) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  TwoSwatches();
  CImageDocument* doc = GetActiveDocument();
  doc->busy = 1;
  StatusBarInvalidate(1);
  CycleAll();
  CycleAll();
  EXPECT_EQ(g_propBarState.paintDirty, 1) << "the flag stays raised";
  EXPECT_EQ(g_paintSwatchToken, 0);
  doc->busy = 0;
  CycleAll();
  EXPECT_EQ(g_paintSwatchToken, 1);
  CycleAll();
  EXPECT_EQ(g_propBarState.paintDirty, 0);
}

TEST_F(StatusSwatchesTest, ASwatchOfAPalettedDocumentOwnsACopyOfItsPalette) {
  PaletteRec* palette = PalCreate(2, 16);
  ImageHeader* bitmap =
      ImgCreatePaletted(palette, 16, 16, 8, 1, RES_96DPI, RES_96DPI, 2, nullptr, nullptr);
  DocRecord* record = DocFromBitmap(bitmap);
  ASSERT_NE(record, nullptr);
  DocSetFileName(record, "paletted.png");
  ASSERT_EQ(OpenDocWindow(record), 1);
  Pump();
  ImageHeader* image = SwatchRenderImage(SWATCH_PAINT, 0, 0, 30, 19);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->type, IMG_PALETTED);
  ASSERT_NE(image->palette, nullptr);
  EXPECT_NE(image->palette, GetActiveDocRecord()->objects->bitmap->palette);
  EXPECT_FALSE(image->flags & IMG_FLAG_PALETTE_NOT_OWNED);
  ImgFree(image);
}

// The paint swatch of a grey document shows the paint colour as the document stores it.
TEST_F(StatusSwatchesTest, GoldenTheSwatchOfAGreyDocument) {
  DocRecord* record = PlainRecord(5, 64, 48, ClrPlain(CLR_GRAY, 96, 0, 0, 0), "grey.png");
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(OpenDocWindow(record), 1);
  Pump();
  // The second region alone: on the headless screen the whole list overlaps the swatches.
  static constexpr int IDS[] = {-1, ID_PANE_STATUS_TEXT, ID_PANE_PAINT_SWATCH};
  FromIds(IDS, int(std::size(IDS)));
  ColorRec paint;
  GetCurrentColor(1, &paint);
  const ColorRec orange = ClrPlain(CLR_RGB, 0, 120, 240, 0);
  SetCurrentColor(1, &orange);
  Cycle();
  Cycle();
  Pump();
  RECT r = PaneRect(ID_PANE_PAINT_SWATCH);
  Bar().ClientToScreen(&r);
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  EXPECT_EQ(CompareGolden(SurfaceCrop(screen, r), "ui/shell", "status_swatches_grey"), "");
  SetCurrentColor(1, &paint);
}

}  // namespace
