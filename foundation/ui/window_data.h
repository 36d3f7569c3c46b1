// Helpers beside the string loader and the reporter: the data block a window of the system's
// own classes keeps at window-long index 8, the test whether a combo box's selection is final,
// and the record-list callback that deletes drawing objects. GUI thread only.
#pragma once
#include <cstdint>

#include "foundation/memory/mem_block.h"
#include "platform/base/types.h"

// The window-long index of the data block; such classes reserve at least 12 extra bytes.
inline constexpr int WND_DATA_INDEX = 8;

// Allocates a movable block of `size` bytes, locks it and keeps its handle at index 8; the
// locked data, or null (and nothing kept) when the block cannot be had or locked.
void* WndDataAlloc(HWND window, size_t size);
// The window's block locked, or null when it has none.
void* WndDataLock(HWND window);
// Unlocks the window's block when it has one and it is locked.
void WndDataUnlock(HWND window);
// Frees the window's block when there is one and sets index 8 to 0 in every case.
void WndDataFree(HWND window);

// For the WM_COMMAND parameters of a combo-box notification: 1 for CBN_SELCHANGE while the
// combo box (the dialog's item of the low word's id) does not show its list, and for
// CBN_CLOSEUP; otherwise 0. A 1 means the selection is final.
int ComboSelectionFinal(HWND dialog, WPARAM wParam, LPARAM lParam);

// A TagListEnum callback: an item of 4 bytes holds a drawing-object handle, which is deleted
// and set to 0. Returns 1 for every item, so that all are visited.
int TagItemDeleteGdiObject(void* item, uint32_t tag, int32_t length, void* userData);
