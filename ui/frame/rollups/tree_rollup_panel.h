// A roll-up page: a modeless dialog in a roll-up window, made again from its template each
// time it is shown, whose messages go first to a plain dialog procedure of the program. The
// procedure answers ROLLUP_NOT_CONSUMED for what the page itself should handle; it sees the
// initialisation and the destruction in any case. The page belongs to its window.
#pragma once
#include "framework/core/archive.h"
#include "platform/user/dialog.h"
#include "ui/frame/rollups/rollup_panel.h"

class CRollupGroupPanel;

inline constexpr UINT ROLLUP_STR_MARKER = 21906;
inline constexpr UINT ROLLUP_MSG_SYSCOMMAND = 0x5095;
inline constexpr INT_PTR ROLLUP_NOT_CONSUMED = INT_PTR(0x80000000u);
// Asked of a page's procedure (lParam points to an int that starts at 0).
inline constexpr UINT ROLLUP_MSG_QUERY = 0x5400;
// A page is busy from the first to the second (both answer 0).
inline constexpr UINT ROLLUP_MSG_BUSY = 0x5023;
inline constexpr UINT ROLLUP_MSG_IDLE = 0x5024;

// For a page's procedure at WM_SIZE: the sizes still waiting for the page are taken from the
// queue, and the last of them replaces the one being handled, which alone then counts.
void RollupTakeLastSize(HWND page, WPARAM* wParam, LPARAM* lParam);

class CTreeRollupPanel : public CRollupPanel {
  DECLARE_SERIAL(CTreeRollupPanel)
 public:
  CTreeRollupPanel() : m_window(nullptr), m_panelId(0), m_openCommand(0), m_resizable(0),
                       m_pageFlag(1) {}
  CTreeRollupPanel(CRollupGroupPanel* window, int panelId, UINT templateId, UINT openCommand,
                   UINT helpId, int resizable, int pageFlag);

  // With a procedure the initialisation gives every control the UI font; after it a button
  // release is posted to the page (unless it keeps the focus), which hands the focus back
  // while the window is rolled up.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  // 0xD007 closes the page's dialog. A click on one of the page's controls other than text
  // entry hands the keyboard back first (ReturnFocus).
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The template's caption; a second line that is the marker string is cut off (and marks
  // the page).
  CString GetCaption();
  // Offers a system command to the page (message 0x5095); nonzero: the page took it.
  LRESULT Query5095(WPARAM wParam, LPARAM value);
  // The procedure's answer to 0x5400; 0 without a procedure.
  int Query();
  // Busy between the two messages, and not while its window is rolled up.
  int IsBusy() const;
  // Unless the page keeps the focus, the owner of its window gets it.
  void ReturnFocus();
  // The 19-word record of the layout: ids, options and the two rectangles. Coordinates come
  // back signed, so a page left of or above the screen's origin returns there.
  void Serialize(CArchive& ar) override;

  CRollupGroupPanel* m_window;
  int m_panelId;
  UINT m_openCommand;
  int m_resizable;  // the page keeps its size (the window gets a sizing frame)
  int m_pageFlag;   // the page keeps the focus: it is never handed back to the frame
  int m_reserved = 0;
  int m_marked = 0;
  int m_canClose = 1;
  RECT m_windowRect = {};  // on the screen, at closing and at storing
  DLGPROC m_proc = nullptr;
  int m_open = 0;        // set while the page's dialog exists
  RECT m_rect = {};      // the dialog's rectangle in its window, kept at initialisation
  int m_stayOpen = 0;
  UINT m_currentTemplate = 0;  // the template of the inner page the procedure shows
  int m_busy = 0;

 protected:
  // The page's own handling of what the procedure leaves: the busy flag, the posted release,
  // owner-drawn menu items (measured and drawn by the UI library), help; then the framework's.
  LRESULT OwnMessage(UINT message, WPARAM wParam, LPARAM lParam);
};
