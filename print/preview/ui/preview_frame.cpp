/*
 * Passes what happens to the preview's window on to the CPrintPreview it points at: commands,
 * focus, activation and closing each become a call on m_preview. Highlighting a menu item instead
 * puts that command's prompt in the preview's status bar until the menu closes. The preview keeps
 * a pointer back to this frame, which is cleared when the window goes.
 */
#include "print/preview/ui/preview_frame.h"

#include "foundation/res_string.h"
#include "framework/wnd/msg_map.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "print/preview/ui/preview_commands.h"
#include "print/preview/ui/preview_status_bar.h"
#include "print/preview/ui/print_preview.h"

BEGIN_MESSAGE_MAP(CPreviewFrameWnd, CFrameWnd)
  ON_WM_MENUSELECT()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_CLOSE()
  ON_MESSAGE(PRV_MSG_OPENED, &CPreviewFrameWnd::OnOpened)
END_MESSAGE_MAP()

void CPreviewFrameWnd::RecalcLayout(BOOL) {
  // A layout request that arrives while the bars are being moved is dropped, so the layout cannot
  // call itself.
  if (m_bInRecalcLayout) return;
  m_bInRecalcLayout = true;
  CommitDelayedBars();
  RepositionBars(0, 0xFFFF, PRV_ID_CLIENT);
  m_bInRecalcLayout = false;
}

BOOL CPreviewFrameWnd::OnCommand(WPARAM wParam, LPARAM) {
  m_preview->ExecuteCommand(uint32_t(wParam));
  return TRUE;
}

void CPreviewFrameWnd::OnMenuSelect(UINT itemId, UINT flags, HMENU menu) {
  CPreviewStatusBar* bar = m_preview->statusBar;
  // Windows reports a closed menu with flags 0xFFFF and a null menu handle.
  if (flags == 0xFFFF && menu == 0) {
    bar->EndSimpleText();
  } else if (!(flags & MF_POPUP)) {
    const PreviewCommandText* row = PrvCommandText(itemId);
    UINT text = row ? row->status : 0;
    // Plate commands without a row of their own share one prompt.
    if (!row && itemId >= PRV_CMD_PLATE_FIRST && itemId <= PRV_CMD_PLATE_LAST) text = PRV_STR_PLATE_STATUS;
    bar->SetSimpleText(text ? PrvPromptPart(ResLoadString(text), 0).c_str() : "");
  }
  m_nIDTracking = itemId;
}

void CPreviewFrameWnd::OnSetFocus(CWnd*) { m_preview->FocusClient(); }

void CPreviewFrameWnd::OnActivate(UINT state, CWnd*, BOOL) {
  if (state != WA_INACTIVE) m_preview->FocusClient();
}

// Closing the frame ends the preview as its Close command does.
void CPreviewFrameWnd::OnClose() { m_preview->EndPreview(PRV_RESULT_CLOSED); }

LRESULT CPreviewFrameWnd::OnOpened(WPARAM, LPARAM) {
  ActivateFrame();
  return 0;
}

void CPreviewFrameWnd::PostNcDestroy() {
  // Cleared ahead of the base call, which may delete this object.
  m_preview->frame = nullptr;
  CFrameWnd::PostNcDestroy();
}
