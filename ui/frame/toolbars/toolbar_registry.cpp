/*
 * Keeps the descriptions of the registered toolbars and answers lookups of bars, item kinds and
 * flyout groups. Most bar operations start from FrameToolbars, which lists the toolbars of one
 * frame, or of the active dock frame when none is given. Showing a bar goes through ShowBar to the
 * bar's dock site, either at once or delayed until a common layout. The menu functions work as a
 * chain: build the menu, track it, then run the chosen command while the menu still exists.
 */
#include "ui/frame/toolbars/toolbar_registry.h"

#include <algorithm>

#include "foundation/res_string.h"
#include "framework/doc/frame.h"
#include "framework/thread/thread.h"
#include "framework/wnd/cmd_ui.h"
#include "platform/user/menu.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/toolbars/dock_layout.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/frame/toolbars/toolbar_module.h"
#include "ui/frame/toolbars/toolbar_set.h"
#include "ui/frame/toolbars/toolbars_dlg.h"

std::vector<std::unique_ptr<CToolbarDesc>> g_toolbarDescs;

namespace {

constexpr UINT STR_BAR_MENU = 21766;  // "Toolbars...\nMore Toolbars..."
constexpr UINT STR_CUSTOMIZE = 21972;
constexpr UINT STR_NEW_BAR_NAME = 21767;  // "Toolbar %d"
// Bounds both the ids that FindFreeBarId tries and the numbers that MakeUniqueBarName tries.
constexpr int MAX_USER_BAR_ID = 999;

// Whether the frame's command route takes the command: its update handler enables it, or,
// without one, some target handles it.
bool FrameTakesCommand(CFrameWnd* frame, UINT id) {
  CEnabledCmdUI asked(id, FALSE);
  // TRUE has DoUpdate disable a command for which no handler is found.
  if (frame) asked.DoUpdate(frame, TRUE);
  return asked.m_bEnabled != FALSE;
}

}  // namespace

// Returns a copy of the pointers, so callers can show or lay out bars without walking the frame's
// own list meanwhile. The bars are not owned by the result, which is empty when there is no frame
// or no list.
std::vector<CAppToolbar*> FrameToolbars(CFrameWnd* frame) {
  std::vector<CAppToolbar*> bars;
  if (frame == nullptr) frame = GetActiveDockFrame();
  FrameBarList* list = frame ? GetFrameBarList(frame) : nullptr;
  if (list == nullptr) return bars;
  for (CControlBar* bar : list->bars)
    if (bar->IsKindOf(RUNTIME_CLASS(CAppToolbar))) bars.push_back(static_cast<CAppToolbar*>(bar));
  return bars;
}

// Turns the flags into a dock side and a first visibility: 0x401 is a visible bar on the right.
// The side bits are compared as a whole, so a combination such as 0x300 matches no case and goes
// to the top.
void RegisterToolbar(const char* name, int barId, const int* ids, int count, UINT flags,
                     const POINT* place, UINT value) {
  auto desc = std::make_unique<CToolbarDesc>();
  switch (flags & 0xF00) {
    case 0x100: desc->dockBarId = DOCKBAR_BOTTOM; break;
    case 0x200: desc->dockBarId = DOCKBAR_LEFT; break;
    case 0x400: desc->dockBarId = DOCKBAR_RIGHT; break;
    case 0x800: desc->dockBarId = DOCKBAR_FLOATING; break;
    default: desc->dockBarId = DOCKBAR_TOP; break;
  }
  desc->name = name;
  desc->barId = barId;
  desc->flags = flags | TBD_BUILTIN;
  desc->visible = int(flags & 1);
  desc->value = value;
  const bool floating = desc->dockBarId == DOCKBAR_FLOATING;
  desc->sideKind = floating ? 2 : 1;
  desc->ids.assign(ids, ids + count);
  // The meaning of place depends on the side: for a floating bar it is the size, for a docked one
  // the top left corner of an empty rectangle.
  if (floating) {
    desc->dockedRect = {0, 0, 0, 0};
    desc->floatSize = place ? SIZE{place->x, place->y} : SIZE{100, 100};
    desc->floatPoint = {100, 100};
  } else {
    desc->floatSize = {100, 100};
    desc->dockedRect = place ? RECT{place->x, place->y, place->x, place->y}
                             : RECT{0, NO_POSITION, 0, 0};
  }
  g_toolbarDescs.push_back(std::move(desc));
}

