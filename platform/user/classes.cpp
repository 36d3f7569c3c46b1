// Window classes: registration per module, look-up by (module, name) with the global classes
// behind the module's own, and the class words.
#include <algorithm>
#include <cstring>

#include "platform/base/atoms.h"
#include "platform/base/codepage.h"
#include "platform/base/lasterror.h"
#include "platform/user/cursor.h"
#include "platform/user/user_internal.h"

namespace {

// The text of a class name given as text or as an atom; false for an unknown atom.
bool ClassNameText(LPCSTR name, std::string* out) {
  if (name == nullptr) return false;
  // An atom travels in the pointer's own value, so it has to be told from text before anything
  // reads through the pointer.
  if (IS_INTRESOURCE(name)) {
    char text[256];
    if (GlobalGetAtomNameA((ATOM)(ULONG_PTR)name, text, sizeof text) == 0) return false;
    *out = text;
    return true;
  }
  *out = name;
  // Empty text counts as no name: Register refuses it and the look-ups miss.
  return !out->empty();
}

// Shared by the three registering functions. The duplicate check and the insertion happen under
// one hold of the user lock, so two threads cannot both register the same name. Returns the class
// atom, or 0 with the last error set.
ATOM Register(const WNDCLASSEXA& wc, bool system) {
  std::string name;
  // The extra sizes are bounded before ExtraWords gets one: 40000 passes, 40001 and -1 are
  // refused.
  if (!ClassNameText(wc.lpszClassName, &name) || wc.cbWndExtra < 0 || wc.cbClsExtra < 0 ||
      wc.cbWndExtra > 40000 || wc.cbClsExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  // A system class is global whatever its style says; the style itself is stored unchanged.
  const bool global = system || (wc.style & CS_GLOBALCLASS);
  for (const auto& c : u.classes) {
    if (!CharEqualNoCase(c->name, name)) continue;
    // Global classes collide with each other across modules, while a module's class collides only
    // with one of the same module. A module can therefore register its own "Button" beside a
    // global "Button", and FindClassLocked then gives that module its own.
    if ((global && c->global) || (!global && !c->global && c->module == wc.hInstance)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto c = std::make_unique<WndClass>();
  // Each registered class adds its atom once; UnregisterClassA gives it back with
  // GlobalDeleteAtom.
  c->atom = GlobalAddAtomA(name.c_str());
  c->name = name;
  c->module = wc.hInstance;
  c->global = global;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->clsExtra = wc.cbClsExtra;
  c->wndExtra = wc.cbWndExtra;
  c->icon = wc.hIcon;
  c->iconSm = wc.hIconSm;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  // A textual menu name is copied, since the caller's buffer need not outlive the call. A resource
  // id or null is kept as the bare pointer value. A null menuName is what makes GetClassInfoExA
  // look at menuText.
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
    c->menuText = wc.lpszMenuName;
    c->menuName = nullptr;
  } else {
    c->menuName = wc.lpszMenuName;
  }
  c->extra = ExtraWords(wc.cbClsExtra);
  // Read before the move below, which leaves `c` null.
  const ATOM atom = c->atom;
  u.classes.push_back(std::move(c));
  return atom;
}

// Widens the short form so that Register handles a single layout. hIconSm has no source here and
// stays 0. The pointer is read unchecked, so callers test it for null first.
WNDCLASSEXA Extend(const WNDCLASSA* wc) {
  WNDCLASSEXA ex = {};
  ex.cbSize = sizeof ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return ex;
}

}  // namespace

// Call it with the user lock held, as GetClassInfoExA does. The scan goes on past a global match
// because the module's own class wins wherever it stands in the list. The result stays owned by
// the list: it survives growth, since the elements are held by pointer, but not UnregisterClassA.
WndClass* FindClassLocked(HINSTANCE module, LPCSTR name) {
  std::string text;
  if (!ClassNameText(name, &text)) return nullptr;
  WndClass* global = nullptr;
  for (const auto& c : UserStateGet().classes) {
    if (!CharEqualNoCase(c->name, text)) continue;
    if (!c->global && c->module == module) return c.get();
    if (c->global && global == nullptr) global = c.get();
  }
  return global;
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (wc == nullptr) return 0;
  return Register(Extend(wc), false);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  // The size must match exactly, so a structure whose cbSize was left unset is refused before its
  // other fields are read.
  if (wc == nullptr || wc->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(*wc, false);
}

ATOM UserRegisterSystemClass(const WNDCLASSA* wc) {
  if (wc == nullptr) return 0;
  return Register(Extend(wc), true);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE module) {
  std::string name;
  if (!ClassNameText(className, &name)) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  UserGuard lk = UserLock();
  auto& classes = UserStateGet().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    WndClass* c = it->get();
    // The module must be the one that registered the class, for global classes too; there is no
    // fallback to the globals as in FindClassLocked.
    if (!CharEqualNoCase(c->name, name) || c->module != module) continue;
    // Windows refer to their class by plain pointer (`w->cls`), so erasing it while any remain
    // would leave them dangling.
    if (c->windows > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    // The atom is released first because erasing destroys the class that `c` points to.
    GlobalDeleteAtom(c->atom);
    classes.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL GetClassInfoExA(HINSTANCE module, LPCSTR className, WNDCLASSEXA* wc) {
  UserGuard lk = UserLock();
  WndClass* c = FindClassLocked(module, className);
  if (c == nullptr || wc == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  wc->cbSize = sizeof *wc;
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  wc->cbClsExtra = c->clsExtra;
  wc->cbWndExtra = c->wndExtra;
  wc->hInstance = c->module;
  wc->hIcon = c->icon;
  wc->hIconSm = c->iconSm;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  // A textual name is returned as a pointer into the class's own string, so it is good only while
  // the class stays registered.
  wc->lpszMenuName = c->menuName ? c->menuName : (c->menuText.empty() ? nullptr : c->menuText.c_str());
  // The caller's own pointer is handed back, so a look-up by atom yields that atom and not the
  // text.
  wc->lpszClassName = className;
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE module, LPCSTR className, LPWNDCLASSA wc) {
  WNDCLASSEXA ex;
  if (wc == nullptr || !GetClassInfoExA(module, className, &ex)) return FALSE;
  wc->style = ex.style;
  wc->lpfnWndProc = ex.lpfnWndProc;
  wc->cbClsExtra = ex.cbClsExtra;
  wc->cbWndExtra = ex.cbWndExtra;
  wc->hInstance = ex.hInstance;
  wc->hIcon = ex.hIcon;
  wc->hCursor = ex.hCursor;
  wc->hbrBackground = ex.hbrBackground;
  wc->lpszMenuName = ex.lpszMenuName;
  wc->lpszClassName = ex.lpszClassName;
  return TRUE;
}

int GetClassNameA(HWND window, LPSTR buffer, int size) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->cls == nullptr || buffer == nullptr || size <= 0) return 0;
  // One byte is kept for the terminator, and the result does not count it: "Button" with size 5
  // gives n = min(6, 4) = 4, so the buffer holds "Butt" and a null.
  const int n = std::min<int>((int)w->cls->name.size(), size - 1);
  std::memcpy(buffer, w->cls->name.data(), (size_t)n);
  buffer[n] = 0;
  return n;
}

ULONG_PTR GetClassLongPtrA(HWND window, int index) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->cls == nullptr) return 0;
  WndClass* c = w->cls;
  switch (index) {
    case GCL_MENUNAME: return (ULONG_PTR)c->menuName;
    case GCL_HBRBACKGROUND: return c->background;
    case GCL_HCURSOR: return c->cursor;
    case GCL_HICON: return c->icon;
    case GCL_HICONSM: return c->iconSm;
    case GCL_HMODULE: return c->module;
    case GCL_CBWNDEXTRA: return (ULONG_PTR)c->wndExtra;
    case GCL_CBCLSEXTRA: return (ULONG_PTR)c->clsExtra;
    case GCL_WNDPROC: return (ULONG_PTR)c->proc;
    case GCL_STYLE: return c->style;
    case GCW_ATOM: return c->atom;
    default: break;
  }
  // Other indices address the class's extra words. A word may itself hold 0, so a refused index is
  // marked by the last error and not by the result.
  if (LONG_PTR* word = ExtraWord(c->extra, index)) return (ULONG_PTR)*word;
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

// Keeps the low 32 bits only; in a 64-bit process a pointer such as GCL_WNDPROC needs the Ptr
// form.
DWORD GetClassLongA(HWND window, int index) { return (DWORD)GetClassLongPtrA(window, index); }

// The class is shared, so a change here reaches every window that uses it. The sizes, module, menu
// name and atom have no case of their own and go to the default branch.
ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->cls == nullptr) return 0;
  WndClass* c = w->cls;
  ULONG_PTR old = 0;
  switch (index) {
    // The comma sequences the two assignments, so `old` takes the previous value before it is
    // overwritten.
    case GCL_HBRBACKGROUND: old = c->background, c->background = (HBRUSH)value; break;
    case GCL_HCURSOR: old = c->cursor, c->cursor = (HCURSOR)value; break;
    case GCL_HICON: old = c->icon, c->icon = (HICON)value; break;
    case GCL_HICONSM: old = c->iconSm, c->iconSm = (HICON)value; break;
    case GCL_WNDPROC: old = (ULONG_PTR)c->proc, c->proc = (WNDPROC)value; break;
    case GCL_STYLE: old = c->style, c->style = (UINT)value; break;
    default:
      if (LONG_PTR* word = ExtraWord(c->extra, index)) {
        old = (ULONG_PTR)*word;
        *word = value;
      } else {
        SetLastError(ERROR_INVALID_INDEX);
      }
      break;
  }
  return old;
}
