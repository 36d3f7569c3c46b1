// The main frame's toolbars on the headless screen: the standard bar at the top and the toolbox
// at the left against a golden, the user's road through their buttons (New, Open, Save, Undo,
// zoom; the tools), and the tip of a button the pointer rests on, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "framework/doc/frame.h"
#include "framework/wnd/fw_ids.h"
#include "platform/gdi/dib.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"
#include "tests/document/docclass/rect_paint_command.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tests/ui/shell/toolbar_strips.h"
#include "tools/settings/toolbox.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/bar_tooltip.h"
#include "ui/frame/toolbars/button_item.h"
#include "ui/frame/toolbars/flyout_bar.h"
#include "ui/frame/toolbars/flyout_button.h"
#include "ui/frame/toolbars/glyph_renderer.h"
#include "ui/frame/toolbars/text_pane_item.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_module.h"
#include "ui/frame/toolbars/toolbar_registry.h"

namespace {

CAppToolbar* Bar(int id) { return FindBarById(id, static_cast<CFrameWnd*>(g_app->m_pMainWnd)); }

// The screen centre of the button of `command` on bar `barId`.
POINT ButtonCentre(int barId, UINT command) {
  CAppToolbar* bar = Bar(barId);
  EXPECT_NE(bar, nullptr);
  if (bar == nullptr) return {0, 0};
  CBarItemArray* set = bar->GetCurrentSet();
  for (INT_PTR i = 0; i < set->GetSize(); ++i) {
    if (set->GetAt(i)->commandId != command) continue;
    RECT r;
    set->GetAt(i)->GetRect(&r, SIDE_OWN);
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    bar->ClientToScreen(&p);
    return p;
  }
  ADD_FAILURE() << "no button " << command;
  return {0, 0};
}

// A drag with the left button from `grip` to `drop`, by way of a point 40 pixels right of it:
// the moves and the release queued before the press, which runs the drag's own loop; a Shift
// press keeps the moves apart.
void DragTo(POINT grip, POINT drop) {
  HeadlessMouseMove(grip.x, grip.y);
  HeadlessButton(BB_LEFT, true);
  for (POINT p : {POINT{drop.x + 40, drop.y}, drop})
    HeadlessMouseMove(p.x, p.y), HeadlessPress(VK_SHIFT);
  HeadlessButton(BB_LEFT, false);
}

// The button of `command` on bar `barId`.
CBarItem* ButtonOf(int barId, UINT command) {
  CBarItemArray* set = Bar(barId) ? Bar(barId)->GetCurrentSet() : nullptr;
  for (INT_PTR i = 0; set && i < set->GetSize(); ++i)
    if (set->GetAt(i)->commandId == command) return set->GetAt(i);
  ADD_FAILURE() << "no button " << command << " on bar " << barId;
  return nullptr;
}

// The bars' command state brought up to date as at idle time, then a click on the button.
void ClickButton(int barId, UINT command) {
  g_app->OnIdle(0);
  const POINT p = ButtonCentre(barId, command);
  HeadlessClick(p.x, p.y);
  Pump();
}

using Toolbars = DocWindowTest;

TEST_F(Toolbars, GoldenTheStandardBarAtTheTopAndTheToolboxAtTheLeft) {
  g_app->OnIdle(0);
  Pump();
  CRect frame, standard, toolbox;
  g_app->m_pMainWnd->GetClientRect(frame);
  g_app->m_pMainWnd->ClientToScreen(frame);
  Bar(BAR_STANDARD)->GetWindowRect(standard);
  Bar(BAR_TOOLBOX)->GetWindowRect(toolbox);
  EXPECT_EQ(standard.top, frame.top);
  EXPECT_EQ(toolbox.left, frame.left);
  EXPECT_GE(toolbox.top, standard.bottom) << "under the standard bar";
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  EXPECT_EQ(CompareGolden(screen, "ui/frame", "frame_toolbars"), "");
  // The parts an X server shows the same with a photo open: the toolbox, and New and Open.
  CRect window;
  g_app->m_pMainWnd->GetWindowRect(window);
  EXPECT_EQ(CRect(toolbox.left - window.left, toolbox.top - window.top, toolbox.right - window.left,
                  toolbox.bottom - window.top), CRect(TOOLBOX_STRIP));
  EXPECT_EQ(CompareGolden(SurfaceCrop(screen, toolbox), "ui/frame", "frame_toolbars_toolbox"), "");
  const POINT file = {window.left + FILE_STRIP.left, window.top + FILE_STRIP.top};
  EXPECT_EQ(CompareGolden(SurfaceCrop(screen, {file.x, file.y, file.x + FILE_STRIP.right - FILE_STRIP.left,
                                               file.y + FILE_STRIP.bottom - FILE_STRIP.top}),
                          "ui/frame", "frame_toolbars_file"), "");
}

TEST_F(Toolbars, TheTipOfTheButtonThePointerRestsOnShowsAfterHalfASecond) {
  g_app->OnIdle(0);
  HeadlessClockStart(1000);
  const POINT open = ButtonCentre(BAR_STANDARD, ID_FILE_OPEN);
  HeadlessMouseMove(open.x - 3, open.y);
  Pump();
  HeadlessMouseMove(open.x, open.y);
  Pump();
  ASSERT_NE(g_barToolTip, HWND(0));
  HeadlessClockAdvance(499);
  Pump();
  EXPECT_FALSE(IsWindowVisible(g_barToolTip)) << "not yet at 499 ms";
  HeadlessClockAdvance(1);
  Pump();
  EXPECT_TRUE(IsWindowVisible(g_barToolTip)) << "at 500 ms";
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  EXPECT_EQ(CompareGolden(screen, "ui/frame", "toolbar_tip_open"), "");
  // The tip itself, where it stands from the pointer.
  CRect tip;
  ::GetWindowRect(g_barToolTip, tip);
  EXPECT_EQ(tip.left, open.x);
  EXPECT_EQ(tip.top, open.y + TIP_BELOW_POINTER);
  EXPECT_EQ(CompareGolden(SurfaceCrop(screen, tip), "ui/frame", "toolbar_tip_open_tip"), "");
  HeadlessClockAdvance(5000);
  Pump();
  EXPECT_FALSE(IsWindowVisible(g_barToolTip)) << "gone after five seconds";
  HeadlessClockStop();
}

// A click on the zoom group's button makes the zoom tool current and shows its button checked.
TEST_F(Toolbars, GoldenTheZoomGroupsButtonChecked) {
  ClickButton(BAR_TOOLBOX, ID_TOOL_GROUP_FIRST + 2);  // the zoom group
  EXPECT_EQ(g_currentToolId, TOOL_ZOOM);
  g_app->OnIdle(0);
  Pump();
  CRect toolbox;
  Bar(BAR_TOOLBOX)->GetWindowRect(toolbox);
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  EXPECT_EQ(CompareGolden(SurfaceCrop(screen, toolbox), "ui/frame", "toolbox_zoom_checked"), "");
}

// The shape group's button pressed on its corner opens the group's flyout beside it; the
// ellipse clicked there becomes the tool, the flyout closes and the button stands for the
// ellipse from then on.
TEST_F(Toolbars, AToolChosenInTheShapeGroupsFlyoutBecomesTheGroupsTool) {
  g_app->OnIdle(0);
  auto* shapes = dynamic_cast<CToolboxButtonItem*>(ButtonOf(BAR_TOOLBOX, ID_TOOL_GROUP_FIRST + 4));
  ASSERT_NE(shapes, nullptr);
  EXPECT_EQ(shapes->currentTool, UINT(TOOL_RECTANGLE));
  RECT r;
  shapes->GetRect(&r, SIDE_OWN);
  POINT corner = {r.right - 2, r.bottom - 2};
  Bar(BAR_TOOLBOX)->ClientToScreen(&corner);
  HeadlessClick(corner.x, corner.y);
  Pump();
  ASSERT_NE(g_openFlyoutBar, nullptr) << "released on the button: the flyout stays";
  EXPECT_EQ(g_openFlyoutBar->GetBarTitle(), CString(FindToolbarDesc(1007)->name));
  // Where it stands from the frame's corner, and how it looks, for the X server's case.
  CRect window, flyout, button;
  g_app->m_pMainWnd->GetWindowRect(window);
  g_openFlyoutBar->GetParentFrame()->GetWindowRect(flyout);
  flyout.OffsetRect(-window.left, -window.top);
  EXPECT_TRUE(EqualRect(flyout, &SHAPE_FLYOUT_STRIP))
      << flyout.left << "," << flyout.top << "," << flyout.right << "," << flyout.bottom;
  button = r;
  Bar(BAR_TOOLBOX)->ClientToScreen(button);
  button.OffsetRect(-window.left, -window.top);
  EXPECT_TRUE(EqualRect(button, &SHAPE_BUTTON_STRIP))
      << button.left << "," << button.top << "," << button.right << "," << button.bottom;
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  flyout.OffsetRect(window.left, window.top);
  EXPECT_EQ(CompareGolden(SurfaceCrop(screen, flyout), "ui/frame", "toolbox_shape_flyout"), "");
  CBarItem* ellipse = g_openFlyoutBar->GetCurrentSet()->GetAt(3);
  ASSERT_EQ(ellipse->commandId, UINT(TOOL_ELLIPSE));
  ellipse->GetRect(&r, SIDE_OWN);
  POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  g_openFlyoutBar->ClientToScreen(&at);
  HeadlessClick(at.x, at.y);
  Pump();
  EXPECT_EQ(g_openFlyoutBar, nullptr);
  EXPECT_EQ(g_currentToolId, TOOL_ELLIPSE);
  g_app->OnIdle(0);
  EXPECT_EQ(shapes->currentTool, UINT(TOOL_ELLIPSE));
  EXPECT_EQ(shapes->GetCheck(), 1);
  EXPECT_FALSE(shapes->Pressed());
  Pump();
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  button.OffsetRect(window.left, window.top);
  EXPECT_EQ(CompareGolden(SurfaceCrop(screen, button), "ui/frame", "toolbox_shape_ellipse"), "");
}

// The shape group's flyout dragged by its border to the frame's left edge: the Shapes toolbar
// shows docked there and the flyout is gone.
TEST_F(Toolbars, TheShapeFlyoutTornOffToTheLeftEdgeShowsTheShapesBarThere) {
  g_app->OnIdle(0);
  CBarItem* shapes = ButtonOf(BAR_TOOLBOX, ID_TOOL_GROUP_FIRST + 4);
  ASSERT_NE(shapes, nullptr);
  ASSERT_EQ(static_cast<CFlyoutButtonItem*>(shapes)->OpenFlyout(0, 0), 1);
  Pump();
  ASSERT_NE(g_openFlyoutBar, nullptr);
  EXPECT_FALSE(IsBarVisibleById(1007, nullptr));
  CRect window;
  g_app->m_pMainWnd->GetWindowRect(window);
  POINT grip = {1, 1};
  g_openFlyoutBar->ClientToScreen(&grip);
  const POINT drop = {window.left + LEFT_EDGE_DROP.x, window.top + LEFT_EDGE_DROP.y};
  DragTo(grip, drop);
  Pump();
  EXPECT_EQ(g_openFlyoutBar, nullptr);
  EXPECT_FALSE(static_cast<CTextButtonItem*>(shapes)->Pressed());
  CAppToolbar* group = Bar(1007);
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(IsBarVisibleById(1007, nullptr));
  ASSERT_NE(group->m_pDockBar, nullptr);
  EXPECT_EQ(group->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
}

// The bars of the menus' commands and the Status bar: their number of entries, and for each
// entry but the separators a button with a drawn glyph of its own cell or a pane with a text.
TEST_F(Toolbars, EachMenuBarHoldsItsEntriesEachWithAGlyphOrAText) {
  // The small strip's pixels, read from the bitmap itself; an empty cell is all button face.
  CGlyphStrip* strip = g_glyphRenderer->StripFor(0, true);
  if (strip->handle == 0) strip->Load();
  BITMAP bm = {};
  ASSERT_TRUE(GetObjectA(strip->handle, sizeof bm, &bm));
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint32_t> pixels(size_t(bm.bmWidth) * size_t(bm.bmHeight));
  const HDC screen = GetDC(0);
  ASSERT_EQ(GetDIBits(screen, strip->handle, 0, UINT(bm.bmHeight), pixels.data(), &info,
                      DIB_RGB_COLORS), bm.bmHeight);
  ReleaseDC(0, screen);
  const auto drawn = [&](int row, int column) {
    const auto at = [&](int x, int y) {
      return pixels[size_t(row * 16 + y) * size_t(bm.bmWidth) + size_t(column * 16 + x)];
    };
    if ((column + 1) * 16 > bm.bmWidth || (row + 1) * 16 > bm.bmHeight) return false;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (at(x, y) != at(0, 0)) return true;
    return false;
  };
  struct Case {
    int bar;
    size_t entries;
  };
  for (const Case& c : {Case{1001, 21}, Case{1008, 22}, Case{1009, 16}, Case{1010, 11},
                        Case{1015, 8}}) {
    SCOPED_TRACE(c.bar);
    const CToolbarDesc* desc = FindToolbarDesc(c.bar);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->ids.size(), c.entries);
    for (int id : desc->ids) {
      if (id == 0) continue;
      SCOPED_TRACE(id);
      const BarItemDesc* kind = FindItemDesc(UINT(id));
      ASSERT_NE(kind, nullptr) << "no kind of item";
      if (kind->creator == CreateTextButtonItem) {
        EXPECT_TRUE(drawn(int(kind->glyphRow), int(kind->glyphColumn))) << "an empty cell";
      } else {
        CBarItem* item = kind->creator();
        ASSERT_NE(item, nullptr);
        EXPECT_NE(dynamic_cast<CWideButtonItem*>(item), nullptr) << "neither button nor pane";
        item->Delete();
      }
    }
  }
}

using ToolbarRoad = MainRoad;

// Shown, the Masks bar masks the whole image, on which the Objects bar's Float to Object, grey
// until then, floats it. Both float where a bar first floats, so one is shown at a time.
TEST_F(ToolbarRoad, TheMenuBarsRunTheirCommandsAndGreyThoseThatCannotRun) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  auto* frame = static_cast<CFrameWnd*>(g_app->m_pMainWnd);
  ASSERT_TRUE(ShowBarById(1009, TRUE, frame));
  Pump();
  g_app->OnIdle(0);
  CBarItem* floatButton = ButtonOf(1009, 33337);
  ASSERT_NE(floatButton, nullptr);
  EXPECT_FALSE(floatButton->IsEnabled()) << "nothing masked to float";
  ShowBarById(1009, FALSE, frame);
  ASSERT_TRUE(ShowBarById(1010, TRUE, frame));
  Pump();
  ClickButton(1010, 33185);  // mask all
  ShowBarById(1010, FALSE, frame);
  ShowBarById(1009, TRUE, frame);
  Pump();
  g_app->OnIdle(0);
  EXPECT_TRUE(floatButton->IsEnabled());
  ClickButton(1009, 33337);
  EXPECT_EQ(DocCountObjects(doc->record), 2) << "the image and the floated object";
}

