/*
 * Fills a modal dialog from the product descriptor and lets controls that change height push the
 * rest of the layout up or down. AboutBoxRun passes the descriptor as the creation parameter;
 * AboutInit wraps it in a heap state kept in DWLP_USER, which the handlers read back and
 * WM_DESTROY frees. The callback and the credits window run only after the dialog has closed,
 * chosen by its result code. A second dialog edits the two registration texts in buffers its
 * caller lends.
 */
#include "foundation/ui/about_box.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/install.h"
#include "foundation/sys_util.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/credits.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/ui/window_helpers.h"
#include "platform/controls/controls.h"
#include "platform/base/msgbox_codes.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/resource/resource.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

constexpr int ID_ICON = 100, ID_PICTURE = 101, ID_NAME = 102, ID_VERSION = 103, ID_LINES = 104,
              ID_SCROLL_TEXT = 105, ID_REG_TEXTS = 106, ID_NOTICE = 107, ID_FREE_TEXT = 108,
              ID_FREE_SPACE = 109, ID_MORE = 110, ID_REGISTRATION = 111;
constexpr int REG_TEXT_BYTES = 1024;

// Lives from WM_INITDIALOG to WM_DESTROY. The descriptor is borrowed, so it must stay valid for
// the whole modal run.
struct AboutState {
  const ProductInfo* info;
  HICON icon;
};

