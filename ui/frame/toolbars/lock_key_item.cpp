#include "ui/frame/toolbars/lock_key_item.h"

#include <new>

#include "foundation/res_string.h"
#include "foundation/sys_util.h"
#include "platform/user/input.h"

namespace {

constexpr UINT STR_CAPS_LOCK = 21960;
constexpr UINT STR_NUM_LOCK = 21961;
constexpr UINT STR_SCROLL_LOCK = 21962;

}  // namespace

CLockKeyItem::CLockKeyItem(UINT key, UINT textId) : virtualKey(key) {
  SetTextString(ResLoadString(textId));
}

void CLockKeyItem::Draw(CDC* dc) { DrawPane(dc, false, keyOn == 1); }

void CLockKeyItem::Refresh() {
  const int on = GetKeyState((int)virtualKey) & 0x01;
  if (on == keyOn) return;
  keyOn = on;
  if (IsVisible()) Invalidate(FALSE);
}

int CLockKeyItem::OnButtonDown(UINT, int, int) {
  ToggleLockKey(virtualKey);
  return 1;
}

CBarItem* CreateCapsLockItem() { return new (std::nothrow) CLockKeyItem(VK_CAPITAL, STR_CAPS_LOCK); }
CBarItem* CreateNumLockItem() { return new (std::nothrow) CLockKeyItem(VK_NUMLOCK, STR_NUM_LOCK); }
CBarItem* CreateScrollLockItem() {
  return new (std::nothrow) CLockKeyItem(VK_SCROLL, STR_SCROLL_LOCK);
}

void ToggleLockKey(UINT key) {
  if (key == 0) return;
  if (OsHasNewShell() && key == VK_NUMLOCK) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[key] = (keys[key] & 0x01) ? 0 : (BYTE)(keys[key] | 0x01);
    SetKeyboardState(keys);
    return;
  }
  const BYTE scan = (BYTE)MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
  keybd_event((BYTE)key, scan, KEYEVENTF_EXTENDEDKEY, 0);
  keybd_event((BYTE)key, scan, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}