TEST_F(ToolbarRoad, NewOpenSaveUndoAndZoomRunFromTheBarAndToolsFromTheToolbox) {
  const std::string path = WritePhoto(320, 240);
  ASSERT_TRUE(Start(path));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ClickButton(BAR_STANDARD, ID_FILE_NEW);
  ClickButton(BAR_STANDARD, ID_FILE_OPEN);
  EXPECT_EQ(app_->commands, (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN}));
  // Undo takes a fill back; Save writes the next one.
  const std::vector<uint8_t> before = BasePixels(doc->record);
  const ColorRec blue = ClrPlain(CLR_RGB, 40, 30, 220, 0);
  ASSERT_EQ((new CRectPaintCommand(doc, {40, 200, 199, 60}, blue))->Run(RUN_COMMIT), 1);
  ASSERT_NE(BasePixels(doc->record), before);
  ClickButton(BAR_STANDARD, 33050);
  EXPECT_EQ(BasePixels(doc->record), before) << "undone";
  ASSERT_EQ((new CRectPaintCommand(doc, {40, 200, 199, 60}, blue))->Run(RUN_COMMIT), 1);
  doc->record->modified = 1;
  ClickButton(BAR_STANDARD, ID_FILE_SAVE);
  EXPECT_EQ(doc->record->modified, 0) << "saved";
  // Zoom in doubles what the view shows.
  const ZoomRatio first = ActiveImageView()->GetRatio();
  ClickButton(BAR_STANDARD, ID_VIEW_ZOOM_IN);
  const ZoomRatio zoomed = ActiveImageView()->GetRatio();
  EXPECT_GT(int64_t(zoomed.device) * first.image, int64_t(first.device) * zoomed.image);
  // The toolbox picks a tool and shows it picked.
  for (UINT tool : {34510u, 34524u, 34514u}) {
    ClickButton(BAR_TOOLBOX, tool);
    EXPECT_EQ(g_currentToolId, int(tool));
  }
}

