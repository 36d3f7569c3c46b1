// The rulers of a document window: hidden at first, shown and hidden by the View command with
// the frame fitted round them, docked at the frame's edges with the bars after them, fed by the
// view's zoom, resolution, unit and origin, and driven by the pointer: a drag out of the corner
// moves the origin, a Shift drag floats the rulers over the view and a Shift double click docks
// them again; notifications of another id are not theirs. A double click on a ruler, and the
// rulers' context menu, run the ruler setup, whose sheet shows the document's units and grid
// spacing, the view's origin and grid switches and the rulers' labels and takes them back on OK
// only; the menu also offers the guide dialog and the rulers' help. The setup's sheet has the
// caption's help button and hands Apply, OK and help to its pages.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "document/docclass/image_document.h"
#include "document/markers.h"
#include "foundation/units.h"
#include "platform/comctl/property_sheet.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "raster/draw_context.h"
#include "raster/view_map.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/tool_road.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/pane_sheet.h"
#include "ui/shell/docframe/doc_ruler_host.h"
#include "ui/shell/docframe/pane_frame.h"
#include "ui/shell/docframe/ruler_host.h"
#include "ui/shell/docframe/ruler_setup.h"

namespace {

const ColorRec kGrey = ClrPlain(CLR_RGB, 128, 128, 128, 0);

RECT Placed(HWND w) {
  RECT r = {0, 0, 0, 0};
  ::GetWindowRect(w, &r);
  ::MapWindowPoints(0, ::GetParent(w), (POINT*)&r, 2);
  return r;
}

class RulerPanes : public ToolRoad {
 protected:
  void ShowRulers() {
    view_->SendMessage(WM_COMMAND, ID_VIEW_RULERS, 0);
    Pump();
    pane_ = view_->GetPaneWnd();
    ASSERT_NE(pane_, nullptr);
    ASSERT_TRUE(pane_->RulersShown());
    host_ = pane_->rulerHost;
    state_ = host_->rulerState;
    t_ = pane_->GetRulerThickness();
  }
  // The pointer to a point of a ruler window's client area.
  void MoveOn(HWND window, int x, int y) {
    POINT p = {x, y};
    ::ClientToScreen(window, &p);
    HeadlessMouseMove(p.x, p.y);
    Pump();
  }
  RECT ViewRect() const { return Placed(view_->m_hWnd); }

