// The roll-up window: a captioned tool window owned by the main frame that holds one page (a
// modeless dialog of its own) and is sized around it. Its close box closes the page; where it
// stood is kept for the next opening, in this run exactly and in the placement store (under
// the page's panel id) for the next. Until a place is stored it opens at the main frame's
// right edge. The window owns its pages.
#pragma once
#include <vector>

#include "ui/frame/rollups/rollup_panel.h"
#include "ui/frame/rollups/tree_rollup_panel.h"

class CRollupManager;

// The roll-up window's template and commands.
inline constexpr UINT ROLLUP_WINDOW_TEMPLATE = 21710;
inline constexpr UINT ROLLUP_CMD_CLOSE = 0xD007;

class CRollupGroupPanel : public CRollupPanel {
  DECLARE_DYNAMIC(CRollupGroupPanel)
 public:
  CRollupGroupPanel(CRollupManager* manager, CWnd* parent, int windowId, UINT titleId,
                    int rolledUp, int docked, int windowWord, int windowFlag, int side);
  ~CRollupGroupPanel() override;

  // Appends the page and makes it current.
  void AddPage(CTreeRollupPanel* page);
  CTreeRollupPanel* CurrentPage();
  CTreeRollupPanel* PageById(int panelId);
  // Makes the system window when there is none; FALSE when the template does not load.
  BOOL EnsureCreated();
  // Opens the page's dialog (with `param` for its initialisation) when it is not open, makes it
  // current and fits the window around it; `show` shows the window. FALSE when the page's
  // dialog cannot be made.
  BOOL ShowPageInWindow(CTreeRollupPanel* page, LPARAM param, BOOL show);
  // The window's client becomes the page's size.
  void FitToPage(CTreeRollupPanel* page);
  // Closes the page and destroys the window, which keeps its place as it goes.
  void Close();

  CRollupManager* m_manager;
  std::vector<CTreeRollupPanel*> m_pages;
  CTreeRollupPanel* m_current = nullptr;
  CString m_title;
  int m_windowId;
  UINT m_titleId;
  int m_shown = 0;
  int m_windowFlag;
  int m_rolledUp;
  int m_windowWord;
  int m_docked;
  int m_side;
  HWND m_commandTarget;
  RECT m_savedRect = {};  // the window's rectangle when it last closed, on the screen

 protected:
  void OnClose();
  void OnDestroy();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  // The place of a window opened for the first time: the stored one, else the main frame's
  // right edge.
  void PlaceFirstTime();
  DECLARE_MESSAGE_MAP()
};
