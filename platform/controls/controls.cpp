// Registers the standard control classes for every module.
#include <mutex>

#include "platform/controls/control_util.h"
#include "platform/controls/controls.h"
#include "platform/user/cursor.h"

LRESULT ButtonWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarWndProc(HWND, UINT, WPARAM, LPARAM);

namespace {

struct ClassInfo {
  LPCSTR name;
  WNDPROC proc;
  UINT style;
  LPCSTR cursor;
};

// Both list box classes share ListBoxWndProc and differ in style: WC_COMBOLBOXA has CS_SAVEBITS in
// place of CS_PARENTDC.
const ClassInfo CLASSES[] = {
    {WC_BUTTONA, ButtonWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, IDC_ARROW},
    {WC_STATICA, StaticWndProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
    {WC_EDITA, EditWndProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM},
    {WC_LISTBOXA, ListBoxWndProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
    {WC_COMBOLBOXA, ListBoxWndProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW},
    {WC_COMBOBOXA, ComboBoxWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, IDC_ARROW},
    {WC_SCROLLBARA, ScrollBarWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, IDC_ARROW},
};

}  // namespace

BOOL ControlsRegisterClasses() {
  static BOOL registered = FALSE;
  static std::once_flag once;
  // Threads that arrive together wait here until the loop is done, so each reads the final result;
  // later calls return it without registering again.
  std::call_once(once, [] {
    registered = TRUE;
    for (const ClassInfo& c : CLASSES) {
      WNDCLASSA wc = {};
      wc.style = c.style;
      wc.lpfnWndProc = c.proc;
      // Room for the state pointer that ControlStateFor stores at offset 0 on WM_NCCREATE; without
      // it the pointer has no place in the window.
      wc.cbWndExtra = CONTROL_WORDS;
      wc.hCursor = LoadCursorA(0, c.cursor);
      wc.lpszClassName = c.name;
      // One failure makes the result FALSE for good, but the loop goes on to the remaining
      // classes.
      if (UserRegisterSystemClass(&wc) == 0) registered = FALSE;
    }
  });
  return registered;
}
