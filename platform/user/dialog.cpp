// The dialog manager: the dialog class and its default procedure, building dialogs from
// templates in dialog units, modal loops and EndDialog.
#include <map>
#include <mutex>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/resource/dialog_template.h"
#include "platform/resource/format.h"
#include "platform/resource/resource.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog_internal.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/user_internal.h"
#include "platform/user/window.h"

namespace {

// Builds dialogs from parsed templates, answers their messages and runs modal loops. The creation
// calls narrow down to DlgCreate, which hands the procedure and a DialogState to DefDlgProcA
// through thread-local pointers while the window is being made. From then on the record for that
// window lives in one locked map, which DlgGet copies from and DlgUpdate changes in place.
// DefDlgProcA asks the dialog procedure first and DlgDefault second. EndDialog only marks the
// record as ended; DlgRunModal notices the mark, destroys the window and returns the stored
// result.
constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The largest font size a template may ask for; a larger one marks a damaged template.
constexpr int MAX_POINT_SIZE = 144;

// One record per dialog window, from WM_NCCREATE until WM_NCDESTROY erases it. Hold the lock for
// every access to the map, and do not send messages under it: their handlers call DlgGet, and the
// mutex is not recursive.
struct Dialogs {
  std::mutex lock;
  std::map<HWND, DialogState> states;
};

Dialogs& D() {
  // Allocated once and never deleted, so the map and its lock stay usable while static objects are
  // being destroyed at exit.
  static Dialogs* d = new Dialogs;
  return *d;
}

// The dialog procedure and state of a dialog being made, picked up at WM_NCCREATE.
thread_local DLGPROC t_pendingProc = nullptr;
// Points at a local of DlgCreate, so it is set just around the CreateWindowExA call. Window
// creation sends WM_NCCREATE on the calling thread, which is why thread-local storage is enough to
// pass it.
thread_local const DialogState* t_pendingState = nullptr;

// Messages whose answer a dialog procedure returns itself rather than in DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
  return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
         message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM ||
         message == WM_INITDIALOG;
}

const char* OrdinalClass(WORD ordinal) {
  switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
  }
}

// MulDiv rounds to the nearest pixel: with a base of 6 by 13, 50 horizontal units give 300 / 4 =
// 75 pixels, and 14 vertical units give 182 / 8 = 22.75, so 23.
int ToPixelsX(int units, const SIZE& base) { return MulDiv(units, base.cx, 4); }
int ToPixelsY(int units, const SIZE& base) { return MulDiv(units, base.cy, 8); }

// Moves a top-level dialog's window rectangle into the work area: past the right or bottom
// edge it moves back, and a dialog larger than the work area keeps its left and top edges on
// the work area's.
void KeepInWorkArea(RECT* r) {
  RECT area;
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) return;
  int dx = 0, dy = 0;
  if (r->right > area.right) dx = area.right - r->right;
  // Tests the edge as already shifted, so the left edge wins over the right. In a work area from 0
  // to 1024, a dialog from 100 to 1300 first gets dx = -276, which would put its left at -176; dx
  // then becomes -100 and the left lands on 0.
  if (r->left + dx < area.left) dx = area.left - r->left;
  if (r->bottom > area.bottom) dy = area.bottom - r->bottom;
  if (r->top + dy < area.top) dy = area.top - r->top;
  OffsetRect(r, dx, dy);
}

// The focus goes back where it was, else to the first tab stop.
void RestoreFocus(HWND dialog) {
  DialogState s;
  if (!DlgGet(dialog, &s)) return;
  // The remembered control may have been destroyed or moved to another parent since the focus
  // left, so it is checked again before use.
  HWND target = s.focus && IsWindow(s.focus) && IsChild(dialog, s.focus) ? s.focus : 0;
  if (target == 0) target = GetNextDlgTabItem(dialog, 0, FALSE);
  if (target) DlgSetFocus(dialog, target);
  else SetFocus(dialog);
}

