// The roll-up manager: every roll-up window of one frame and the pages in them, made from the
// application's panel definitions, reached by panel id. Each window lies in the list of its
// side (1 left, else right); look-ups search the left list first, windows in list order and
// pages in window order. Docked windows stand in a stack of captions along their side of the
// owner's free client area; the manager builds the menu of groups and keeps the whole
// arrangement in a layout file. The manager owns its windows.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/core/archive.h"
#include "framework/wnd/menu.h"
#include "platform/user/dialog.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/rollups/rollup_group_panel.h"

// The application's description of one page.
struct RollupPanelDef {
  int32_t windowId;  // -1: a window of its own; else a shared window, made by its first page
  int32_t titleId;   // the window's title string, 0 for none
  int32_t docked;
  int32_t windowFlag;
  int32_t resizable;
  int32_t pageFlag;
  int32_t side;  // 1 left, 2 right
  int32_t windowWord;
  int32_t panelId;
  int32_t templateId;
  int32_t openCommand;  // the WM_COMMAND that opens the page through the command target
  int32_t helpId;
  DLGPROC proc;
};

// A panel id and the dialog procedure its page runs.
struct RollupPanelProc {
  int panelId;
  DLGPROC proc;
};

// One group of the last built group menu.
class CRollupMenuEntry : public CFwObject {
  DECLARE_DYNAMIC(CRollupMenuEntry)
 public:
  CString title;
  UINT menuId = 0;
  UINT panelId = 0;
  UINT openCommand = 0;
};

using CRollupPanelArray = std::vector<CRollupGroupPanel*>;
using CRollupGroupArray = std::vector<CRollupMenuEntry*>;

// The layout stream and its file, the group title format and the menu's text without groups.
inline constexpr char ROLLUP_LAYOUT_STREAM[] = "Roll-ups";
inline constexpr char ROLLUP_LAYOUT_FILE[] = "rollups";
inline constexpr uint32_t ROLLUP_LAYOUT_KEY = 1246886421;
inline constexpr int ROLLUP_LAYOUT_VERSION = 7;
inline constexpr UINT ROLLUP_STR_GROUP_TITLE = 21913;
inline constexpr UINT ROLLUP_STR_NO_GROUPS = 21995;
inline constexpr int ROLLUP_GROUP_TITLES = 200;

class CRollupManager : public CRollupHost {
 public:
  CRollupManager() : CRollupManager(0) {}
  // `owner` is the parent of every window and the command target.
  explicit CRollupManager(HWND owner);
  virtual ~CRollupManager();

  void SetOwner(HWND owner);
  void SetCommandTarget(HWND target);
  // Owner (when given) and target (the owner without one), then Restore.
  void Attach(HWND owner, HWND target);

  // Makes the windows and pages of the definitions, in order; false for none or at the first
  // that cannot be made (those made stay).
  bool AddPanels(const RollupPanelDef* defs, int count, UINT firstGroupId, UINT lastGroupId);
  bool CreateFromDef(const RollupPanelDef& def);
  void SetPanelProcedures(const RollupPanelProc* pairs, int count);
  // The layout file; false when it cannot be written.
  bool SaveLayout();
  // The layout file read with the pairs' procedures given to its pages; false, nothing
  // changed, when it is missing, of another version, damaged or cut.
  bool LoadLayout(const RollupPanelProc* pairs, int count);
  // The manager's record: start-up mode, group ids and both lists. Loading replaces the lists
  // only when everything was read; a damaged record raises and changes nothing.
  void Serialize(CArchive& ar);

  CTreeRollupPanel* FindRollUp(int panelId);
  CTreeRollupPanel* FindPage(CRollupPanelArray& list, int panelId, CRollupGroupPanel** window);
  CTreeRollupPanel* FindPageByHandle(HWND handle);
  CRollupGroupPanel* FindWindowById(int windowId);
  CRollupGroupPanel* FindWindowByTitle(const char* title);
  // Null for an empty list.
  CRollupGroupPanel* LastWindow(int side);
  // From the end of the side's list, the first docked window that is not rolled up.
  CRollupGroupPanel* LastOpenDocked(int side);
  // The window or page whose system window is `window`.
  CRollupPanel* RollUpFindByWindow(HWND window);
  // Whether `window` is one of the manager's windows.
  bool HasWindow(const CRollupGroupPanel* window) const;
  // The window or page of the manager with the drag id; null when none has it.
  CRollupGroupPanel* FindWindowByDragId(uint64_t id);
  CTreeRollupPanel* FindPageByDragId(uint64_t id);

