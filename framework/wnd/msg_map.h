// Message maps: each class that handles messages or commands has a static table of entries
// chained to its base class's table. An entry names a window message (or WM_COMMAND with a
// code and an id range, or WM_NOTIFY) and a handler; the framework looks the derived class's
// table up first. The ON_ macros below make entries inside BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP; the handlers they name are members given as &Class::Member. The window
// message entries (ON_WM_SIZE and the others) are in wm_entries.h.
#pragma once
#include "framework/wnd/fw_ids.h"
#include "platform/controls/controls.h"
#include "platform/user/messages.h"

class CCmdTarget;
class CCmdUI;

// What a handler is called with, and where it leaves its answer.
struct FwMsgArgs {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;       // commands: the command or control id
  void* pExtra;   // an update: the CCmdUI; WM_NOTIFY: the FwNotify
  LRESULT result;
};

// A handler: calls the member and answers true (false would pass the message on).
typedef bool (*FwMsgHandler)(CCmdTarget* target, FwMsgArgs& args);

struct FwMsgMapEntry {
  UINT nMessage;  // window message; WM_COMMAND or WM_NOTIFY (+ WM_REFLECT_BASE when reflected)
  UINT nCode;     // WM_COMMAND: CN_COMMAND, CN_UPDATE_COMMAND_UI or a notification code
  UINT nID;       // first and last command or control id
  UINT nLastID;
  const UINT* pnMessage;  // a registered message: where its number is kept
  FwMsgHandler pfn;       // null ends the table
};

struct FwMessageMap {
  const FwMessageMap* (*pfnGetBaseMap)();  // null for the root
  const FwMsgMapEntry* lpEntries;
};

// WM_NOTIFY's record as command routing passes it.
struct FwNotify {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

#define DECLARE_MESSAGE_MAP()                        \
 protected:                                          \
  static const FwMessageMap* GetThisMessageMap();    \
  const FwMessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
  const FwMessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const FwMessageMap* theClass::GetThisMessageMap() {                                 \
    typedef theClass ThisClass [[maybe_unused]];                                      \
    typedef baseClass TheBaseClass;                                                   \
    static const FwMsgMapEntry entries[] = {
#define END_MESSAGE_MAP()                                               \
  {0, 0, 0, 0, nullptr, nullptr}};                                      \
  static const FwMessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                          \
  }

// The pieces of an entry: the member called on the target as its own class.
#define FW_SELF static_cast<ThisClass*>(fwTarget)
#define FW_HANDLER(body) \
  +[](CCmdTarget* fwTarget, FwMsgArgs& fwArgs) -> bool { (void)fwArgs; body; return true; }

// Commands: void f().
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), nullptr, FW_HANDLER((FW_SELF->*(memberFxn))())},
// A command whose handler says whether it handled it: BOOL f(UINT id); FALSE passes the
// command on along the route.
#define ON_COMMAND_EX(id, memberFxn)                                    \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), nullptr,             \
   +[](CCmdTarget* fwTarget, FwMsgArgs& fwArgs) -> bool {               \
     return (FW_SELF->*(memberFxn))(fwArgs.nID) != FALSE;               \
   }},
// A range of commands: void f(UINT id).
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                            \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), nullptr,            \
   FW_HANDLER((FW_SELF->*(memberFxn))(fwArgs.nID))},
// Update handlers: void f(CCmdUI*), the CCmdUI naming the id. A handler that calls
// ContinueRouting leaves the command to the next target.
void FwBeginUpdate(CCmdUI* ui);
bool FwEndUpdate(CCmdUI* ui);  // handled unless the handler asked to continue routing
#define FW_UPDATE_HANDLER(memberFxn)                                     \
  +[](CCmdTarget* fwTarget, FwMsgArgs& fwArgs) -> bool {                 \
    CCmdUI* fwUi = static_cast<CCmdUI*>(fwArgs.pExtra);                  \
    FwBeginUpdate(fwUi);                                                 \
    (FW_SELF->*(memberFxn))(fwUi);                                       \
    return FwEndUpdate(fwUi);                                            \
  }
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                 \
  {WM_COMMAND, (UINT)CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), nullptr, \
   FW_UPDATE_HANDLER(memberFxn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                       \
  {WM_COMMAND, (UINT)CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), nullptr, \
   FW_UPDATE_HANDLER(memberFxn)},

// Control notifications through WM_COMMAND: void f(), or void f(UINT id) for a range.
#define ON_CONTROL(code, id, memberFxn)                            \
  {WM_COMMAND, (UINT)(WORD)(code), (UINT)(id), (UINT)(id), nullptr, \
   FW_HANDLER((FW_SELF->*(memberFxn))())},
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)             \
  {WM_COMMAND, (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast), nullptr, \
   FW_HANDLER((FW_SELF->*(memberFxn))(fwArgs.nID))},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)

// WM_NOTIFY: void f(NMHDR*, LRESULT*), or void f(UINT id, NMHDR*, LRESULT*) for a range.
#define FW_NOTIFY_ARGS \
  static_cast<FwNotify*>(fwArgs.pExtra)->pNMHDR, static_cast<FwNotify*>(fwArgs.pExtra)->pResult
#define ON_NOTIFY(code, id, memberFxn)                                   \
  {WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(id), nullptr,       \
   FW_HANDLER((FW_SELF->*(memberFxn))(FW_NOTIFY_ARGS))},
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                     \
  {WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast), nullptr,   \
   FW_HANDLER((FW_SELF->*(memberFxn))(fwArgs.nID, FW_NOTIFY_ARGS))},

// Notifications reflected to the control that sent them: void f(), void f(NMHDR*, LRESULT*).
#define ON_CONTROL_REFLECT(code, memberFxn)                                        \
  {WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(code), 0, 0, nullptr,                \
   FW_HANDLER((FW_SELF->*(memberFxn))())},
#define ON_NOTIFY_REFLECT(code, memberFxn)                                         \
  {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(WORD)(code), 0, 0, nullptr,                 \
   FW_HANDLER((FW_SELF->*(memberFxn))(FW_NOTIFY_ARGS))},

// Any window message, and a registered message whose number a UINT variable keeps:
// LRESULT f(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                     \
  {(UINT)(message), 0, 0, 0, nullptr,                                      \
   FW_HANDLER(fwArgs.result = (FW_SELF->*(memberFxn))(fwArgs.wParam, fwArgs.lParam))},
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                 \
  {0xC000, 0, 0, 0, &(nMessageVariable),                                   \
   FW_HANDLER(fwArgs.result = (FW_SELF->*(memberFxn))(fwArgs.wParam, fwArgs.lParam))},
