// The cell-grid tests: a visible parent window that records the panels' SPN_NOTIFY messages
// and command relays, mouse and key input injected at client points of a window, on the
// virtual clock.
#pragma once
#include <vector>

#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/scroll_panel.h"

struct PanelHeard {
  UINT code;
  LPARAM lParam;
  int x, y;  // the screen point of a drag record
};

class PanelTest : public FieldTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A scroll panel at (10, 10) of the parent, laid out from the record over a 200 x 200 area.
  CScrollPanel* MakePanel(ScrollPanelSetup setup, DWORD style = WS_CHILD | WS_VISIBLE);
  static ScrollPanelSetup Setup(int count, int rows, int cols, uint32_t style = 0, int cellW = 16,
                                int cellH = 16);
  // Injected input at a client point of `window`; each step is handled before the next.
  void Move(HWND window, int x, int y);
  void Press(HWND window, int x, int y, int button = BB_LEFT);
  void Release(HWND window, int x, int y, int button = BB_LEFT);
  void Click(HWND window, int x, int y, int button = BB_LEFT);
  void Key(UINT vk);
  // The SPN_NOTIFY codes heard, in order, and the SPN_CLICKED records.
  std::vector<UINT> Codes() const;
  std::vector<LPARAM> Clicks() const;
  // The centre of the cell at `position` of a panel.
  static POINT CellCentre(CScrollPanel* panel, int position);

  HWND parent_ = 0;
  std::vector<CScrollPanel*> panels_;
};

extern std::vector<PanelHeard> g_panelHeard;