  // Shows the page by its panel id (made when it is not open); null when no page has the id
  // or its window cannot be made.
  CTreeRollupPanel* OpenRollUp(int panelId, int unroll, LPARAM param, int atPoint, int x, int y,
                               int show);
  CTreeRollupPanel* ShowPage(CRollupGroupPanel* window, CTreeRollupPanel* page, int unroll,
                             LPARAM param, int show);
  int IsPageOpen(int panelId);
  HWND GetPageHandle(int panelId);
  BOOL PostToPage(int panelId, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL Broadcast(bool post, CRollupPanelArray& list, UINT message, WPARAM wParam, LPARAM lParam);
  bool SetPageSize(int panelId, int width, int height);
  bool GetPageRect(int panelId, RECT* rect);
  void SetPageStayOpen(int panelId, int value);

  // Lays the docked windows of `window`'s side out as a stack of captions from the dock
  // area's top, the unrolled one hanging below.
  void Restack(CRollupGroupPanel* window);
  // The owner's free client area (owner client coordinates) changed: docked windows follow
  // it, floating ones move with it and stay on the screen.
  void OwnerLayoutChanged(const RECT& rect);
  void TakeDockAreaFromClient();
  void SetDockArea(const RECT& rect);
  // Moves the window into the screen, its size kept, to the top of the z-order.
  void ClampToScreen(CRollupGroupPanel* window, int show);
  void AddWindow(CRollupGroupPanel* window, int position);
  int RemoveWindow(CRollupGroupPanel* window);
  void DockAll(int markOnly);
  void CloseAll(int rollFirst);
  void ShowAll(int show) override;
  // Brings the windows marked shown back as they were.
  void Restore();

  // The groups (windows of two pages or more) as items of the menu's group range, sorted by
  // title; true when there was one.
  bool BuildGroupMenu(CMenu* menu);
  bool BuildGroupMenuFromHandle(HMENU menu);
  UINT CommandForGroupId(UINT menuId);
  // The first of "Group 1" .. "Group 200" no window has as title; empty when all are taken.
  CString MakeGroupTitle();

  int GetPanelState(int panelId) override { return IsPageOpen(panelId); }
  HWND GetPanelWindow(int panelId) override { return GetPageHandle(panelId); }
  BOOL PostToPanel(int panelId, UINT message, WPARAM wParam, LPARAM lParam) override {
    return PostToPage(panelId, message, wParam, lParam);
  }
  int SizePanel(int panelId, int, int, int width, int height) override {
    return SetPageSize(panelId, width, height);
  }
  int GetPanelRect(int panelId, RECT* rect) override { return GetPageRect(panelId, rect); }
  UINT CommandForKey(UINT) override { return 0; }
  HWND GetOwner() override { return m_owner; }
  void SetPanelFlag(int panelId, int value) override { SetPageStayOpen(panelId, value); }

  CRollupPanelArray m_left;
  CRollupPanelArray m_right;
  CRollupGroupArray m_groups;
  RECT m_dockArea = {};  // screen coordinates
  UINT m_firstGroupId = 0;
  UINT m_lastGroupId = 0;
  int m_startupMode = 2;
  const uint32_t m_serial;  // names the manager in drags: unique in the process
  HWND m_owner;
  HWND m_commandTarget;
  const RollupPanelProc* m_procs = nullptr;
  int m_procCount = 0;

 protected:
  CRollupPanelArray& ListOf(int side) { return side == 1 ? m_left : m_right; }
  void ClearGroups();
  // The owner's client area its bars leave free, owner client coordinates.
  RECT OwnerFreeArea();
  // Moves a floating window by (dx, dy), kept on the screen.
  void MoveFloating(CRollupGroupPanel* window, int dx, int dy);
};

// The program's manager, null when the host is another kind or there is none.
CRollupManager* RollupManagerOf(CRollupHost* host);
