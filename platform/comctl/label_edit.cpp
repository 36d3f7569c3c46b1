/*
 * Turns an ordinary edit control into an in-place label editor by putting EditProc in front of its
 * procedure. LabelEditCreate makes the window hidden; LabelEditShow hooks, shows and focuses it;
 * EditProc then reports Return, Esc and loss of focus to the parent control. The parent answers by
 * calling LabelEditTake, which reads the text and destroys the window.
 */
#include "platform/comctl/label_edit.h"

#include <algorithm>
#include <unordered_map>

#include "platform/backend/keys.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"

namespace {

constexpr UINT_PTR EDIT_ID = 1;  // the editor's child id

// Each editor's procedure before ours (the edit class's, or the parent's that attached to it),
// kept by the thread its windows belong to.
std::unordered_map<HWND, WNDPROC>& Bases() {
  static thread_local std::unordered_map<HWND, WNDPROC> bases;
  return bases;
}

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto at = Bases().find(edit);
  if (at == Bases().end()) return DefWindowProcA(edit, message, wParam, lParam);
  const WNDPROC base = at->second;
  const HWND control = GetParent(edit);
  switch (message) {
    case WM_GETDLGCODE:
      return EditCodeTakingKeys(CallWindowProcA(base, edit, message, wParam, lParam),
                                reinterpret_cast<const MSG*>(lParam), IsEnterOrEscape);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        SendMessageA(control, LABEL_EDIT_END, wParam == VK_ESCAPE, LPARAM(edit));
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters of the two keys arrive after their key presses and are kept from the edit
      // control as well.
      if (wParam == '\r' || wParam == 27) return 0;
      break;
    case WM_KILLFOCUS: {
      // The base procedure goes first, since the control may destroy this window while it handles
      // LABEL_EDIT_END.
      const LRESULT result = CallWindowProcA(base, edit, message, wParam, lParam);
      SendMessageA(control, LABEL_EDIT_END, 0, LPARAM(edit));
      return result;
    }
    case WM_NCDESTROY:
      // Erased so that a later window with the same handle value can't find this procedure; `base`
      // is a local copy and still good for the last call.
      Bases().erase(edit);
      SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
      return CallWindowProcA(base, edit, message, wParam, lParam);
    default: break;
  }
  return CallWindowProcA(base, edit, message, wParam, lParam);
}

}  // namespace

HWND LabelEditCreate(HWND control, const std::string& text, const RECT& at, HFONT font) {
  const HWND edit = CreateWindowExA(0, WC_EDITA, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL,
                                    at.left, at.top, at.right - at.left, at.bottom - at.top,
                                    control, HMENU(EDIT_ID), 0, nullptr);
  if (edit) SendMessageA(edit, WM_SETFONT, WPARAM(font), 0);
  return edit;
}

void LabelEditShow(HWND edit) {
  // Read only now, so that a procedure the parent attached since creation is kept and called.
  Bases()[edit] = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
  SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc));
  ShowWindow(edit, SW_SHOW);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
}

std::string LabelEditTake(HWND edit) {
  std::string text(size_t(std::max(0, GetWindowTextLengthA(edit))), '\0');
  GetWindowTextA(edit, text.data(), int(text.size()) + 1);
  // Losing the focus here can send LABEL_EDIT_END, so the caller must forget the editor before it
  // calls.
  DestroyWindow(edit);
  return text;
}
