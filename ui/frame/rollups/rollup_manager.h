// The roll-up manager: every roll-up window of one frame and the pages in them, made from the
// application's panel definitions, reached by panel id. Each window lies in the list of its
// side (1 left, else right); look-ups search the left list first, windows in list order and
// pages in window order. The manager owns its windows.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/user/dialog.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/rollups/rollup_group_panel.h"

// The application's description of one page.
struct RollupPanelDef {
  int32_t windowId;  // -1: a window of its own; else a shared window, made by its first page
  int32_t titleId;   // the window's title string, 0 for none
  int32_t docked;
  int32_t windowFlag;
  int32_t resizable;
  int32_t pageFlag;
  int32_t side;  // 1 left, 2 right
  int32_t windowWord;
  int32_t panelId;
  int32_t templateId;
  int32_t openCommand;  // the WM_COMMAND that opens the page through the command target
  int32_t helpId;
  DLGPROC proc;
};

// A panel id and the dialog procedure its page runs.
struct RollupPanelProc {
  int panelId;
  DLGPROC proc;
};

class CRollupManager : public CRollupHost {
 public:
  // `owner` is the parent of every window and the command target.
  explicit CRollupManager(HWND owner);
  virtual ~CRollupManager();

  // Makes the windows and pages of the definitions, in order; false for none or at the first
  // that cannot be made (those made stay).
  bool AddPanels(const RollupPanelDef* defs, int count, UINT firstGroupId, UINT lastGroupId);
  bool CreateFromDef(const RollupPanelDef& def);
  void SetPanelProcedures(const RollupPanelProc* pairs, int count);

  CTreeRollupPanel* FindRollUp(int panelId);
  CTreeRollupPanel* FindPage(std::vector<CRollupGroupPanel*>& list, int panelId,
                             CRollupGroupPanel** window);
  CRollupGroupPanel* FindWindowById(int windowId);
  // The window or page whose system window is `window`.
  CRollupPanel* RollUpFindByWindow(HWND window);

  // Shows the page by its panel id (made when it is not open); null when no page has the id
  // or its window cannot be made.
  CTreeRollupPanel* OpenRollUp(int panelId, int unroll, LPARAM param, int atPoint, int x, int y,
                               int show);
  CTreeRollupPanel* ShowPage(CRollupGroupPanel* window, CTreeRollupPanel* page, int unroll,
                             LPARAM param, int show);
  int IsPageOpen(int panelId);
  HWND GetPageHandle(int panelId);
  BOOL PostToPage(int panelId, UINT message, WPARAM wParam, LPARAM lParam);
  bool SetPageSize(int panelId, int width, int height);
  bool GetPageRect(int panelId, RECT* rect);
  void SetPageStayOpen(int panelId, int value);

  int GetPanelState(int panelId) override { return IsPageOpen(panelId); }
  HWND GetPanelWindow(int panelId) override { return GetPageHandle(panelId); }
  BOOL PostToPanel(int panelId, UINT message, WPARAM wParam, LPARAM lParam) override {
    return PostToPage(panelId, message, wParam, lParam);
  }
  int SizePanel(int panelId, int, int, int width, int height) override {
    return SetPageSize(panelId, width, height);
  }
  int GetPanelRect(int panelId, RECT* rect) override { return GetPageRect(panelId, rect); }
  void ShowAll(int show) override;
  UINT CommandForKey(UINT) override { return 0; }
  HWND GetOwner() override { return m_owner; }
  void SetPanelFlag(int panelId, int value) override { SetPageStayOpen(panelId, value); }

  std::vector<CRollupGroupPanel*> m_left;
  std::vector<CRollupGroupPanel*> m_right;
  UINT m_firstGroupId = 0;
  UINT m_lastGroupId = 0;
  int m_startupMode = 2;
  HWND m_owner;
  HWND m_commandTarget;

 protected:
  std::vector<CRollupGroupPanel*>& ListOf(int side) { return side == 1 ? m_left : m_right; }
};

// The program's manager, null when the host is another kind or there is none.
CRollupManager* RollupManagerOf(CRollupHost* host);
