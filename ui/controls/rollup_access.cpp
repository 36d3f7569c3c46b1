/*
 * Forwards each call to the host passed in, behind a null check, so callers need not know whether
 * the main frame has made its host yet.
 */
#include "ui/controls/rollup_access.h"

#include "platform/user/messages.h"
#include "platform/user/queue.h"

CRollupHost* g_rollupHost = nullptr;
// A reference, not a second pointer: setting either name changes both.
CRollupHost*& g_rollupPanels = g_rollupHost;

int RollupIsShown(CRollupHost* host, int panelId) {
  return host ? host->GetPanelState(panelId) : 0;
}

BOOL RollupPostMessage(CRollupHost* host, int panelId, UINT message, WPARAM wParam,
                       LPARAM lParam) {
  return host ? host->PostToPanel(panelId, message, wParam, lParam) : FALSE;
}

HWND RollupGetWindow(CRollupHost* host, int panelId) {
  return host ? host->GetPanelWindow(panelId) : 0;
}

int RollupSetPlacement(CRollupHost* host, int panelId, int x, int y, int width, int height) {
  return host ? host->SizePanel(panelId, x, y, width, height) : 0;
}

int RollupGetRect(CRollupHost* host, int panelId, RECT* rect) {
  return host ? host->GetPanelRect(panelId, rect) : 0;
}

void RollupHideAll(CRollupHost* host) {
  if (host) host->ShowAll(0);
}

void RollupSendKeyCommand(CRollupHost* host, UINT key) {
  if (!host) return;
  const UINT command = host->CommandForKey(key);
  HWND owner = host->GetOwner();
  // SendMessage returns after the owner has handled the command; the zero lParam says that no
  // control sent it.
  if (command && owner) SendMessageA(owner, WM_COMMAND, command, 0);
}

void RollupSetPanelFlag(CRollupHost* host, int panelId) {
  if (host) host->SetPanelFlag(panelId, 1);
}
