/*
 * Finds handlers by walking an object's message maps from the derived class to its bases. OnCmdMsg
 * serves commands, notifications and state updates, and either runs the handler or describes it;
 * FindMessageEntry serves the remaining window messages and just returns the entry.
 */
#include "framework/wnd/cmd_target.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CFwObject)

namespace {

// A null pfn ends a table, so this one is empty; the root map has no base and ends the walk.
const FwMsgMapEntry g_noEntries[] = {{0, 0, 0, 0, nullptr, nullptr}};

// Entries of a window message: neither command nor notification entries.
bool IsRoutedMessage(UINT message) {
  return message == WM_COMMAND || message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_COMMAND ||
         message == WM_REFLECT_BASE + WM_NOTIFY;
}

}  // namespace

const FwMessageMap* CCmdTarget::GetThisMessageMap() {
  static const FwMessageMap map = {nullptr, g_noEntries};
  return &map;
}

const FwMessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) {
  // The message is packed in the high word of the code, 0 meaning WM_COMMAND; an update
  // carries none.
  UINT message = 0;
  UINT code = (UINT)nCode;
  if (nCode != CN_UPDATE_COMMAND_UI) {
    // MAKELONG(5, WM_NOTIFY) splits into WM_NOTIFY and 5. A negative notification code is compared
    // as its low 16 bits, -2 as 0xFFFE.
    message = HIWORD((DWORD)nCode);
    code = LOWORD((DWORD)nCode);
  }
  if (message == 0) message = WM_COMMAND;
  for (const FwMessageMap* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const FwMsgMapEntry* e = map->lpEntries; e->pfn; ++e) {
      if (e->nMessage != message || e->nCode != code || nID < e->nID || nID > e->nLastID) continue;
      if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = e;
        return TRUE;
      }
      FwMsgArgs args = {message, 0, 0, nID, pExtra, 0};
      // The handler's answer is final: after FALSE no base class entry is tried.
      return e->pfn(this, args);
    }
  }
  return FALSE;
}

const FwMsgMapEntry* CCmdTarget::FindMessageEntry(UINT message) const {
  if (IsRoutedMessage(message)) return nullptr;
  for (const FwMessageMap* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const FwMsgMapEntry* e = map->lpEntries; e->pfn; ++e) {
      // The number behind pnMessage is read at lookup, so it may be assigned late; while it is 0
      // the entry matches nothing.
      if (e->pnMessage ? *e->pnMessage == message && message != 0 : e->nMessage == message)
        return e;
    }
  }
  return nullptr;
}
