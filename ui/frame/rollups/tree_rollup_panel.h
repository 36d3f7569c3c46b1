// A roll-up page: a modeless dialog in a roll-up window, made again from its template each
// time it is shown, whose messages go first to a plain dialog procedure of the program. The
// procedure answers ROLLUP_NOT_CONSUMED for what the page itself should handle; it sees the
// initialisation and the destruction in any case. The page belongs to its window.
#pragma once
#include "platform/user/dialog.h"
#include "ui/frame/rollups/rollup_panel.h"

class CRollupGroupPanel;

inline constexpr INT_PTR ROLLUP_NOT_CONSUMED = INT_PTR(0x80000000u);

class CTreeRollupPanel : public CRollupPanel {
  DECLARE_DYNAMIC(CTreeRollupPanel)
 public:
  CTreeRollupPanel(CRollupGroupPanel* window, int panelId, UINT templateId, UINT openCommand,
                   UINT helpId, int resizable, int pageFlag);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  // 0xD007 closes the page's dialog.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CRollupGroupPanel* m_window;
  int m_panelId;
  UINT m_openCommand;
  int m_resizable;
  int m_pageFlag;
  DLGPROC m_proc = nullptr;
  int m_open = 0;        // set while the page's dialog exists
  RECT m_rect = {};      // the dialog's rectangle in its window, kept at initialisation
  int m_stayOpen = 0;
  UINT m_currentTemplate = 0;  // the template of the inner page the procedure shows
};
