// The brush library as a list on a tool settings page: item-list control 109 of the page over
// the panel's library, made on first use and deleted with the panel. Its cells are 40 pixels,
// three columns and three rows of the pop-up at a time, one for each entry (at least one).
// GUI thread only.
#pragma once
#include "platform/base/types.h"

class CBrushLibrary;
struct ToolState;

inline constexpr int BRUSH_LIBRARY_LIST = 109;

// What the list's cells are drawn from: the library, the caller's value and the tool state.
struct BrushLibraryListCtx {
  CBrushLibrary* library;
  int value;
  ToolState* state;
};

// The tool settings panel's library; null until a list needs it.
extern CBrushLibrary* g_panelLibrary;

// Makes control 109 of `window` the list of the library's entries, the record (`ctx`, or the
// default one when null) given the library, `value` and `state`. 0, nothing shown, when the
// library cannot be made or the window has no control 109.
int ShowBrushLibraryList(HWND window, int value, ToolState* state, BrushLibraryListCtx* ctx);
void SetBrushLibraryValue(int value, BrushLibraryListCtx* ctx);
// The library file opened again and the list's entry count taken from it.
void ReloadBrushLibraryList(HWND window, BrushLibraryListCtx* ctx);
// Deletes the panel's library (with the panel).
void BrushLibraryListFree();
