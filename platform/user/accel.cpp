// Accelerator tables and their translation.
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/resource/format.h"
#include "platform/resource/menu_template.h"
#include "platform/user/accel.h"
#include "platform/user/input.h"
#include "platform/user/menu_internal.h"
#include "platform/user/queue.h"
#include "platform/user/user_internal.h"
#include "platform/user/window.h"

namespace {

// The object behind an HK_ACCEL handle. Make allocates it and DestroyAcceleratorTable deletes it;
// nothing changes the entries in between.
struct AccelTable {
  std::vector<ACCEL> entries;
};

// Guards the tables: translation may run while another thread destroys one.
std::mutex& TableLock() {
  static std::mutex* lock = new std::mutex;  // lives until the process ends
  return *lock;
}

// Call with TableLock held, and keep it held while the pointer is in use, because a destroy on
// another thread deletes the table under that lock.
AccelTable* Get(HACCEL table) { return static_cast<AccelTable*>(HandleGet(table, HK_ACCEL)); }

HACCEL Make(std::vector<ACCEL> entries) {
  auto* t = new AccelTable{std::move(entries)};
  std::lock_guard<std::mutex> lk(TableLock());
  const HACCEL handle = HandleAlloc(HK_ACCEL, t);
  if (handle == 0) delete t;
  return handle;
}

// The entry of the table that a key message stands for.
bool Match(HACCEL table, const MSG& msg, ACCEL* found) {
  const bool key = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  if (!key && !character) return false;
  // The high bit of GetKeyState tells that the key is down; the low bit is the toggle state and
  // must not count.
  const auto down = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
  const BYTE mods = (down(VK_SHIFT) ? FSHIFT : 0) | (down(VK_CONTROL) ? FCONTROL : 0) |
                    (down(VK_MENU) ? FALT : 0);
  std::lock_guard<std::mutex> lk(TableLock());
  const AccelTable* t = Get(table);
  if (t == nullptr) return false;
  for (const ACCEL& e : t->entries) {
    // A virtual key needs exactly equal modifiers: with Ctrl and Shift down `mods` is 0x0C, so an
    // entry with FCONTROL alone (0x08) does not match. FNOINVERT is masked out of the comparison.
    // For a character, Shift and Ctrl are not compared; FALT must be set for WM_SYSCHAR and clear
    // for WM_CHAR. The first entry that matches wins.
    const bool hit = key ? (e.fVirt & FVIRTKEY) && e.key == msg.wParam &&
                               (e.fVirt & (FSHIFT | FCONTROL | FALT)) == mods
                         : !(e.fVirt & FVIRTKEY) && e.key == msg.wParam &&
                               ((e.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR);
    if (hit) {
      *found = e;
      return true;
    }
  }
  return false;
}

// Whether a command that stands in `menu` may run: the menu hears of it as though it were
// opened (unless the window is disabled or the mouse is captured), then the item's state
// decides. True as well when the menu does not hold the command.
bool MenuAllows(HWND window, HMENU menu, UINT command, bool* inMenu) {
  std::vector<MenuPathStep> path;
  *inMenu = MenuCommandPath(menu, command, &path);
  if (!*inMenu) return true;
  // Skipping the messages does not skip the check: the item's current state still decides below.
  if (IsWindowEnabled(window) && GetCapture() == 0) {
    SendMessageA(window, WM_INITMENU, (WPARAM)menu, 0);
    for (const MenuPathStep& step : path)
      SendMessageA(window, WM_INITMENUPOPUP, (WPARAM)step.menu, MAKELPARAM(step.position, FALSE));
  }
  // The state is read after the messages, so a window that greys or enables items in answer to
  // them affects this very key press.
  return !(GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

HACCEL LoadAcceleratorsA(HINSTANCE module, LPCSTR id) {
  const void* data = nullptr;
  DWORD bytes = 0;
  if (!ResourceBytes(module, id, RT_ACCELERATOR, &data, &bytes)) return 0;
  std::vector<AccelTemplateEntry> read;
  if (!AccelTemplateParse(data, bytes, &read)) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
  }
  std::vector<ACCEL> entries;
  // The mask keeps the five flags that ACCEL knows, and it is applied before the flags are
  // narrowed to a byte.
  for (const AccelTemplateEntry& e : read)
    entries.push_back({(BYTE)(e.flags & (FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT)), e.key,
                       e.command});
  return Make(std::move(entries));
}

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
  if (entries == nullptr || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Make(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  std::lock_guard<std::mutex> lk(TableLock());
  // Freeing the handle and deleting the table happen under one lock, so Match sees either a whole
  // table or none. A null result makes the delete do nothing and the call return FALSE.
  auto* t = static_cast<AccelTable*>(HandleFree(table, HK_ACCEL));
  delete t;
  return t != nullptr;
}

int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
  std::lock_guard<std::mutex> lk(TableLock());
  const AccelTable* t = Get(table);
  if (t == nullptr) return 0;
  if (entries == nullptr) return (int)t->entries.size();
  // A negative count copies nothing, and a count of 10 on a table of 4 copies 4.
  const int n = std::clamp(count, 0, (int)t->entries.size());
  std::copy(t->entries.begin(), t->entries.begin() + n, entries);
  return n;
}

int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg) {
  ACCEL e = {};
  if (msg == nullptr || !IsWindow(window) || !Match(table, *msg, &e)) return 0;
  bool inBar = false, inSystem = false;
  // A disabled item still uses up the key: the result 1 tells the message loop not to translate
  // and dispatch the message as well.
  if (!MenuAllows(window, GetMenu(window), e.cmd, &inBar)) return 1;
  // The menu bar goes first; the system menu is asked only about a command that the bar does not
  // hold.
  if (!inBar) {
    UserGuard lk = UserLock();
    const Window* w = WindowGet(window);
    const HMENU system = w ? w->systemMenu : 0;
    // Only the menu handle is taken under the lock. MenuAllows sends messages, and the window
    // procedure should not run with this lock held.
    lk.unlock();
    if (system && !MenuAllows(window, system, e.cmd, &inSystem)) return 1;
  }
  // The 1 marks an accelerator as the source: command 0x0064 arrives as wParam 0x00010064. A
  // command found in neither menu is sent as WM_COMMAND too.
  if (inSystem) SendMessageA(window, WM_SYSCOMMAND, e.cmd, 0);
  else SendMessageA(window, WM_COMMAND, MAKEWPARAM(e.cmd, 1), 0);
  return 1;
}
