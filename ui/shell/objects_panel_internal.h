// What the objects panel's files share: the panel's state, its list and controls, and the
// actions of its cells, rows and buttons on the active document.
#pragma once
#include "platform/base/types.h"
#include "ui/shell/objects_panel.h"

class CToolBase;
class CWnd;
struct ItemListNotify;
struct MemBlock;
using UiKit = MemBlock;

// Notifications of the panels that only this one answers.
inline constexpr UINT OBJECTS_MSG_1229 = 1229;      // everything off
inline constexpr UINT OBJECTS_MSG_FLOATING = 1236;  // the floating object changed
inline constexpr UINT OBJECTS_MSG_EDITED = 1249;    // the document was edited
inline constexpr UINT OBJECTS_MSG_1250 = 1250;      // refill

struct ObjectsPanelState {
  HWND page = 0;
  HWND list = 0;
  UiKit* kit = nullptr;
  int viewKind = 1;
  int listObjectMode = 0;  // object mode flag 1 when the list was made
  int toolDisabled = 0;    // everything off for the current tool
  CWnd* attached[8] = {};
};
extern ObjectsPanelState g_objectsPanel;

HWND ObjectsList();
void ObjectsCreateList(int viewKind);
void ObjectsFill();
void ObjectsFillMergeModes();
void ObjectsUpdateControls();
void ObjectsShowSelection();
void ObjectsEnable(bool on);
// Cells 110 and 131 of every row set from the nodes.
void ObjectsUpdateCells();

// 1 when the notification was the list's and handled.
bool ObjectsOnListNotify(ItemListNotify* notify);
void ObjectsSetAllEditable(int value);
// Every editable object that is not selected made not editable, recorded.
void ObjectsLockUnselected();
void ObjectsApplyMergeMode(UINT nameId);
void ObjectsApplyOpacity(int opacity);
bool ObjectsToolDragging(CToolBase* tool);
void ObjectsRebuildThumbnails();