LRESULT DlgDefault(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      const HDC dc = (HDC)wParam;
      // Sent to the dialog itself so that the dialog procedure can choose the background brush;
      // the button face colour is used when nobody supplies one.
      auto brush = (HBRUSH)SendMessageA(dialog, WM_CTLCOLORDLG, wParam, (LPARAM)dialog);
      if (brush == 0) brush = GetSysColorBrush(COLOR_BTNFACE);
      RECT r;
      GetClientRect(dialog, &r);
      FillRect(dc, &r, brush);
      return 1;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        // Remembers the focus control while the dialog loses activation, for RestoreFocus to use
        // when it becomes active again. GetFocus runs before DlgUpdate takes the lock.
        if (focus && IsChild(dialog, focus)) DlgUpdate(dialog, [focus](DialogState& s) { s.focus = focus; });
      } else if (!HIWORD(wParam)) {
        RestoreFocus(dialog);
      }
      return 0;
    case WM_SETFOCUS: RestoreFocus(dialog); return 0;
    case WM_CLOSE: {
      const HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // A disabled Cancel button blocks closing as well. Without any Cancel button the command is
      // still sent, with a null control handle, so the dialog procedure can end the dialog.
      if (cancel && !IsWindowEnabled(cancel)) return 0;
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, DLG_BN_CLICKED), (LPARAM)cancel);
      return 0;
    }
    case WM_SETFONT: {
      const SIZE units = DlgFontUnits((HFONT)wParam);
      // The units change with the font, so later MapDialogRect calls follow it. Controls already
      // placed are not moved, and ownFont keeps the template's font for deletion.
      DlgUpdate(dialog, [&](DialogState& s) {
        s.font = (HFONT)wParam;
        s.units = units;
      });
      return 0;
    }
    case WM_GETFONT: {
      DialogState s;
      return DlgGet(dialog, &s) ? (LRESULT)s.font : 0;
    }
    case DM_GETDEFID: {
      DialogState s;
      if (!DlgGet(dialog, &s) || s.defId == 0) return 0;
      // The high word tells a real answer from the plain 0 of a dialog without a default: id 1
      // comes back as 0x534B0001.
      return MAKELRESULT(s.defId, DC_HASDEFID);
    }
    case DM_SETDEFID: {
      DialogState s;
      if (!DlgGet(dialog, &s)) return FALSE;
      const HWND old = s.defId ? GetDlgItem(dialog, s.defId) : 0;
      const HWND now = GetDlgItem(dialog, (int)wParam);
      // The old button loses its default look first, and is skipped when it is also the new one.
      // The id is recorded even when no control has it.
      if (old && old != now) SendMessageA(old, DLG_BM_SETSTYLE, DLG_BS_PUSHBUTTON, TRUE);
      if (now) SendMessageA(now, DLG_BM_SETSTYLE, DLG_BS_DEFPUSHBUTTON, TRUE);
      DlgUpdate(dialog, [wParam](DialogState& st) { st.defId = (WORD)wParam; });
      return TRUE;
    }
    case DM_REPOSITION: {
      // A child's position is relative to its parent, so the work area, in screen coordinates,
      // does not apply.
      if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) return 0;
      RECT r;
      GetWindowRect(dialog, &r);
      const POINT was = {r.left, r.top};
      KeepInWorkArea(&r);
      if (r.left != was.x || r.top != was.y)
        SetWindowPos(dialog, 0, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_NEXTDLGCTL: {
      // With a nonzero lParam, wParam is the window to focus; otherwise it is a direction, nonzero
      // for the previous tab stop.
      HWND target = lParam ? (HWND)wParam
                           : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (target) DlgSetFocus(dialog, target);
      return 0;
    }
    case WM_NCDESTROY: {
      DialogState s;
      // Only a font made from the template is deleted; one that came through WM_SETFONT still
      // belongs to its sender.
      if (DlgGet(dialog, &s) && s.ownFont) DeleteObject(s.ownFont);
      std::lock_guard<std::mutex> guard(D().lock);
      D().states.erase(dialog);
      return DefWindowProcA(dialog, message, wParam, lParam);
    }
    default: return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

}  // namespace

