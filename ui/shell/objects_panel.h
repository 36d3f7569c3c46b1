// The objects panel (roll-up page 12005): the active document's objects in an item list,
// topmost first, with a group-link column, a thumbnail column that carries the selection (view
// kinds 1 to 3), a visibility and an editability column; cell clicks select, show, hide and
// lock objects through the object commands, a dragged row moves its group, a row's text
// renames its object; below the list the merge mode and opacity of the selection and buttons
// that send the frame its object commands. One panel at a time. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct DocRecord;
struct ObjectNode;

// Controls of the page.
inline constexpr int OBJECTS_LIST = 140;
inline constexpr int OBJECTS_MERGE = 117;
inline constexpr int OBJECTS_OPACITY = 118;
// The list's columns.
inline constexpr UINT OBJECTS_COL_LINK = 139;
inline constexpr UINT OBJECTS_COL_PICTURE = 110;
inline constexpr UINT OBJECTS_COL_VISIBLE = 127;
inline constexpr UINT OBJECTS_COL_EDITABLE = 131;
// The most characters of an object's name (the node keeps them with a terminator).
inline constexpr int OBJECTS_NAME_MOST = 39;

INT_PTR ObjectsRollupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The node of a list row: row 0 is the floating object when there is one, then the objects from
// the topmost down to the base. Null outside the rows.
ObjectNode* ObjectsNodeAtRow(const DocRecord* record, int row);
// The object index of a row, counted from the base (0).
int ObjectsIndexOfRow(const DocRecord* record, int row);
// False while the current tool is 34515 or the mask pick tool 34509.
bool ObjectsUsable();
// The view kind (0 to 3) and its row height.
int ObjectsViewKind();
int ObjectsRowHeight(int viewKind);
