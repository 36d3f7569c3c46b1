#include "ui/frame/toolbars/popup_menu_button.h"

#include "framework/doc/frame.h"
#include "framework/thread/thread.h"
#include "platform/base/tick.h"
#include "platform/user/position.h"
#include "ui/frame/toolbars/app_toolbar.h"

CPopupMenuButton::CPopupMenuButton() : menu(CreatePopupMenu()) {}

CPopupMenuButton::~CPopupMenuButton() {
  if (menu) DestroyMenu(menu);
}

int CPopupMenuButton::OnButtonDown(UINT, int, int) {
  if (!enabled || menu == 0 || bar == nullptr) return 1;
  if (opened && GetTickCount() - closedAt <= POPUP_REPRESS_MS) return 1;
  RECT r;
  GetRect(&r, SIDE_OWN);
  SetPressed(TRUE);
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  for (POINT& corner : corners) ClientToScreen(bar->m_hWnd, &corner);
  CWnd* main = AfxGetMainWnd();
  CFrameWnd* frame = main && main->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                         ? static_cast<CFrameWnd*>(main)->GetActiveFrame()
                         : nullptr;
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, corners[0].x, corners[1].y, 0,
                 frame ? frame->m_hWnd : (main ? main->m_hWnd : 0), nullptr);
  closedAt = GetTickCount();
  opened = 1;
  SetPressed(FALSE);
  return 1;
}
