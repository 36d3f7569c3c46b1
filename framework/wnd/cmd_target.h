// The root of every object that takes commands: its message map and the routing of a command
// through it. Windows, documents, templates and the application derive from it.
#pragma once
#include "framework/core/object.h"
#include "framework/wnd/msg_map.h"
#include "platform/base/types.h"

// Filled instead of calling the handler when a caller only asks whether one exists.
struct FwCmdHandlerInfo {
  CCmdTarget* pTarget;
  const FwMsgMapEntry* pEntry;
};

class CCmdTarget : public CFwObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  // Offers a command to this object's handlers. `nCode` is CN_COMMAND, CN_UPDATE_COMMAND_UI
  // (pExtra: the CCmdUI), a control's notification code, or MAKELONG(code, WM_NOTIFY) (pExtra:
  // the FwNotify), and the same with WM_REFLECT_BASE added for reflected ones. With
  // `pHandlerInfo` nothing is called: the handler found is described. Routing classes pass
  // what they do not handle on to their neighbours.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo);

  // The first entry for a window message in this object's maps, derived class first; null
  // when none.
  const FwMsgMapEntry* FindMessageEntry(UINT message) const;

 protected:
  static const FwMessageMap* GetThisMessageMap();
  virtual const FwMessageMap* GetMessageMap() const;
};