// With a photo open, the standard bar dragged by its border to the frame's left edge docks there,
// upright beside the toolbox; the X server's case reads the same strip back.
TEST_F(ToolbarRoad, GoldenTheStandardBarDraggedToTheLeftEdge) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  g_app->OnIdle(0);
  Pump();
  CAppToolbar* bar = Bar(BAR_STANDARD);
  CRect window, client;
  g_app->m_pMainWnd->GetWindowRect(window);
  g_app->m_pMainWnd->GetClientRect(client);
  g_app->m_pMainWnd->ClientToScreen(client);
  POINT grip = {1, 1};  // the bar's border, where no item lies
  bar->ClientToScreen(&grip);
  EXPECT_EQ(grip.x - window.left, STANDARD_GRIP.x);
  EXPECT_EQ(grip.y - window.top, STANDARD_GRIP.y);
  const POINT drop = {window.left + LEFT_EDGE_DROP.x, window.top + LEFT_EDGE_DROP.y};
  EXPECT_LT(drop.x - client.left, GetSystemMetrics(SM_CXHTHUMB)) << "at the frame's left edge";
  DragTo(grip, drop);
  Pump();
  g_app->OnIdle(0);
  Pump();
  ASSERT_NE(bar->m_pDockBar, nullptr);
  EXPECT_EQ(bar->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
  EXPECT_TRUE(bar->IsVertical());
  // The strip begins where the bar does and holds its buttons from New down.
  CRect docked;
  bar->GetWindowRect(docked);
  docked.OffsetRect(-window.left, -window.top);
  const RECT& strip = STANDARD_LEFT_STRIP;
  EXPECT_EQ(CRect(docked.left, docked.top, docked.right, strip.bottom), CRect(strip));
  EXPECT_GE(docked.bottom, strip.bottom);
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  EXPECT_EQ(CompareGolden(SurfaceCrop(screen, {window.left + strip.left, window.top + strip.top,
                                               window.left + strip.right, window.top + strip.bottom}),
                          "ui/frame", "frame_bar_left"), "");
}

}  // namespace
