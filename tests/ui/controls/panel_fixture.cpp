/*
 * Gives the panel tests a parent window and input helpers. Injected mouse and key events are
 * pumped to the window under test, and its answers come back to ParentProc as SPN_NOTIFY or
 * WM_COMMAND, which fill g_panelHeard and g_commands. SetUp and MakePanel empty both lists after
 * pumping, so a test reads what its own input caused.
 */
#include "tests/ui/controls/panel_fixture.h"

#include "platform/backend/headless/headless.h"
#include "platform/user/metrics.h"

std::vector<PanelHeard> g_panelHeard;

namespace {

constexpr char PARENT_CLASS[] = "PanelTestParent";

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == SPN_NOTIFY) {
    PanelHeard h = {(UINT)wParam, lParam, 0, 0};
    // For these two codes lParam points to a drag record, so its point is copied while the message
    // is handled. For other codes x and y stay 0.
    if (wParam == SPN_DRAG_OUTSIDE || wParam == SPN_DROPPED_OUTSIDE) {
      const auto* info = reinterpret_cast<const ScrollPanelDragInfo*>(lParam);
      h.x = info->x;
      h.y = info->y;
    }
    g_panelHeard.push_back(h);
    return 0;
  }
  if (message == WM_COMMAND) {
    g_commands.push_back({LOWORD(wParam), HIWORD(wParam), (HWND)lParam});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void PanelTest::SetUp() {
  FieldTest::SetUp();
  // Started before any window exists, so the whole test runs on the virtual clock until TearDown
  // stops it.
  HeadlessClockStart(100000);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ParentProc;
  wc.lpszClassName = PARENT_CLASS;
  wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  RegisterClassA(&wc);
  parent_ = CreateWindowExA(0, PARENT_CLASS, "", WS_POPUP | WS_VISIBLE, 40, 40, 400, 300, 0, 0, 0,
                            nullptr);
  ASSERT_NE(parent_, 0u);
  SetActiveWindow(parent_);
  Pump();
  g_panelHeard.clear();
  g_commands.clear();
}

void PanelTest::TearDown() {
  for (CScrollPanel* p : panels_) {
    // A test may have destroyed the window itself; the object is deleted either way.
    if (p->m_hWnd) p->DestroyWindow();
    delete p;
  }
  panels_.clear();
  DestroyWindow(parent_);
  // A class can be unregistered only once its windows are gone, so this follows DestroyWindow.
  UnregisterClassA(PARENT_CLASS, 0);
  HeadlessClockStop();
  FieldTest::TearDown();
}

ScrollPanelSetup PanelTest::Setup(int count, int rows, int cols, uint32_t style, int cellW,
                                  int cellH) {
  ScrollPanelSetup s = {};
  s.cellW = cellW;
  s.cellH = cellH;
  s.style = style;
  s.count = count;
  s.rows = rows;
  s.cols = cols;
  return s;
}

CScrollPanel* PanelTest::MakePanel(ScrollPanelSetup setup, DWORD style) {
  auto* panel = new CScrollPanel;
  panels_.push_back(panel);
  EXPECT_TRUE(panel->Create(setup, style, RECT{10, 10, 210, 210}, CWnd::FromHandle(parent_), 300));
  Pump();
  g_panelHeard.clear();
  g_commands.clear();
  return panel;
}

void PanelTest::Move(HWND window, int x, int y) {
  POINT p = {x, y};
  // Mouse input is injected in screen coordinates, while callers give client points.
  ClientToScreen(window, &p);
  HeadlessMouseMove(p.x, p.y);
  Pump();
}

void PanelTest::Press(HWND window, int x, int y, int button) {
  Move(window, x, y);
  HeadlessButton(button, true);
  Pump();
}

void PanelTest::Release(HWND window, int x, int y, int button) {
  Move(window, x, y);
  HeadlessButton(button, false);
  Pump();
}

void PanelTest::Click(HWND window, int x, int y, int button) {
  Press(window, x, y, button);
  // Moves to the same point again before letting go, so a click never becomes a drag.
  Release(window, x, y, button);
}

void PanelTest::Key(UINT vk) {
  HeadlessPress(vk);
  Pump();
}

std::vector<UINT> PanelTest::Codes() const {
  std::vector<UINT> codes;
  for (const PanelHeard& h : g_panelHeard) codes.push_back(h.code);
  return codes;
}

std::vector<LPARAM> PanelTest::Clicks() const {
  std::vector<LPARAM> clicks;
  for (const PanelHeard& h : g_panelHeard)
    if (h.code == SPN_CLICKED) clicks.push_back(h.lParam);
  return clicks;
}

POINT PanelTest::CellCentre(CScrollPanel* panel, int position) {
  RECT r = {0, 0, 0, 0};
  panel->GetCellRect(position, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
