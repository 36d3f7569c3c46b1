/*
 * Keeps a memory block per window, its pointer stored in the window's own data slot, and adds two
 * small dialog and record helpers. WndDataAlloc returns the data already locked; later users pair
 * WndDataLock with WndDataUnlock until WndDataFree clears the slot.
 */
#include "foundation/ui/window_data.h"

#include <cstring>

#include "platform/controls/controls.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

namespace {

MemBlock* BlockOf(HWND window) {
  return reinterpret_cast<MemBlock*>(GetWindowLongPtrA(window, WND_DATA_INDEX));
}

}  // namespace

void* WndDataAlloc(HWND window, size_t size) {
  MemBlock* block = MemBlockAlloc(size);
  if (block == nullptr) return nullptr;
  void* data = MemBlockLock(block);
  if (data == nullptr) {
    MemBlockFree(block);
    return nullptr;
  }
  // Stored only once the lock succeeded, so a failed call leaves the slot unchanged.
  SetWindowLongPtrA(window, WND_DATA_INDEX, reinterpret_cast<LONG_PTR>(block));
  return data;
}

void* WndDataLock(HWND window) {
  MemBlock* block = BlockOf(window);
  return block ? MemBlockLock(block) : nullptr;
}

void WndDataUnlock(HWND window) {
  MemBlock* block = BlockOf(window);
  if (block && MemBlockIsLocked(block)) MemBlockUnlock(block);
}

void WndDataFree(HWND window) {
  if (MemBlock* block = BlockOf(window)) MemBlockFree(block);
  SetWindowLongPtrA(window, WND_DATA_INDEX, 0);
}

int ComboSelectionFinal(HWND dialog, WPARAM wParam, LPARAM) {
  switch (HIWORD(wParam)) {
    case CBN_SELCHANGE:
      // Browsing an open list is not final and answers 0; the choice counts when the list closes.
      return SendDlgItemMessageA(dialog, LOWORD(wParam), CB_GETDROPPEDSTATE, 0, 0) == 0 ? 1 : 0;
    case CBN_CLOSEUP: return 1;
    default: return 0;
  }
}

int TagItemDeleteGdiObject(void* item, uint32_t, int32_t length, void*) {
  if (length == 4 && item != nullptr) {
    uint32_t handle;
    std::memcpy(&handle, item, sizeof handle);
    DeleteObject(handle);
    // The zero written back keeps a second pass from deleting the same handle again.
    handle = 0;
    std::memcpy(item, &handle, sizeof handle);
  }
  return 1;
}