// If an id was registered twice, the first description is found. The pointer stays valid while
// more are registered, as the vector holds each description by unique_ptr, until the module's end
// clears them.
CToolbarDesc* FindToolbarDesc(int barId) {
  for (auto& desc : g_toolbarDescs)
    if (desc->barId == barId) return desc.get();
  return nullptr;
}

const BarItemDesc* FindItemDesc(UINT commandId) {
  for (int i = 0; i < g_barItemDescCount; ++i)
    if (g_barItemDescs[i].commandId == commandId) return &g_barItemDescs[i];
  for (const BarItemKinds& kinds : g_addedBarItemKinds)
    for (int i = 0; i < kinds.count; ++i)
      if (kinds.items[i].commandId == commandId) return &kinds.items[i];
  return nullptr;
}

CBarItem* CreateItemFromDesc(const BarItemDesc* desc) {
  CBarItem* item = desc->creator ? desc->creator() : nullptr;
  if (item) item->InitFromDesc(desc);
  return item;
}

// The value is 0 on failure too, so only the return value tells a missing group from one that
// holds 0.
bool FindFlyoutGroupValue1(UINT key, UINT& value) {
  value = 0;
  for (int i = 0; i < g_flyoutGroupCount; ++i)
    if (g_flyoutGroups[i].key == key) return value = g_flyoutGroups[i].value1, true;
  return false;
}

bool FindFlyoutGroupValue2(UINT key, UINT& value) {
  value = 0;
  for (int i = 0; i < g_flyoutGroupCount; ++i)
    if (g_flyoutGroups[i].key == key) return value = g_flyoutGroups[i].value2, true;
  return false;
}

CAppToolbar* FindBarById(int id, CFrameWnd* frame) {
  for (CAppToolbar* bar : FrameToolbars(frame))
    if (bar->barId == id) return bar;
  return nullptr;
}

CAppToolbar* FindBarByName(const char* name, CFrameWnd* frame) {
  for (CAppToolbar* bar : FrameToolbars(frame))
    if (bar->GetBarTitle() == name) return bar;
  return nullptr;
}

// Gives the lowest id not used in the frame, filling gaps: with 1, 2 and 4 taken it is 3. The
// result 0 means that all are taken.
int FindFreeBarId(CFrameWnd* frame) {
  const std::vector<CAppToolbar*> bars = FrameToolbars(frame);
  for (int id = 1; id <= MAX_USER_BAR_ID; ++id)
    if (std::none_of(bars.begin(), bars.end(), [id](CAppToolbar* b) { return b->barId == id; }))
      return id;
  return 0;
}

// Overwrites name with numbered names until one is free in the frame. If none is, the last one
// tried stays in name.
void MakeUniqueBarName(CFrameWnd* frame, CString& name) {
  const CString format = ResLoadString(STR_NEW_BAR_NAME);
  for (int n = 1; n <= MAX_USER_BAR_ID; ++n) {
    name.Format(format.GetString(), n);
    if (FindBarByName(name, frame) == nullptr) return;
  }
}

// A delayed call leaves the layout to the caller; ShowBarsByIdLists uses this to lay out once for
// many bars.
void ShowBar(CAppToolbar* bar, BOOL show, BOOL delay) {
  if (bar->dockSite == nullptr) return;
  bar->dockSite->ShowControlBar(bar, show, delay);
  if (show && !delay) ReDockRows(bar->dockSite);
}

// The result tells whether the bar was found, not whether it is visible.
bool ShowBarById(int id, BOOL show, CFrameWnd* frame) {
  CAppToolbar* bar = FindBarById(id, frame);
  if (bar == nullptr) return false;
  ShowBar(bar, show, FALSE);
  return true;
}

