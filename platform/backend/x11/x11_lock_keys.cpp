// The lock keys as the server has them: the indicators named for them, read in one request.
// Caps Lock and Num Lock are turned as locked modifiers through XKB without a keystroke,
// Scroll Lock by its key. Keys are
// synthesised through XTest, so the server sends them where the keyboard's keys go.
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "platform/backend/keys.h"
#include "platform/backend/x11/x11_backend_state.h"

namespace {

// The modifier bits of the key that types `sym`, from the core modifier map (Num Lock's is
// whichever modifier the server put it on).
unsigned ModifierOf(Display* display, KeySym sym) {
  const KeyCode code = XKeysymToKeycode(display, sym);
  XModifierKeymap* map = code != 0 ? XGetModifierMapping(display) : nullptr;
  if (map == nullptr) return 0;
  unsigned mask = 0;
  for (int m = 0; m < 8; ++m)
    for (int k = 0; k < map->max_keypermod; ++k)
      if (map->modifiermap[m * map->max_keypermod + k] == code) mask |= 1u << m;
  XFreeModifiermap(map);
  return mask;
}

}  // namespace

void X11Backend::FindLockIndicators() {
  static constexpr const char* NAMES[3] = {"Caps Lock", "Num Lock", "Scroll Lock"};
  for (int i = 0; i < 3; ++i) {
    int index = -1;
    const bool found =
        XkbGetNamedIndicator(display_, A(NAMES[i]), &index, nullptr, nullptr, nullptr) &&
        index >= 0 && index < 32;
    lockIndicators_[i] = found ? 1u << index : 0;
  }
  lockIndicatorsFound_ = true;
}

UINT X11Backend::LockKeysLocked() {
  if (!lockIndicatorsFound_) FindLockIndicators();
  unsigned lit = 0;
  if (XkbGetIndicatorState(display_, XkbUseCoreKbd, &lit) != Success) return 0;
  static constexpr UINT LOCKS[3] = {LOCK_CAPS, LOCK_NUM, LOCK_SCROLL};
  UINT locks = 0;
  for (int i = 0; i < 3; ++i)
    if (lit & lockIndicators_[i]) locks |= LOCKS[i];
  return locks;
}

UINT X11Backend::LockKeys() {
  std::lock_guard<std::mutex> guard(lock_);
  return LockKeysLocked();
}

void X11Backend::SetLockKeys(UINT locks) {
  std::lock_guard<std::mutex> guard(lock_);
  const UINT now = LockKeysLocked();
  const unsigned num = ModifierOf(display_, XK_Num_Lock);
  if ((now ^ locks) & LOCK_CAPS)
    XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, (locks & LOCK_CAPS) ? LockMask : 0);
  if (((now ^ locks) & LOCK_NUM) && num != 0)
    XkbLockModifiers(display_, XkbUseCoreKbd, num, (locks & LOCK_NUM) ? num : 0);
  if ((now ^ locks) & LOCK_SCROLL) {
    FakeKey(VK_SCROLL, true);
    FakeKey(VK_SCROLL, false);
  }
  XSync(display_, False);  // turned when the call returns
}

void X11Backend::SynthesizeKey(UINT vk, bool down) {
  std::lock_guard<std::mutex> guard(lock_);
  FakeKey(vk, down);
  XSync(display_, False);
}

void X11Backend::FakeKey(UINT vk, bool down) {
  const KeySym sym = X11VkToKeysym(vk);
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
  if (fakeKeys_ && code != 0) XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
}
