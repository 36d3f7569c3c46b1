// Toolbar descriptions: what a toolbar is apart from its window (identity, title, flags,
// button size, placement and its button sets), the form the registry keeps the built-in bars
// in and toolbars are built from. A description owns its sets and their items.
#pragma once
#include <vector>

#include "framework/core/archive.h"
#include "framework/core/fw_string.h"
#include "ui/frame/toolbars/app_toolbar.h"

// Description flags (the bar flags of the toolbar it builds).
inline constexpr UINT TBD_FIXED = 0x2;
inline constexpr UINT TBD_BUILTIN = 0x10;
inline constexpr UINT TBD_MULTISET = 0x1000;
// Dock bar ids of the four sides and of floating bars.
inline constexpr UINT DOCKBAR_TOP = 0xE81B;
inline constexpr UINT DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT DOCKBAR_BOTTOM = 0xE81E;
inline constexpr UINT DOCKBAR_FLOATING = 0xE81F;
inline constexpr LONG NO_POSITION = LONG(0x80000000);  // a docked rectangle's top: none given

// A change the program made to a built-in toolbar's buttons after layouts of its kind were
// first saved: the command added to (or dropped from) the registered sets that hold (or lack)
// it, and the layout revision that made the change.
struct BarEntryChange {
  UINT commandId;
  int revision;
  bool dropped;
};

class CToolbarDesc {
 public:
  CToolbarDesc() = default;
  ~CToolbarDesc() { ClearSets(); }
  CToolbarDesc(const CToolbarDesc&) = delete;
  CToolbarDesc& operator=(const CToolbarDesc&) = delete;

  // The defaults; the sets are deleted, the id list dropped.
  void Reset();
  // Deletes both twins of every item of every set, the sets and the map.
  void ClearSets();
  // The whole description in the current form, stored or loaded by the archive's direction;
  // loading raises the archive's exceptions on damage.
  void Serialize(CArchive& ar);

  int barId = 0;
  CString name;
  UINT flags = 0;
  int visible = 1;
  int buttonWidth = 24;
  int buttonHeight = 22;
  int floatWidthLimit = 0;
  int prevSide = SIDE_FLOATING;
  UINT dockBarId = DOCKBAR_TOP;
  RECT dockedRect = {0, 0, 0, 0};
  POINT floatPoint = {0, 0};
  std::vector<int> ids;  // -1 begins the next button set
  CButtonMap* sets = nullptr;
  // Kept from the registration: 2 floating, 1 docked; and the table's extra value.
  int sideKind = 1;
  UINT value = 0;
  SIZE floatSize = {100, 100};
  // Of a registered toolbar: the changes of its buttons by revision, oldest first.
  std::vector<BarEntryChange> entryChanges;
};

// The side code of a dock bar id (floating for any other id), and back.
int SideOfDockBar(UINT dockBarId);
UINT DockBarOfSide(int side);

// A button of `commandId` from its item description: the horizontal twin, and the vertical
// twin of the description's alternate id when it names one; null when there is none.
CBarItem* BarItemPairMake(UINT commandId);
void BarItemPairDelete(CBarItem* item);
// The first item of `set` that stands for the same button, else -1.
int ButtonSetIndexOf(const CBarItemArray& set, const CBarItem* item);

// Makes the toolbar of `desc` in `frame`; false when it is no longer registered or its window
// cannot be made.
bool ToolbarCreateFromDesc(CFrameWnd* frame, CToolbarDesc* desc);
// The toolbar's sets replaced by the description's (moved) or built from its id list.
bool ToolbarApplyDesc(CAppToolbar* bar, CToolbarDesc* desc);
bool ToolbarFillFromIds(CAppToolbar* bar, const int* ids, int count);