// Null until AboutInit has stored the state and again once WM_DESTROY has cleared it; messages can
// arrive in both spans.
AboutState* StateOf(HWND dialog) { return reinterpret_cast<AboutState*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// Id 0 means no text and skips the lookup; longer strings are cut to 1023 bytes.
std::string StringOf(const ProductInfo* info, UINT id) {
  char text[1024] = "";
  if (id) LoadStringA(info->stringModule, id, text, sizeof text);
  return text;
}

void NotifyOwner(HWND dialog, LPARAM context) {
  const AboutState* s = StateOf(dialog);
  // Sent, not posted: the owner has dealt with the context before the dialog goes on.
  if (s && s->info->owner) SendMessageA(s->info->owner, UI_MSG_HELP_CONTEXT, WPARAM(dialog), context);
}

RECT ItemRect(HWND dialog, int id) {
  RECT r = {};
  DlgGetItemRect(dialog, id, &r);
  return r;
}

// Moves every control whose top lies at or below `top` by `dy` pixels; a control that reaches
// across `top` (the one whose text changed, a frame round it) grows by `dy`, and so does the
// dialog.
void DlgShiftControlsBelow(HWND dialog, int top, int dy) {
  if (dy == 0) return;
  // The walk follows the sibling order, which SWP_NOZORDER leaves unchanged while the controls are
  // moved.
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const RECT r = ItemRect(dialog, GetDlgCtrlID(c));
    // With `top` 40 and `dy` 32, a control starting at 50 moves to 82, while one from 20 to 40
    // grows from 20 to 52 pixels high. A negative `dy` pulls up and shrinks in the same way.
    if (r.top >= top)
      SetWindowPos(c, 0, r.left, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else if (r.bottom >= top)
      SetWindowPos(c, 0, 0, 0, r.right - r.left, r.bottom - r.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT w;
  // Only the size is taken from these screen coordinates; SWP_NOMOVE keeps the dialog where it is.
  GetWindowRect(dialog, &w);
  SetWindowPos(dialog, 0, 0, 0, w.right - w.left, w.bottom - w.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The height the control needs for `text` at its width in its font.
int TextHeight(HWND control, const std::string& text) {
  RECT r;
  GetClientRect(control, &r);
  HDC dc = GetDC(control);
  // A fresh context holds the system font, so the control's own must be selected or the lines
  // would break elsewhere than on screen.
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(control, WM_GETFONT, 0, 0)));
  // DT_CALCRECT draws nothing; it wraps at the given width and moves the rectangle's bottom to fit
  // the text.
  DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return r.bottom - r.top;
}

// Sets the control's text and its height to that of the text; the controls below follow.
void FitText(HWND dialog, int id, const std::string& text) {
  const HWND control = GetDlgItem(dialog, id);
  if (!control) return;
  SetWindowTextA(control, text.c_str());
  const RECT r = ItemRect(dialog, id);
  // The control's own bottom is the dividing line, so the control itself takes up the difference:
  // 20 pixels high with a text of 52 gives a shift of 32.
  DlgShiftControlsBelow(dialog, r.bottom, TextHeight(control, text) - (r.bottom - r.top));
}

// Runs at start and again after an edit, so the box shows the stored texts in their formatted
// form.
void ShowRegTexts(HWND dialog) {
  char texts[REG_TEXT_BYTES];
  InstFormatRegTextsA(texts, sizeof texts);
  SetDlgItemTextA(dialog, ID_REG_TEXTS, texts);
}

bool AboutInit(HWND dialog, const ProductInfo* info) {
  auto* s = new AboutState{info, 0};
  // Stored before anything else, since NotifyOwner finds the owner through it.
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(s));
  NotifyOwner(dialog, ABOUT_TEMPLATE);

  // The caption is the template's title used as a format.
  char format[256] = "", caption[512];
  GetWindowTextA(dialog, format, sizeof format);
  std::snprintf(caption, sizeof caption, format, StringOf(info, info->captionArgId).c_str());
  SetWindowTextA(dialog, caption);

  s->icon = info->iconId ? LoadIconA(info->iconModule, MAKEINTRESOURCEA(info->iconId)) : 0;
  SendDlgItemMessageA(dialog, ID_ICON, STM_SETICON, WPARAM(s->icon), 0);
  SetDlgItemTextA(dialog, ID_NAME, StringOf(info, info->nameId).c_str());
  std::string version = StringOf(info, info->versionId);
  if (version.empty()) version = StringOf(info, info->versionFallbackId);
  SetDlgItemTextA(dialog, ID_VERSION, version.c_str());

  std::string lines;
  // The break goes before each line but the first, so no trailing one adds to the measured height.
  // With `firstLineId` 40 and `lineCount` 3, strings 40, 41 and 42 are joined by two breaks.
  for (UINT i = 0; i < info->lineCount; ++i) {
    if (i) lines += '\n';
    lines += StringOf(info, info->firstLineId + i);
  }
  FitText(dialog, ID_LINES, lines);

  // No scrolling text is shown without a text to scroll.
  if (info->textResourceId == 0) DlgItemShow(dialog, ID_SCROLL_TEXT, false);
  ShowRegTexts(dialog);

  // The notice stands centred in a box 10 pixels wider than its text.
  const std::string notice = StringOf(info, info->noticeId);
  if (notice.empty()) {
    DlgItemShow(dialog, ID_NOTICE, false);
  } else if (const HWND box = GetDlgItem(dialog, ID_NOTICE)) {
    SetWindowTextA(box, notice.c_str());
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(box, WM_GETFONT, 0, 0)));
    SIZE extent = {};
    GetTextExtentPoint32A(dc, notice.c_str(), int(notice.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    // Read only now, because fitting the lines above may have moved this control.
    const RECT r = ItemRect(dialog, ID_NOTICE);
    const int width = int(extent.cx) + 10;
    // Keeps the centre of the old box: from 50 to 250 with a text 120 wide, the width is 130 and
    // the left edge (300 - 130) / 2 = 85.
    SetWindowPos(box, 0, (r.left + r.right - width) / 2, r.top, width, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  if (info->freeText && info->freeText[0]) {
    FitText(dialog, ID_FREE_TEXT, info->freeText);
  } else {
    // Without a text the control's height is taken out of the layout. With its bottom at 140 and a
    // height of 30, everything from 140 down moves up by 30, the hidden control shrinks to nothing
    // and the dialog loses 30.
    const RECT r = ItemRect(dialog, ID_FREE_TEXT);
    DlgItemShow(dialog, ID_FREE_TEXT, false);
    DlgShiftControlsBelow(dialog, r.bottom, -(r.bottom - r.top));
  }

  // The free space of the disk, in kilobytes, with its drive.
  char spaceFormat[256] = "", space[320];
  GetDlgItemTextA(dialog, ID_FREE_SPACE, spaceFormat, sizeof spaceFormat);
  char letter = 0;
  const uint64_t freeBytes = DiskFreeSpace(info->diskPath ? info->diskPath : "", &letter);
  // The control's template text is the format, so it must take a 64-bit count first and the drive
  // letter second. The division rounds down: 2047 bytes count as 1.
  std::snprintf(space, sizeof space, spaceFormat, static_cast<unsigned long long>(freeBytes / 1024), letter);
  SetDlgItemTextA(dialog, ID_FREE_SPACE, space);

  if (info->secondaryDialog == nullptr) DlgItemShow(dialog, ID_MORE, false);
  return true;
}

void EditRegTexts(HWND dialog) {
  char a[REG_TEXT_BYTES] = "", b[REG_TEXT_BYTES] = "";
  // One byte less than the zeroed buffers, so a text filling the whole size still ends in a
  // terminator.
  DWORD sizeA = sizeof a - 1, sizeB = sizeof b - 1;
  if (!InstGetRegTextA(a, &sizeA)) a[0] = 0;
  if (!InstGetRegTextB(b, &sizeB)) b[0] = 0;
  // Any answer but OK leaves the stored texts as they were.
  if (RegTextDlg(dialog, a, sizeof a, b, sizeof b) != IDOK) return;
  // The size includes the terminator: "abc" is stored as 4 bytes.
  InstSetRegTextA(a, DWORD(std::strlen(a) + 1));
  InstSetRegTextB(b, DWORD(std::strlen(b) + 1));
  ShowRegTexts(dialog);
}

// A double click on the icon runs the callback when there is one; on the picture (or the icon
// without a callback) it opens the credits when their text is sound.
void OnDoubleClick(HWND dialog, LPARAM lParam) {
  const AboutState* s = StateOf(dialog);
  // The casts to short keep the sign, so a packed 0xFFFF is -1 and not 65535.
  const POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  // Gives the dialog itself for a point between the controls, which counts as no control here.
  const HWND child = ChildWindowFromPoint(dialog, p);
  const int id = child && child != dialog ? GetDlgCtrlID(child) : 0;
  // CreditsLoadText stands last in the second test, so the text is built only for a hit; it then
  // stays loaded for CreditsRun.
  if (id == ID_ICON && s->info->callback) {
    EndDialog(dialog, ABOUT_RUN_CALLBACK);
  } else if ((id == ID_ICON || id == ID_PICTURE) && CreditsLoadText()) {
    EndDialog(dialog, ABOUT_RUN_CREDITS);
  }
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Must come before AboutInit, which measures texts in the fonts the controls have by then.
      UiSetFontAll(dialog);
      if (!AboutInit(dialog, reinterpret_cast<const ProductInfo*>(lParam))) {
        EndDialog(dialog, 0);
        return FALSE;
      }
      // Follows AboutInit because that may still change the dialog's height.
      DlgRestorePlacement(AppGetResourceModule(), dialog, ABOUT_TEMPLATE);
      return TRUE;
    case WM_COMMAND: {
      AboutState* s = StateOf(dialog);
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case ID_MORE:
          if (s && s->info->secondaryDialog) {
            NotifyOwner(dialog, ABOUT_TEMPLATE);
            s->info->secondaryDialog(dialog, s->info->secondaryValue);
            // Announced again because the nested dialog may have given the owner a context of its
            // own.
            NotifyOwner(dialog, ABOUT_TEMPLATE);
          }
          return TRUE;
        case ID_REGISTRATION: EditRegTexts(dialog); return TRUE;
        default: return FALSE;
      }
    }
    case WM_LBUTTONDBLCLK:
      if (StateOf(dialog)) OnDoubleClick(dialog, lParam);
      return TRUE;
    case WM_HELP: {
      char helpFile[MAX_PATH];
      AppGetHelpPath(helpFile, sizeof helpFile);
      return HelpWhatsThis(AppGetResourceModule(), helpFile, wParam, reinterpret_cast<const HELPINFO*>(lParam),
                           ABOUT_TEMPLATE);
    }
    case WM_CONTEXTMENU: {
      char helpFile[MAX_PATH];
      AppGetHelpPath(helpFile, sizeof helpFile);
      return HelpContextMenu(AppGetResourceModule(), helpFile, dialog, lParam, ABOUT_TEMPLATE);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    // For these messages the procedure's return value is itself the brush, so it is passed on
    // unchanged.
    case WM_CTLCOLOREDIT: return UiNoHandler(dialog, message, wParam, lParam);
    case WM_DESTROY: {
      AboutState* s = StateOf(dialog);
      if (!s) return FALSE;
      // The order matters: the placement is read while the window still exists, NotifyOwner needs
      // the state, and the pointer is cleared before the delete so that a later message finds
      // null.
      DlgSavePlacement(AppGetResourceModule(), dialog, ABOUT_TEMPLATE);
      if (s->icon) DestroyIcon(s->icon);
      NotifyOwner(dialog, 0);
      SetWindowLongPtrA(dialog, DWLP_USER, 0);
      delete s;
      return FALSE;
    }
    default: return FALSE;
  }
}

// Buffers lent by the caller of RegTextDlg; the sizes include the terminator.
struct RegTexts {
  char* a;
  int sizeA;
  char* b;
  int sizeB;
};

INT_PTR CALLBACK RegTextDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    const auto* t = reinterpret_cast<const RegTexts*>(lParam);
    UiSetFontAll(dialog);
    SetDlgItemTextA(dialog, 100, t->a);
    SetDlgItemTextA(dialog, 101, t->b);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  // The buffers are written only here, so cancelling leaves the caller's texts untouched.
  if (LOWORD(wParam) == IDOK) {
    const auto* t = reinterpret_cast<const RegTexts*>(GetWindowLongPtrA(dialog, DWLP_USER));
    GetDlgItemTextA(dialog, 100, t->a, t->sizeA);
    GetDlgItemTextA(dialog, 101, t->b, t->sizeB);
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int RegTextDlg(HWND owner, char* textA, int sizeA, char* textB, int sizeB) {
  // May live on the stack, as the modal call returns only after the dialog has ended.
  RegTexts t = {textA, sizeA, textB, sizeB};
  return int(DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(REG_TEXT_TEMPLATE), owner, RegTextDlgProc,
                             LPARAM(&t)));
}

int AboutBoxRun(const ProductInfo* info) {
  // Comes first because a dialog cannot be created while its template names an unregistered window
  // class.
  ControlsRegisterClasses();
  const INT_PTR result = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(ABOUT_TEMPLATE), info->owner,
                                         AboutDlgProc, LPARAM(info));
  // By now the modal loop is over and the owner is enabled again, so the callback can open windows
  // of its own. A plain close answers 0 and runs neither.
  if (result == ABOUT_RUN_CALLBACK && info->callback) info->callback();
  if (result == ABOUT_RUN_CREDITS) CreditsRun(info->owner);
  return 1;
}