  CPaneFrameWnd* pane_ = nullptr;
  CRulerHost* host_ = nullptr;
  RulerState* state_ = nullptr;
  SIZE t_ = {0, 0};
};

TEST_F(RulerPanes, TheViewCommandShowsDockedRulersAndKeepsTheViewsSize) {
  Open(96, 64, kGrey);
  CPaneFrameWnd* pane = view_->GetPaneWnd();
  ASSERT_NE(pane, nullptr);
  EXPECT_FALSE(pane->RulersShown());
  EXPECT_EQ(UpdatedState(ID_VIEW_RULERS).checked, 0);
  const RECT before = ViewRect();
  EXPECT_EQ(before.left, 0);
  ShowRulers();
  EXPECT_EQ(UpdatedState(ID_VIEW_RULERS).checked, 1);
  ASSERT_GT(t_.cx, 0);
  EXPECT_EQ(t_.cx, t_.cy);
  // Docked at the edges the rulers run the frame's whole length; the view starts after them,
  // and the frame grew so that it keeps its size.
  RECT c;
  ::GetClientRect(pane_->m_hWnd, &c);
  EXPECT_EQ(Placed(state_->vertWnd).left, 0);
  EXPECT_EQ(Placed(state_->vertWnd).bottom, c.bottom);
  EXPECT_EQ(Placed(state_->horzWnd).right, c.right);
  EXPECT_EQ(Placed(state_->horzWnd).bottom, t_.cy);
  EXPECT_EQ(Placed(state_->cornerWnd).right, t_.cx);
  const RECT after = ViewRect();
  EXPECT_EQ(after.left, t_.cx);
  EXPECT_EQ(after.top, t_.cy);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  // Hidden again, the view has the frame to itself.
  view_->SendMessage(WM_COMMAND, ID_VIEW_RULERS, 0);
  Pump();
  EXPECT_FALSE(pane_->RulersShown());
  EXPECT_FALSE(::IsWindowVisible(state_->horzWnd));
  EXPECT_EQ(ViewRect().left, 0);
  EXPECT_EQ(ViewRect().top, 0);
}

TEST_F(RulerPanes, WithBothBarsTheBarsStartAfterTheDockedRulers) {
  Open(3000, 2000, kGrey);
  ShowRulers();
  ASSERT_TRUE(pane_->hasHScroll && pane_->hasVScroll);
  RECT c, inside;
  ::GetClientRect(pane_->m_hWnd, &c);
  pane_->GetInsideRect(&inside);
  const RECT hbar = Placed(::GetDlgItem(pane_->m_hWnd, PANE_ID_HSCROLL));
  const RECT vbar = Placed(::GetDlgItem(pane_->m_hWnd, PANE_ID_VSCROLL));
  EXPECT_EQ(hbar.left, t_.cx);
  EXPECT_EQ(vbar.top, t_.cy);
  EXPECT_EQ(Placed(state_->vertWnd).bottom, c.bottom);
  EXPECT_EQ(Placed(state_->horzWnd).right, c.right);
  EXPECT_EQ(ViewRect().right, inside.right);
  EXPECT_EQ(ViewRect().bottom, inside.bottom);
}

TEST_F(RulerPanes, TheViewFeedsScaleResolutionUnitsAndOrigin) {
  Open(96, 64, kGrey, 2, 1);
  ShowRulers();
  auto* doc = static_cast<CImageDocument*>(view_->GetDocument());
  EXPECT_DOUBLE_EQ(state_->scaleX, 2.0);
  EXPECT_DOUBLE_EQ(state_->scaleY, 2.0);
  EXPECT_DOUBLE_EQ(state_->resolutionX, view_->GetRecord()->xResolution);
  EXPECT_EQ(state_->unitH, doc->GetUnitX());
  doc->SetUnitY(UNIT_PIXEL);
  // The origin is an image column and a row from the top; the rulers get the device corner of
  // that pixel (not its middle), at every zoom.
  view_->m_rulerOrigin = {10, 5};
  for (const int32_t zoom : {2, 3, 16}) {
    SetZoom(view_, zoom, 1, nullptr);
    view_->UpdateRulers();
    EXPECT_EQ(state_->unitV, UNIT_PIXEL);
    POINT o;
    CtxGetDeviceOrigin(&o, view_->m_ctx);
    EXPECT_DOUBLE_EQ(state_->originX, o.x + 10 * zoom) << zoom;
    EXPECT_DOUBLE_EQ(state_->originY, o.y + 5 * zoom) << zoom;
  }
}

TEST_F(RulerPanes, ADragOutOfTheCornerMovesTheOrigin) {
  Open(96, 64, kGrey, 2, 1);
  ShowRulers();
  MoveOn(state_->cornerWnd, 4, 4);
  Button(BB_LEFT, true);
  MoveTo(30, 20);
  MoveTo(41, 27);
  Button(BB_LEFT, false);
  const POINT pixel = PixelUnder(41, 27);
  EXPECT_EQ(view_->m_rulerOrigin.x, pixel.x);
  EXPECT_EQ(view_->m_rulerOrigin.y, 64 - pixel.y - 1);
  // The rulers count from that pixel's corner (the view is at 2:1).
  POINT o;
  CtxGetDeviceOrigin(&o, view_->m_ctx);
  EXPECT_DOUBLE_EQ(state_->originX, o.x + 2 * pixel.x);
  EXPECT_DOUBLE_EQ(state_->originY, o.y + 2 * (64 - 1 - pixel.y));
  EXPECT_EQ(state_->dragState, 1);
}

TEST_F(RulerPanes, ALineDraggedOutOfARulerIntoTheViewAddsAGuide) {
  Open(96, 64, kGrey, 2, 1);
  ShowRulers();
  CImageDocument* doc = view_->GetImageDocument();
  ASSERT_NE(doc->markers, nullptr);
  // Undo swaps the document's list for the one kept before the edit.
  auto guides = [doc] { return doc->markers; };
  MoveOn(state_->horzWnd, 40, 5);
  Button(BB_LEFT, true);
  MoveTo(40, 10);
  MoveTo(40, 21);
  Button(BB_LEFT, false);
  ASSERT_EQ(guides()->GetCount(), 1);
  const CMarker* line = guides()->MarkerAt(guides()->list.GetHeadPosition());
  EXPECT_TRUE(line->horizontal);
  EXPECT_EQ(line->y, PixelUnder(40, 21).y);
  MoveOn(state_->vertWnd, 5, 30);
  Button(BB_LEFT, true);
  MoveTo(10, 30);
  MoveTo(33, 30);
  Button(BB_LEFT, false);
  ASSERT_EQ(guides()->GetCount(), 2);
  line = guides()->MarkerAt(guides()->list.GetTailPosition());
  EXPECT_FALSE(line->horizontal);
  EXPECT_EQ(line->x, PixelUnder(33, 30).x);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(guides()->GetCount(), 1);
  // A line let go over the ruler again, outside the view, adds nothing.
  MoveOn(state_->horzWnd, 60, 5);
  Button(BB_LEFT, true);
  MoveTo(60, 20);
  MoveOn(state_->horzWnd, 60, 4);
  Button(BB_LEFT, false);
  EXPECT_EQ(guides()->GetCount(), 1);
}

TEST_F(RulerPanes, AShiftDragFloatsTheRulersAndAShiftDoubleClickDocksThem) {
  Open(200, 150, kGrey);
  ShowRulers();
  Key(VK_SHIFT, true);
  MoveOn(state_->horzWnd, 100, 5);
  Button(BB_LEFT, true);
  MoveTo(100, 30);
  MoveTo(100, 40);
  Button(BB_LEFT, false);
  Key(VK_SHIFT, false);
  // The drop point, in the view's coordinates while the ruler was docked, is shifted into the
  // frame's: the rulers cross where the pointer was.
  EXPECT_EQ(host_->GetCrossing().y, 40 + t_.cy);
  EXPECT_EQ(host_->GetCrossing().x, 0);
  EXPECT_EQ(Placed(state_->horzWnd).top, 40 + t_.cy);
  // Floating, the horizontal ruler leaves the top to the view.
  EXPECT_EQ(ViewRect().top, 0);
  EXPECT_EQ(ViewRect().left, t_.cx);
  // A Shift double click docks it and remembers where it was.
  const RECT floating = Placed(state_->horzWnd);
  MoveOn(state_->horzWnd, 150, 5);
  Key(VK_SHIFT, true);
  for (int i = 0; i < 2; ++i) {
    Button(BB_LEFT, true);
    Button(BB_LEFT, false);
  }
  Key(VK_SHIFT, false);
  EXPECT_EQ(host_->GetCrossing().y, 0);
  EXPECT_EQ(host_->cornerWnd->saved.y, floating.top);
  EXPECT_EQ(ViewRect().top, t_.cy);
}

TEST_F(RulerPanes, NotificationsOfAnotherIdAreNotTheHosts) {
  Open(96, 64, kGrey);
  ShowRulers();
  EXPECT_FALSE(host_->OnRulerNotify(MAKEWPARAM(99, RULER_N_PRESS), 0));
  EXPECT_EQ(state_->dragState, 1);
  EXPECT_EQ(::GetCapture(), 0u);
  // A press on a ruler arms a line drag that a release without moving ends quietly.
  MoveOn(state_->vertWnd, 5, 30);
  Button(BB_LEFT, true);
  EXPECT_EQ(state_->dragState, 3);
  Button(BB_LEFT, false);
  EXPECT_EQ(state_->dragState, 1);
  EXPECT_EQ(::GetCapture(), 0u);
}

using Page = CSettingsPage21707;

HWND CurrentPage(HWND sheet) { return (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0); }

std::vector<std::pair<UINT, ULONG_PTR>> g_help;
BOOL NoteHelp(HWND, LPCSTR, UINT command, ULONG_PTR data) {
  g_help.emplace_back(command, data);
  return TRUE;
}

class RulerSetup : public RulerPanes {
 protected:
  void SetUp() override {
    RulerPanes::SetUp();
    // The sheets take their steps on the real clock.
    HeadlessClockStop();
    Open(96, 64, kGrey);
    ShowRulers();
    doc_ = view_->GetImageDocument();
    doc_->SetUnitX(UNIT_INCH);
    doc_->SetUnitY(UNIT_INCH);
    view_->m_rulerOrigin = {24, 48};  // a quarter and a half inch at 96 dots to the inch
    pane_->SetRulerLabelStyle(1);
    pane_->SetRulerSubdivisions(10);
    view_->UpdateRulers();
    doc_->origin[0] = 127000;  // half an inch
    doc_->origin[1] = 254000;
    view_->m_showGrid = 1;
  }
  // A double click on the horizontal ruler, with the steps run in the sheet it opens.
  void DoubleClickRuler(std::vector<KeyStep> steps) {
    Steps(std::move(steps));
    MoveOn(state_->horzWnd, 40, 5);
    for (int i = 0; i < 2; ++i) {
      Button(BB_LEFT, true);
      Button(BB_LEFT, false);
    }
  }
  // The context menu of a ruler opened by the right button's release, its item chosen with
  // the arrow keys, and the steps run in what the item opens.
  void ChooseFromMenu(HWND ruler, int downs, std::vector<KeyStep> steps) {
    Steps(std::move(steps));
    for (int i = 0; i < downs; ++i) PostMessageA(ruler, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageA(ruler, WM_KEYDOWN, VK_RETURN, 1);
    SendMessageA(ruler, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
  }
  static KeyStep Check(std::function<void(HWND page)> check) {
    return [check](HWND sheet) { check(CurrentPage(sheet)); };
  }
  static KeyStep Button(int id) {
    return [id](HWND sheet) { SendMessageA(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
  }
  using RulerPanes::Button;
  static KeyStep ShowPage(int index) {
    return [index](HWND sheet) { SendMessageA(sheet, PSM_SETCURSEL, (WPARAM)index, 0); };
  }
  // The settings the setup edits, as the document, the view and the rulers hold them.
  struct Settings {
    int unitX, unitY, rulerUnitX, rulerUnitY;
    POINT origin;
    int labelStyle, subdivisions;
    int showGrid = 1, snapGrid = 0;
    double spacingX = 127000, spacingY = 254000;
    bool operator==(const Settings& o) const {
      return unitX == o.unitX && unitY == o.unitY && rulerUnitX == o.rulerUnitX &&
             rulerUnitY == o.rulerUnitY && origin.x == o.origin.x && origin.y == o.origin.y &&
             labelStyle == o.labelStyle && subdivisions == o.subdivisions &&
             showGrid == o.showGrid && snapGrid == o.snapGrid && spacingX == o.spacingX &&
             spacingY == o.spacingY;
    }
  };
  Settings Now() const {
    return {doc_->GetUnitX(),  doc_->GetUnitY(),           state_->unitH,
            state_->unitV,     view_->m_rulerOrigin,       pane_->GetRulerLabelStyle(),
            pane_->GetRulerSubdivisions(), view_->m_showGrid, view_->m_snapGrid,
            doc_->origin[0],   doc_->origin[1]};
  }

  CImageDocument* doc_ = nullptr;
};

TEST_F(RulerSetup, ADoubleClickShowsTheSettingsAndOkWritesThemBack) {
  std::string caption;
  DoubleClickRuler(
      {WaitFor("Ruler Setup"), NoteCaption(&caption), Check([](HWND page) {
         EXPECT_EQ(VfGetUnit(page, Page::ID_X), UNIT_INCH);
         EXPECT_DOUBLE_EQ(VfGetValue(page, Page::ID_X, VF_INTERNAL), 63500);
         EXPECT_DOUBLE_EQ(VfGetValue(page, Page::ID_Y, VF_INTERNAL), 127000);
         EXPECT_EQ(IsDlgButtonChecked(page, Page::ID_FRACTIONS), 1u);
         EXPECT_EQ(IsDlgButtonChecked(page, Page::ID_SCALE_IN_USE), 1u) << "one unit";
         EXPECT_EQ(SendDlgItemMessageA(page, Page::ID_SUBDIVISIONS, CB_GETCURSEL, 0, 0), 2);
         // Centimetres, the origin half an inch across, decimals, six subdivisions.
         VfSetUnitRes(page, Page::ID_X, UNIT_CENTIMETRE, 3779528);
         VfSetValue(page, Page::ID_X, 127000, VF_INTERNAL);
         CheckDlgButton(page, Page::ID_FRACTIONS, 0);
         SendDlgItemMessageA(page, Page::ID_SUBDIVISIONS, CB_SETCURSEL, 0, 0);
       }),
       Button(IDOK)});
  EXPECT_EQ(caption, "Ruler Setup");
  // The same-unit box gives the vertical axis the horizontal unit; the rulers follow.
  const Settings expected = {UNIT_CENTIMETRE, UNIT_CENTIMETRE, UNIT_CENTIMETRE, UNIT_CENTIMETRE,
                             {48, 48}, 0, 6};
  EXPECT_EQ(Now(), expected);
  POINT device, image = {48, 64 - 1 - 48};
  CtxImageToDevice(&device, view_->m_ctx, &image);
  EXPECT_DOUBLE_EQ(state_->originX, device.x);
}

TEST_F(RulerSetup, TheGridPageShowsTheGridAndOkStoresItIntoTheViewAndDocument) {
  using Grid = CSettingsPage21708;
  bool shown = false;
  DoubleClickRuler({WaitFor("Ruler Setup"), ShowPage(1), Check([&shown](HWND page) {
                      shown = true;
                      EXPECT_DOUBLE_EQ(VfGetValue(page, Grid::ID_SPACING_X, UNIT_PLAIN), 0.5);
                      EXPECT_DOUBLE_EQ(VfGetValue(page, Grid::ID_SPACING_Y, UNIT_PLAIN), 1);
                      EXPECT_EQ(IsDlgButtonChecked(page, 1054), 1u) << "grid shown";
                      EXPECT_EQ(IsDlgButtonChecked(page, 1057), 0u) << "no snapping";
                      VfSetValue(page, Grid::ID_SPACING_X, 0.25, UNIT_PLAIN);
                      CheckDlgButton(page, 1054, 0);
                      CheckDlgButton(page, 1057, 1);
                    }),
                    Button(IDOK)});
  EXPECT_TRUE(shown);
  EXPECT_EQ(view_->m_showGrid, 0);
  EXPECT_EQ(view_->m_snapGrid, 1);
  EXPECT_DOUBLE_EQ(doc_->origin[0], 63500) << "a quarter inch";
  EXPECT_DOUBLE_EQ(doc_->origin[1], 254000);
}

TEST_F(RulerSetup, TheMenusRulerSetupCancelledChangesNothing) {
  const Settings before = Now();
  bool shown = false;
  ChooseFromMenu(state_->vertWnd, 1,
                 {WaitFor("Ruler Setup"), Check([&shown](HWND page) {
                    shown = true;
                    VfSetUnitRes(page, Page::ID_X, UNIT_PIXEL, 3779528);
                    VfSetValue(page, Page::ID_X, 0, VF_INTERNAL);
                    CheckDlgButton(page, Page::ID_FRACTIONS, 0);
                  }),
                  ShowPage(1), Check([](HWND page) {
                    VfSetValue(page, CSettingsPage21708::ID_SPACING_X, 3, UNIT_PLAIN);
                    CheckDlgButton(page, 1057, 1);
                  }),
                  Button(IDCANCEL)});
  EXPECT_TRUE(shown);
  EXPECT_EQ(Now(), before);
}

TEST_F(RulerSetup, TheMenuOffersTheGuideDialogAndHelp) {
  std::string caption;
  ChooseFromMenu(state_->horzWnd, 2, {WaitFor("Guide Lines"), NoteCaption(&caption),
                                      Press(VK_ESCAPE)});
  EXPECT_EQ(caption, "Guide Lines");
  const AppHelpProc before = g_appHelp;
  g_appHelp = NoteHelp;
  g_help.clear();
  ChooseFromMenu(state_->cornerWnd, 3, {});
  g_appHelp = before;
  const std::vector<std::pair<UINT, ULONG_PTR>> expected = {{8, RULER_HELP_TOPIC}};
  EXPECT_EQ(g_help, expected);
}

// What the page windows of a sheet heard: the commands the sheet sent them (no control's
// notifications) and the help requests.
struct PageNotes {
  WNDPROC proc = nullptr;
  std::vector<WPARAM> commands;
  int helps = 0;
};
std::map<HWND, PageNotes> g_pages;
LRESULT NotingPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  PageNotes& notes = g_pages[page];
  if (message == WM_COMMAND && lParam == 0) notes.commands.push_back(wParam);
  if (message == WM_HELP) ++notes.helps;
  return CallWindowProcA(notes.proc, page, message, wParam, lParam);
}
void NotePage(HWND page) {
  g_pages[page].proc =
      (WNDPROC)SetWindowLongPtrA(page, GWLP_WNDPROC, (LONG_PTR)NotingPageProc);
}

// A page that will not let go of its input until told.
class CRefusingPage : public CPropertyPage {
 public:
  CRefusingPage() : CPropertyPage(PANE_RULER_PAGE) {}
  BOOL OnKillActive() override { return !refuse; }
  bool refuse = true;
};

TEST_F(RulerSetup, TheSheetHandsApplyOkAndHelpToItsPages) {
  g_pages.clear();
  CGuidePane pane(doc_, view_);
  CPaneSheet* sheet = pane.sheet;
  CRefusingPage refusing;
  sheet->AddPage(&refusing);
  HWND ruler = 0, grid = 0;
  bool checked = false;
  Steps({WaitFor("Ruler Setup"), ShowPage(1), ShowPage(0),
         [&](HWND shown) {
           checked = true;
           EXPECT_TRUE(GetWindowLongA(shown, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
           ruler = sheet->m_rulerPage.m_hWnd;
           grid = sheet->m_gridPage.m_hWnd;
           // The document's resolutions rule pixel units here: no scale or resolution button.
           EXPECT_FALSE(IsWindowVisible(GetDlgItem(ruler, Page::ID_SCALE_BUTTON)));
           NotePage(ruler);
           NotePage(grid);
           SendMessageA(shown, WM_COMMAND, ID_APPLY_NOW, 0);
           // Help goes to the page shown once; the page, with no help of its own, hands it
           // back, and it goes no further.
           const HWND field = GetDlgItem(ruler, Page::ID_X);
           HELPINFO info = {sizeof info, HELPINFO_WINDOW, Page::ID_X, field, 0, {0, 0}};
           SendMessageA(shown, WM_HELP, 0, (LPARAM)&info);
           // Broadcast answers: the pages' AND for the messages that combine them (a private
           // message, which they leave at 0), else 1.
           EXPECT_EQ(PaneSheetBroadcast(sheet, 0x5123, 0, 0), 0);
           EXPECT_EQ(PaneSheetBroadcast(sheet, WM_USER + 0x123, 0, 0), 1);
           CheckDlgButton(grid, 1054, 1);  // the grid shown
         },
         ShowPage(2),
         [&](HWND shown) {
           SendMessageA(shown, WM_COMMAND, IDOK, 0);
           EXPECT_TRUE(IsWindowVisible(shown)) << "a page that keeps its input keeps the sheet";
           refusing.refuse = false;
         },
         Button(IDOK)});
  view_->m_showGrid = 0;
  EXPECT_EQ(pane.Invoke(), 1);
  EXPECT_TRUE(checked);
  EXPECT_EQ(view_->m_showGrid, 1) << "OK took the settings back";
  const std::vector<WPARAM> heard = {ID_APPLY_NOW, IDOK};
  EXPECT_EQ(g_pages[ruler].commands, heard);
  EXPECT_EQ(g_pages[grid].commands, heard);
  EXPECT_EQ(g_pages[ruler].helps, 1);
  EXPECT_EQ(g_pages[grid].helps, 0);
}

}  // namespace