// The caller must delete the font only when *own comes back true. A template without a font, or a
// font that cannot be created, gives the stock system font with *own false.
HFONT DlgTemplateFont(const DlgTemplate& t, bool* own) {
  *own = false;
  if (!(t.style & DS_SETFONT) || t.pointSize == 0) return (HFONT)GetStockObject(SYSTEM_FONT);
  LOGFONTA lf = {};
  // A negative height asks for the character height without internal leading. Points become pixels
  // at 96 per inch: 8 points give 768 / 72 = 10.67, so -11.
  lf.lfHeight = -MulDiv(t.pointSize, 96, 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  lstrcpynA(lf.lfFaceName, t.faceName.c_str(), LF_FACESIZE);
  const HFONT font = CreateFontIndirectA(&lf);
  if (font == 0) return (HFONT)GetStockObject(SYSTEM_FONT);
  *own = true;
  return font;
}

namespace {

// Turns a template's class field into a name for CreateWindowExA. Ordinal 0x80 becomes "Button";
// an unlisted ordinal becomes the "#number" form of a class atom, so 0x8002 gives "#32770". A
// field of neither kind takes the fallback.
std::string FieldName(const DlgField& f, const char* fallback) {
  if (f.kind == DlgField::NAME) return f.name;
  if (f.kind == DlgField::ORDINAL) {
    if (const char* name = OrdinalClass(f.ordinal)) return name;
    return "#" + std::to_string(f.ordinal);
  }
  return fallback;
}

}  // namespace

void DialogRegisterClass() {
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = DefDlgProcA;
  // Reserves the bytes behind the DWLP_ words, which DefDlgProcA reads and writes on each message.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.lpszClassName = DIALOG_CLASS_NAME;
  UserRegisterSystemClass(&wc);
}

// Copies the record out, so callers can send messages and call window functions without holding
// the lock. The copy goes stale as soon as something else updates the dialog.
bool DlgGet(HWND dialog, DialogState* out) {
  std::lock_guard<std::mutex> guard(D().lock);
  auto it = D().states.find(dialog);
  if (it == D().states.end()) return false;
  *out = it->second;
  return true;
}

// The change runs with the lock held, so it must not call DlgGet, DlgUpdate or anything that sends
// messages; compute values beforehand and capture them. A window without a record is silently
// ignored.
void DlgUpdateState(HWND dialog, void (*change)(DialogState&, void*), void* data) {
  std::lock_guard<std::mutex> guard(D().lock);
  auto it = D().states.find(dialog);
  if (it != D().states.end()) change(it->second, data);
}

SIZE DlgFontUnits(HFONT font) {
  const HDC dc = CreateCompatibleDC(0);
  if (dc == 0) return {0, 0};
  // The old object is selected back before DeleteDC, so the caller's font is no longer in use by a
  // device context when this returns.
  const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm = {};
  SIZE extent = {0, 0};
  GetTextMetricsA(dc, &tm);
  GetTextExtentPoint32A(dc, LETTERS, 52, &extent);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Halves the width per letter pair, rounding up: an extent of 338 gives 338 / 26 = 13, then (13
  // + 1) / 2 = 7 for an average of 6.5.
  return {(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Adopts the pending procedure and state before the procedure is looked up below, so the dialog
  // procedure already sees WM_NCCREATE. Clearing the pointer keeps a dialog window made later
  // during this creation from taking the same state.
  if (message == WM_NCCREATE && t_pendingState) {
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, (LONG_PTR)t_pendingProc);
    std::lock_guard<std::mutex> guard(D().lock);
    D().states[dialog] = *t_pendingState;
    t_pendingState = nullptr;
  }
  const auto proc = (DLGPROC)GetWindowLongPtrA(dialog, DWLP_DLGPROC);
  if (proc) {
    // Cleared before each call so that a procedure which returns nonzero without setting a result
    // answers 0, not the result of an earlier message.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR r = proc(dialog, message, wParam, lParam);
    if (r) return AnswersDirectly(message) ? r : GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
    // A zero answer is final here: it tells DlgCreate that the procedure has dealt with the focus
    // itself.
    if (message == WM_INITDIALOG) return 0;
  }
  return DlgDefault(dialog, message, wParam, lParam);
}

// Makes the window hidden, then its controls, then sends WM_INITDIALOG, and shows it last if the
// template asks for that. Returns 0 when a window cannot be made or the dialog is destroyed on the
// way.
HWND DlgCreate(HINSTANCE module, const DlgTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
  DialogState state;
  bool ownFont = false;
  state.font = DlgTemplateFont(t, &ownFont);
  state.ownFont = ownFont ? state.font : 0;
  state.units = DlgFontUnits(state.font);
  state.defId = IDOK;
  // The frame and the controls are laid out in the template font's units, even when the
  // dialog's class gives itself another font while it is created.
  const SIZE u = state.units;

  // The template gives the client area; the window is the client area with its frame.
  const DWORD exStyle = t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  // The right and bottom edges are converted from sums, so the size can differ by a pixel from the
  // converted width: with a base of 6, x = 5 and cx = 5 give edges 8 and 15, a width of 7, while 5
  // units alone give 8.
  RECT r = {ToPixelsX(t.x, u), ToPixelsY(t.y, u), ToPixelsX(t.x + t.cx, u), ToPixelsY(t.y + t.cy, u)};
  AdjustWindowRectEx(&r, t.style, FALSE, exStyle);
  const bool child = (t.style & WS_CHILD) != 0;
  // Template coordinates count from the owner's client area. A child window already uses those
  // coordinates, so its origin stays at zero; a top-level one needs them on the screen.
  if (owner && !(t.style & DS_ABSALIGN)) {
    POINT origin = {0, 0};
    if (!child) ClientToScreen(owner, &origin);
    OffsetRect(&r, origin.x, origin.y);
  }
  if (t.style & (DS_CENTER | DS_CENTERMOUSE)) {
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    POINT centre = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    if (t.style & DS_CENTERMOUSE) GetCursorPos(&centre);
    // Replaces the position worked out above but keeps the size. The work area check comes
    // afterwards, so a dialog centred on a mouse near the screen edge is still pulled back.
    OffsetRect(&r, centre.x - (r.left + r.right) / 2, centre.y - (r.top + r.bottom) / 2);
  }
  if (!child) KeepInWorkArea(&r);
  const std::string className = FieldName(t.className, DIALOG_CLASS_NAME);

  t_pendingProc = proc;
  t_pendingState = &state;
  const HWND dialog =
      CreateWindowExA(exStyle, className.c_str(), t.caption.c_str(), t.style & ~WS_VISIBLE, r.left,
                      r.top, r.right - r.left, r.bottom - r.top, owner, 0, module, (LPVOID)param);
  // Cleared even if nobody picked it up, since it points at a local variable of this call.
  t_pendingState = nullptr;
  t_pendingProc = nullptr;
  if (dialog == 0) {
    if (state.ownFont) DeleteObject(state.ownFont);
    return 0;
  }
  if (!DlgGet(dialog, &state)) {
    // A class of the template's own that does not call the dialog procedure.
    std::lock_guard<std::mutex> guard(D().lock);
    D().states[dialog] = state;
  }
  const bool setFont = (t.style & DS_SETFONT) != 0;
  if (setFont) SendMessageA(dialog, WM_SETFONT, (WPARAM)state.font, FALSE);

  // The controls, in template order: the first is the top of the Z order and the tab order.
  bool defFound = false;
  for (const DlgTemplateItem& item : t.items) {
    const std::string cls = FieldName(item.className, "Static");
    // Declared outside the branch because name may point into it until CreateWindowExA has run.
    std::string text;
    LPCSTR name = nullptr;
    if (item.text.kind == DlgField::ORDINAL) {
      // An ordinal is a resource id, not text, so it travels in the pointer value itself.
      name = MAKEINTRESOURCEA(item.text.ordinal);
    } else {
      text = item.text.name;
      name = text.c_str();
    }
    const HWND control = CreateWindowExA(
        item.exStyle | WS_EX_NOPARENTNOTIFY, cls.c_str(), name, item.style | WS_CHILD,
        ToPixelsX(item.x, u), ToPixelsY(item.y, u), ToPixelsX(item.cx, u), ToPixelsY(item.cy, u),
        dialog, (HMENU)(UINT_PTR)item.id, module, (LPVOID)item.creationData);
    if (control == 0) {
      DestroyWindow(dialog);
      return 0;
    }
    if (setFont) SendMessageA(control, WM_SETFONT, (WPARAM)state.font, FALSE);
    // Only the first default push button in template order counts. Without one, the default id
    // stays IDOK as set at the start.
    if (!defFound && CharEqualNoCase(cls, "Button") &&
        (item.style & DLG_BS_TYPEMASK) == DLG_BS_DEFPUSHBUTTON) {
      defFound = true;
      const WORD id = item.id;
      DlgUpdate(dialog, [id](DialogState& s) { s.defId = id; });
    }
  }

  // A radio group first takes the focus at the button the procedure checked.
  const HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
  // The procedure may destroy the dialog while handling this message, hence the IsWindow checks
  // after it. The focus is set only when the answer is nonzero.
  if (SendMessageA(dialog, WM_INITDIALOG, (WPARAM)first, param) && first && IsWindow(dialog))
    DlgSetFocus(dialog, DlgGroupStop(dialog, first));
  if (IsWindow(dialog) && (t.style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : 0;
}

HWND CreateDialogIndirectParamA(HINSTANCE module, const void* templateData, DWORD bytes,
                                HWND owner, DLGPROC proc, LPARAM param) {
  DlgTemplate t;
  // The point size is checked only with DS_SETFONT, since DlgTemplateFont ignores it otherwise.
  if (templateData == nullptr || !DlgTemplateParse(templateData, bytes, &t) ||
      ((t.style & DS_SETFONT) && t.pointSize > MAX_POINT_SIZE)) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
  }
  return DlgCreate(module, t, owner, proc, param);
}

HWND CreateDialogParamA(HINSTANCE module, LPCSTR templateId, HWND owner, DLGPROC proc,
                        LPARAM param) {
  const void* data = nullptr;
  DWORD bytes = 0;
  if (!ResourceBytes(module, templateId, RT_DIALOG, &data, &bytes)) return 0;
  return CreateDialogIndirectParamA(module, data, bytes, owner, proc, param);
}

void DlgGiveFocusBack(HWND owner, HWND focusBefore) {
  const HWND top = owner ? GetAncestor(owner, GA_ROOT) : 0;
  // A disabled top-level window ends this early, so callers must enable the owner first, as
  // DlgRunModal does.
  if (top == 0 || focusBefore == 0 || !IsWindow(focusBefore) ||
      GetAncestor(focusBefore, GA_ROOT) != top || !IsWindowEnabled(top))
    return;
  const HWND active = GetActiveWindow();
  if ((active == 0 || active == top) && GetFocus() != focusBefore) SetFocus(focusBefore);
}

INT_PTR DlgRunModal(HWND dialog, HWND owner, HWND focusBefore) {
  const HWND top = owner ? GetAncestor(owner, GA_ROOT) : 0;
  // An owner that is already disabled, say by an outer modal loop, is not recorded, so ending this
  // dialog does not enable it too early.
  if (top && IsWindowEnabled(top)) {
    EnableWindow(top, FALSE);
    DlgUpdate(dialog, [top](DialogState& s) { s.disabledOwner = top; });
  }
  DialogState state;
  // A procedure may call EndDialog during WM_INITDIALOG; the dialog is then not shown here and the
  // loop does not start.
  if (DlgGet(dialog, &state) && !state.ended) ShowWindow(dialog, SW_SHOWNORMAL);
  // The record is read afresh on each pass, because any dispatched message may end the dialog or
  // destroy it. A destroyed dialog has no record, which also stops the loop.
  while (DlgGet(dialog, &state) && !state.ended) {
    MSG msg;
    if (!ModalGetMessage(&msg)) break;
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  const bool known = DlgGet(dialog, &state);
  // Gives -1 when the dialog was destroyed without leaving a record. If ModalGetMessage stopped
  // the loop before EndDialog, the stored result is still its initial 0.
  const INT_PTR result = known ? state.result : -1;
  // Covers loops that stopped without EndDialog, which otherwise enables the owner and clears this
  // field. It must precede DestroyWindow so that activation can return to the owner.
  if (known && state.disabledOwner) EnableWindow(state.disabledOwner, TRUE);
  DestroyWindow(dialog);
  DlgGiveFocusBack(owner, focusBefore);
  return result;
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE module, const void* templateData, DWORD bytes,
                                HWND owner, DLGPROC proc, LPARAM param) {
  // Makes a window that is tracking the mouse give up its capture, which would otherwise keep
  // mouse input from the dialog.
  if (const HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
  // Read before creation, because WM_INITDIALOG handling can already move the focus into the
  // dialog.
  const HWND focus = GetFocus();
  const HWND dialog = CreateDialogIndirectParamA(module, templateData, bytes, owner, proc, param);
  if (dialog == 0) return -1;
  return DlgRunModal(dialog, owner, focus);
}

INT_PTR DialogBoxParamA(HINSTANCE module, LPCSTR templateId, HWND owner, DLGPROC proc,
                        LPARAM param) {
  const void* data = nullptr;
  DWORD bytes = 0;
  if (!ResourceBytes(module, templateId, RT_DIALOG, &data, &bytes)) return -1;
  return DialogBoxIndirectParamA(module, data, bytes, owner, proc, param);
}

// Stores the result and hides the dialog but does not destroy it. DlgRunModal does that for a
// modal dialog; a modeless one stays hidden until its owner code destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState s;
  if (!DlgGet(dialog, &s)) return FALSE;
  DlgUpdate(dialog, [result](DialogState& st) {
    st.result = result;
    st.ended = true;
  });
  // The owner is enabled before the dialog goes, so that activation returns to it.
  if (s.disabledOwner) {
    EnableWindow(s.disabledOwner, TRUE);
    DlgUpdate(dialog, [](DialogState& st) { st.disabledOwner = 0; });
  }
  ShowWindow(dialog, SW_HIDE);
  // Wakes a modal loop that is waiting for a message, so that it tests the ended flag again.
  PostMessageA(dialog, WM_NULL, 0, 0);
  return TRUE;
}

// Converts each edge in place with the dialog's own units: with a base of 6 by 13, a right edge of
// 50 becomes 75. A window without a record uses the system font's units.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (rect == nullptr) return FALSE;
  DialogState s;
  SIZE u;
  if (DlgGet(dialog, &s)) {
    u = s.units;
  } else {
    const LONG units = GetDialogBaseUnits();
    u = {LOWORD(units), HIWORD(units)};
  }
  rect->left = ToPixelsX(rect->left, u);
  rect->right = ToPixelsX(rect->right, u);
  rect->top = ToPixelsY(rect->top, u);
  rect->bottom = ToPixelsY(rect->bottom, u);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  // Measured on the first call and kept for the rest of the process.
  static const SIZE units = DlgFontUnits((HFONT)GetStockObject(SYSTEM_FONT));
  return MAKELONG(units.cx, units.cy);
}