bool IsBarVisibleById(int id, CFrameWnd* frame) {
  CAppToolbar* bar = FindBarById(id, frame);
  return bar && bar->IsWindowVisible();
}

bool ResetButtons(CAppToolbar* bar) {
  if (!(bar->barFlags & TBD_BUILTIN) || (bar->barFlags & TBD_FIXED)) return false;
  // The built-in layout's buttons of the bar, else the registered ones.
  CToolbarDesc builtIn;
  // desc may point to the local builtIn, so it must not be kept beyond this function.
  CToolbarDesc* desc = ToolbarFindDefaultDesc(bar->barId, LAYOUT_VERSION_CURRENT, &builtIn)
                           ? &builtIn : FindToolbarDesc(bar->barId);
  if (desc == nullptr) return false;
  // Saved and put back so that the reset leaves the bar in its present context.
  const int context = bar->currentContext;
  ToolbarApplyDesc(bar, desc);
  bar->currentContext = context;
  CRect window;
  bar->GetWindowRect(window);
  // A bar with an empty window rectangle has no area to lay out; only the frame's layout is redone
  // for it.
  if (!window.IsRectEmpty()) {
    bar->ApplyButtonSize();
    bar->LayoutInClient();
    bar->UpdateItems(static_cast<CFrameWnd*>(bar->GetOwner()), TRUE);
    bar->Invalidate(FALSE);
  }
  if (CFrameWnd* frame = bar->GetParentFrame()) frame->RecalcLayout();
  return true;
}

// Deletes only bars that are not built in; after true the pointer is dead. The bar leaves the
// frame's list first, so lookups no longer find it. Destroying the frame of a floating bar
// destroys the bar's window as its child, and the object is deleted separately.
bool DeleteBar(CAppToolbar* bar) {
  if (bar->barFlags & TBD_BUILTIN) return false;
  RemoveFromFrameList(bar);
  CWnd* floating = bar->IsFloating() ? bar->GetParentFrame() : nullptr;
  if (floating) floating->DestroyWindow();
  else if (bar->m_hWnd) bar->DestroyWindow();
  delete bar;
  return true;
}

// Each list ends with 0 and may be null. The hide list is walked last, and one layout at the end
// serves all the bars.
void ShowBarsByIdLists(const int* show, const int* hide, CFrameWnd* frame) {
  for (const int* id = show; id && *id; ++id)
    if (CAppToolbar* bar = FindBarById(*id, frame)) ShowBar(bar, TRUE, TRUE);
  for (const int* id = hide; id && *id; ++id)
    if (CAppToolbar* bar = FindBarById(*id, frame)) ShowBar(bar, FALSE, TRUE);
  if (frame == nullptr) frame = GetActiveDockFrame();
  if (frame == nullptr) return;
  frame->RecalcLayout();
  ReDockRows(frame);
}

void SetFloatingCaptions(CFrameWnd* frame, bool on) {
  g_floatingCaptions = on ? 1 : 0;
  for (CAppToolbar* bar : FrameToolbars(frame)) {
    if (!bar->IsFloating()) continue;
    CFrameWnd* floating = bar->GetParentFrame();
    if (floating == nullptr) continue;
    // SWP_FRAMECHANGED makes Windows recompute the window's frame; without it the changed caption
    // style would not take effect at once.
    if (on) floating->ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED);
    else floating->ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    floating->RecalcLayout();
  }
}

void SetToolbarMargin(CFrameWnd* frame, int margin) {
  g_toolbarMargin = margin;
  for (CAppToolbar* bar : FrameToolbars(frame)) bar->marginX = bar->marginY = margin;
  if (frame) frame->RecalcLayout();
}

