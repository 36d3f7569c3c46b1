// The image stamp tool's image lists: the list file chosen by the user (`BrowseImageFile`), the
// tool's use of the list put back to its defaults, lists made from the active document or from
// its selected objects (saved as list files in the configuration folder's presets and taken by
// the tool), the list file opened as a document, and menu 10228 that offers them. A list that
// cannot be read leaves the tool with the list it had. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct ToolState;

inline constexpr UINT MENU_IMAGE_LIST = 10228;
inline constexpr UINT CMD_LIST_LOAD = 34034, CMD_LIST_RESET = 34035, CMD_LIST_FROM_IMAGE = 34037,
                      CMD_LIST_FROM_OBJECTS = 34038, CMD_LIST_OPEN = 34039;
// The open dialog's title, and the question of a list from one object.
inline constexpr UINT STR_LIST_TITLE = 4326, STR_LIST_TURNED = 7818;

// The list file at `path` becomes the tool's list, with the grid its file keeps or, when it
// keeps none that fits the image, the grid asked in dialog 12123; the first cell used is 1, the
// last the count. False, the old path and list kept, when it does not read.
bool ImageListLoad(HWND owner, ToolState* state, LPCSTR path);
// The open dialog in the configuration folder's presets, then ImageListLoad of the file chosen;
// false when cancelled or the file does not read.
bool BrowseImageFile(HWND owner, ToolState* state);
// Transparency 0, the normal merge mode, the cells in random order, no spread or fade, one
// stamp at a time 25 % apart, every cell of the list used.
void ImageListReset(ToolState* state);
// Dialog 12123 over the grid the document keeps, then the document saved as a list file in
// the grid and taken by the tool. False when cancelled or failed (the document keeps its name
// and format).
bool ImageListFromDocument(HWND owner, ToolState* state);
// A list of the selected groups, or of turned copies of the only one, made into a new
// document, saved and taken as ImageListFromDocument does.
bool ImageListFromObjects(HWND owner, ToolState* state);
// The list file opened as a document.
bool ImageListOpenFile(const ToolState* state);

// What the active document allows: a list from its image (a document, not of the ink mode,
// without frames), a list from its objects (an object selected, not of the ink mode).
bool ImageListFromDocumentAllowed();
bool ImageListFromObjectsAllowed();
// Menu 10228 with what the document and the tool's list do not allow greyed; its popup in
// `*popup`, the menu the caller destroys returned (null when missing).
HMENU ImageListMenu(const ToolState* state, HMENU* popup);
// One of the menu's commands run; false for another id.
bool ImageListCommand(HWND owner, UINT id, ToolState* state);
