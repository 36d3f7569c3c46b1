// Windows: classes registered per module, creation and destruction with their message order,
// the window tree and its Z order, window words and named properties, window texts, and the
// default window procedure. Every window belongs to the thread that made it; its messages are
// handled there. Handles stay valid until the window is destroyed.
#pragma once
#include "platform/gdi/gdi_types.h"
#include "platform/user/messages.h"

// Window styles
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_NOACTIVATE 0x08000000L

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

#define CW_USEDEFAULT ((int)0x80000000)

// Window words at negative indices (GetWindowLong); indices 0, 4, 8, ... are the class's
// extra words, each a pointer-sized slot for every 4 extra bytes the class asks for.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_HINSTANCE GWL_HINSTANCE
#define GWLP_HWNDPARENT GWL_HWNDPARENT
#define GWLP_ID GWL_ID
#define GWLP_USERDATA GWL_USERDATA

// Class words
#define GCL_MENUNAME (-8)
#define GCL_HBRBACKGROUND (-10)
#define GCL_HCURSOR (-12)
#define GCL_HICON (-14)
#define GCL_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)
#define GCL_HICONSM (-34)

// GetWindow relations
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// A class background of a system colour is the colour's index + 1 (COLOR_BTNFACE + 1).
struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
typedef WNDCLASSA* LPWNDCLASSA;

struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};

// Classes are found by (module, name), the name without regard to ASCII case; the system's
// own classes (and CS_GLOBALCLASS ones) serve every module. A class name may be an atom
// (MAKEINTATOM). 0 when the module already has the name (ERROR_CLASS_ALREADY_EXISTS).
ATOM RegisterClassA(const WNDCLASSA* wc);
ATOM RegisterClassExA(const WNDCLASSEXA* wc);
// FALSE while windows of the class exist (ERROR_CLASS_HAS_WINDOWS) or when there is no such
// class (ERROR_CLASS_DOES_NOT_EXIST).
BOOL UnregisterClassA(LPCSTR className, HINSTANCE module);
BOOL GetClassInfoA(HINSTANCE module, LPCSTR className, LPWNDCLASSA wc);
BOOL GetClassInfoExA(HINSTANCE module, LPCSTR className, WNDCLASSEXA* wc);
int GetClassNameA(HWND window, LPSTR buffer, int size);
DWORD GetClassLongA(HWND window, int index);
ULONG_PTR GetClassLongPtrA(HWND window, int index);
ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value);

// The system's classes are registered for this module (a module handle no module has).
#define USER_SYSTEM_MODULE ((HINSTANCE)0)
#define ERROR_CLASS_ALREADY_EXISTS 1410
#define ERROR_CLASS_DOES_NOT_EXIST 1411
#define ERROR_CLASS_HAS_WINDOWS 1412
#define ERROR_INVALID_WINDOW_HANDLE 1400
#define ERROR_CANNOT_FIND_WND_CLASS 1407
#define ERROR_WINDOW_OF_OTHER_THREAD 1408

// A system class: what RegisterClassA takes, registered for every module.
ATOM UserRegisterSystemClass(const WNDCLASSA* wc);

// Makes a window: WM_GETMINMAXINFO (top-level windows with a sizing frame or caption),
// WM_NCCREATE (FALSE fails), WM_NCCALCSIZE, WM_CREATE (-1 fails and destroys the window),
// WM_SIZE, WM_MOVE, WM_PARENTNOTIFY to the parent of a child (unless WS_EX_NOPARENTNOTIFY), and
// with WS_VISIBLE the messages of showing it. A child's `menu` is its control id; a top-level
// window's is its menu bar (0: its class's menu, when the class names one). CW_USEDEFAULT
// places a top-level window at a cascading default. The parent of a top-level window is its
// owner.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Destroys the windows it owns, hides it, takes activation, focus and capture from it, then
// sends WM_DESTROY to it and its children (parent first) and WM_NCDESTROY (children first).
// Only the owning thread may destroy a window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
// Returns the previous value; 0 with ERROR_INVALID_INDEX for an index outside the words.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
#define ERROR_INVALID_INDEX 1413

// Calls `proc` as the window procedure: the old procedure of a subclassed window.
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Named properties of a window, names without regard to ASCII case (or atoms).
BOOL SetPropA(HWND window, LPCSTR name, HANDLE data);
HANDLE GetPropA(HWND window, LPCSTR name);
HANDLE RemovePropA(HWND window, LPCSTR name);

// The window tree. Siblings are kept in Z order, the topmost first.
HWND GetParent(HWND window);  // the parent of a child, the owner of a pop-up
HWND SetParent(HWND child, HWND parent);
HWND GetWindow(HWND window, UINT relation);
HWND GetTopWindow(HWND parent);  // null parent: the topmost top-level window
HWND GetDesktopWindow();
BOOL IsChild(HWND parent, HWND window);
#define GA_PARENT 1
#define GA_ROOT 2       // the top-level window a window lies in (itself when top-level)
#define GA_ROOTOWNER 3  // that window's first owner without an owner
HWND GetAncestor(HWND window, UINT relation);
typedef BOOL (*WNDENUMPROC)(HWND window, LPARAM lParam);
// Every descendant, depth first in Z order; stops when `proc` returns FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);
// The deepest visible and enabled window at a screen point (the window under the pointer).
HWND WindowFromPoint(POINT point);
// The child of `parent` (its client coordinates) at a point, or `parent` when no child is
// there; null outside `parent`.
#define CWP_ALL 0x0000
#define CWP_SKIPINVISIBLE 0x0001
#define CWP_SKIPDISABLED 0x0002
#define CWP_SKIPTRANSPARENT 0x0004
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);

// Window texts (WM_SETTEXT and WM_GETTEXT through the window procedure); the text of a window
// of another thread is read from the layer without sending.
BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND window);

// Windows of the layer's own frames: the non-client area the layer draws and hit-tests
// itself, from the styles.
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