// Updates and repaints the visible bars before returning. Automatic updating is switched off
// meanwhile and then put back to its former value. Only a mask of 0 lets a bar switch its context,
// and it is laid out again only if it did.
void UpdateBarsNow(UINT mask, CFrameWnd* frame) {
  if (frame == nullptr) frame = static_cast<CFrameWnd*>(AfxGetMainWnd());
  const int autoUpdate = g_autoUpdateCmdUI;
  g_updateGroupMask = mask;
  g_autoUpdateCmdUI = 0;
  FrameBarList* list = frame ? GetFrameBarList(frame) : nullptr;
  CFrameWnd* owner = list && list->owner ? list->owner : frame;
  std::vector<CAppToolbar*> bars = FrameToolbars(frame);
  if (g_paneBar && frame && g_paneBar->dockSite == frame) bars.insert(bars.begin(), g_paneBar);
  for (CAppToolbar* bar : bars) {
    if (!bar->IsWindowVisible()) continue;
    if (mask == 0 && (bar->barFlags & BAR_CONTEXT_SETS) && bar->SwitchContext()) bar->RelayoutBar();
    bar->UpdateItems(owner, TRUE);
    bar->UpdateWindow();
  }
  g_autoUpdateCmdUI = autoUpdate;
}

// The text holds two captions split by a newline. For "Toolbars...\nMore Toolbars..." the newline
// is at 11, so the first 11 characters head the menu and the rest from 12 is the entry for further
// bars. Text without a newline gives a menu of bars only. The caller destroys the menu.
HMENU BuildBarMenu(CAppToolbar* bar, const CString& text) {
  const int newline = text.Find('\n');
  const HMENU menu = CreatePopupMenu();
  if (newline > 0) {
    AppendMenuA(menu, MF_STRING, BAR_MENU_TOOLBARS, text.Left(newline));
    AppendMenuA(menu,
                MF_STRING | (FrameTakesCommand(bar->dockSite, BAR_MENU_CUSTOMIZE) ? 0 : MF_GRAYED),
                BAR_MENU_CUSTOMIZE, ResLoadString(STR_CUSTOMIZE));
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  }
  int listed = 0;
  bool more = false;
  for (CAppToolbar* each : FrameToolbars(bar->dockSite)) {
    const bool visible = each->IsWindowVisible() != FALSE;
    if ((each->barFlags & BAR_MENU_WHEN_VISIBLE) && !visible) continue;
    // Tested before adding, so exactly BAR_MENU_MAX_BARS bars fill the list without a further
    // entry; one more eligible bar brings it.
    if (listed == BAR_MENU_MAX_BARS) {
      more = true;
      break;
    }
    // RunBarMenuCommand takes the 3 off again: bar 5 is listed as command 8.
    AppendMenuA(menu, MF_STRING | (visible ? MF_CHECKED : 0), UINT(each->barId + 3),
                each->GetBarTitle());
    ++listed;
  }
  if (newline >= 0 && more) AppendMenuA(menu, MF_STRING, BAR_MENU_MORE, text.Mid(newline + 1));
  return menu;
}

void RunBarMenuCommand(CAppToolbar* bar, HMENU menu, UINT command) {
  if (command == 0) return;
  if (command == BAR_MENU_TOOLBARS || command == BAR_MENU_MORE) {
    RunToolbarsDialog(bar->dockSite);
    return;
  }
  if (command == BAR_MENU_CUSTOMIZE) {
    // Posted rather than sent, so the command runs from the message loop after the menu has been
    // dealt with.
    if (bar->dockSite) bar->dockSite->PostMessage(WM_COMMAND, MAKEWPARAM(BAR_MENU_CUSTOMIZE, 1), 0);
    return;
  }
  // The check mark holds the bar's visibility at the time the menu was built, and the command
  // turns it round. An id that is not in the menu gives -1 and is ignored.
  const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
  if (state == UINT(-1)) return;
  ShowBarById(int(command) - 3, (state & MF_CHECKED) ? FALSE : TRUE, bar->dockSite);
}

void ShowBarMenu(CAppToolbar* bar, int x, int y) {
  const HMENU menu = BuildBarMenu(bar, ResLoadString(STR_BAR_MENU));
  // TPM_RETURNCMD makes the call return the chosen id, or 0 when nothing was chosen.
  const UINT command = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0,
                                           bar->m_hWnd, nullptr));
  RunBarMenuCommand(bar, menu, command);
  DestroyMenu(menu);
}
