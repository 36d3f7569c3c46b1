// Message boxes: a dialog laid out from the text, the icon and the buttons of the style, run
// modally.
#include "platform/user/msgbox.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/threads.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog_internal.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

// Turns a style word into a dialog template built in memory, runs it modally and returns the id of
// the button that ended it. MessageBoxA decodes the style, measures the text in pixels, converts
// the sizes to dialog units and appends the icon, the label and the buttons before DlgCreate makes
// the box. BoxProc sees only the packed creation parameter, from which it recovers the default
// button and, for Esc, the button set. The beep functions stand apart and share one atomic hook.
constexpr int MARGIN = 7;           // dialog units
constexpr int BUTTON_WIDTH = 50;
constexpr int BUTTON_HEIGHT = 14;
constexpr int BUTTON_GAP = 4;
constexpr int MAX_TEXT_WIDTH = 400;  // pixels
constexpr int ICON_SIZE = 32;        // pixels
constexpr DWORD SS_ICON_STYLE = 0x3;
constexpr DWORD SS_NOPREFIX_STYLE = 0x80;
constexpr DWORD SS_EDITCONTROL_STYLE = 0x2000;  // a name wider than the box breaks inside
constexpr DWORD BS_DEFPUSH = 0x1;
constexpr WORD TEXT_ID = 0xFFFF;
constexpr WORD ICON_ID = 20;

struct ButtonSet {
  int ids[3];
  int count;
};

// An unlisted type gets the single OK button, so count is at least 1 and count - 1 is a valid
// index. Slots past count hold 0.
ButtonSet ButtonsOf(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, IDCANCEL, 0}, 2};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, IDRETRY, IDIGNORE}, 3};
    case MB_YESNOCANCEL: return {{IDYES, IDNO, IDCANCEL}, 3};
    case MB_YESNO: return {{IDYES, IDNO, 0}, 2};
    case MB_RETRYCANCEL: return {{IDRETRY, IDCANCEL, 0}, 2};
    default: return {{IDOK, 0, 0}, 1};
  }
}

const char* ButtonText(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    default: return "&No";
  }
}

// The ordinal becomes the static control's text field; 0 means no icon and also drops the icon's
// column from the layout.
UINT IconOf(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return 32513;
    case MB_ICONQUESTION: return 32514;
    case MB_ICONEXCLAMATION: return 32515;
    case MB_ICONASTERISK: return 32516;
    default: return 0;
  }
}

// What Esc and the close button answer: Cancel where there is one, the only button of a box
// with one, nothing otherwise.
int CancelAnswer(const ButtonSet& set) {
  for (int i = 0; i < set.count; ++i)
    if (set.ids[i] == IDCANCEL) return IDCANCEL;
  return set.count == 1 ? set.ids[0] : 0;
}

INT_PTR BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(box, DWLP_USER, lParam);
      // The parameter holds the style's low byte with the default button's id above it: MB_YESNO |
      // MB_ICONQUESTION defaulting to No is 0x724, and the shift yields 7, IDNO.
      const int def = (int)(lParam >> 8);
      if (const HWND button = GetDlgItem(box, def)) {
        SendMessageA(box, DM_SETDEFID, (WPARAM)def, 0);
        SetFocus(button);
      }
      // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
      return FALSE;
    }
    case WM_COMMAND: {
      if (HIWORD(wParam) != DLG_BN_CLICKED) return FALSE;
      int id = LOWORD(wParam);
      // Esc arrives as IDCANCEL even without such a button. A lone OK then answers IDOK, while a
      // Yes/No box gets 0 and stays open.
      if (id == IDCANCEL && GetDlgItem(box, IDCANCEL) == 0) {
        const LONG_PTR data = GetWindowLongPtrA(box, DWLP_USER);
        id = CancelAnswer(ButtonsOf((UINT)(data & 0xFF)));
        if (id == 0) return TRUE;
      }
      if (id >= IDOK && id <= IDNO) EndDialog(box, id);
      return TRUE;
    }
    default: return FALSE;
  }
}

// Pixels to dialog units, rounded up so that nothing is cut off: 32 pixels at a base width of 6
// give (32 * 4 + 5) / 6 = 22. The base must be positive.
int Units(int pixels, int base, int per) { return (pixels * per + base - 1) / base; }

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  if (const HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
  const ButtonSet set = ButtonsOf(style);
  const UINT icon = IconOf(style);

  // Measure the text in the box's font.
  DlgTemplate t;
  t.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  if (style & MB_SETFOREGROUND) t.style |= DS_SETFOREGROUND;
  if (style & (MB_SYSTEMMODAL | MB_TOPMOST)) t.exStyle |= WS_EX_TOPMOST;
  t.caption = caption ? caption : "Error";
  t.pointSize = 8;
  t.faceName = "DejaVu Sans";
  bool own = false;
  const HFONT font = DlgTemplateFont(t, &own);
  const SIZE base = DlgFontUnits(font);
  RECT measured = {0, 0, MAX_TEXT_WIDTH, 0};
  const HDC dc = CreateCompatibleDC(0);
  const HGDIOBJ oldFont = SelectObject(dc, font);
  // The flags must agree with the label's styles below, or the control would wrap the text
  // differently from what was measured.
  DrawTextA(dc, text ? text : "", -1, &measured,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  if (own) DeleteObject(font);
  // Checked only after the DC and font are released, and before Units divides by either value.
  if (base.cx <= 0 || base.cy <= 0) return 0;

  // Lay it out in dialog units: icon and text side by side, the buttons centred below.
  const int iconW = icon ? Units(ICON_SIZE, base.cx, 4) : 0;
  const int iconH = icon ? Units(ICON_SIZE, base.cy, 8) : 0;
  const int textX = MARGIN + (icon ? iconW + MARGIN : 0);
  const int textW = Units(measured.right - measured.left, base.cx, 4) + 1;
  const int textH = Units(measured.bottom - measured.top, base.cy, 8);
  const int top = MARGIN + std::max(iconH, textH) + MARGIN;
  const int buttonsW = set.count * BUTTON_WIDTH + (set.count - 1) * BUTTON_GAP;
  // The wider of the text row and the button row decides: three buttons need 3 * 50 + 2 * 4 = 158
  // units, so such a box is at least 172 wide.
  t.cx = (SHORT)std::max(textX + textW + MARGIN, buttonsW + 2 * MARGIN);
  t.cy = (SHORT)(top + BUTTON_HEIGHT + MARGIN);
  if (icon) {
    DlgTemplateItem item;
    item.style = WS_CHILD | WS_VISIBLE | SS_ICON_STYLE;
    item.x = MARGIN;
    item.y = MARGIN;
    item.cx = (SHORT)iconW;
    item.cy = (SHORT)iconH;
    item.id = ICON_ID;
    item.className = {DlgField::ORDINAL, 0x82, ""};
    item.text = {DlgField::ORDINAL, (WORD)icon, ""};
    t.items.push_back(item);
  }
  DlgTemplateItem label;
  label.style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX_STYLE | SS_EDITCONTROL_STYLE;
  label.x = (SHORT)textX;
  // Text shorter than the icon is centred against it; taller text starts at the margin.
  label.y = (SHORT)(MARGIN + std::max(0, (iconH - textH) / 2));
  label.cx = (SHORT)textW;
  label.cy = (SHORT)textH;
  label.id = TEXT_ID;
  label.className = {DlgField::ORDINAL, 0x82, ""};
  label.text = {DlgField::NAME, 0, text ? text : ""};
  t.items.push_back(label);
  // A default beyond the last button falls back to the last one: asking for the third button of a
  // Yes/No box gives min(2, 1) = 1, No.
  const int defIndex = std::min<int>((int)((style & MB_DEFMASK) >> 8), set.count - 1);
  int x = (t.cx - buttonsW) / 2;
  for (int i = 0; i < set.count; ++i) {
    DlgTemplateItem b;
    b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
              (i == defIndex ? BS_DEFPUSH : 0);
    b.x = (SHORT)x;
    b.y = (SHORT)top;
    b.cx = BUTTON_WIDTH;
    b.cy = BUTTON_HEIGHT;
    b.id = (WORD)set.ids[i];
    b.className = {DlgField::ORDINAL, 0x80, ""};
    b.text = {DlgField::NAME, 0, ButtonText(set.ids[i])};
    t.items.push_back(b);
    x += BUTTON_WIDTH + BUTTON_GAP;
  }

  // A task-modal box without an owner holds off every window of the thread.
  std::vector<HWND> disabled;
  if (owner == 0 && (style & MB_TASKMODAL)) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM list) {
          // Only windows that are enabled now are listed, so one the program had disabled itself
          // stays disabled afterwards. This runs before DlgCreate, which keeps the box out of the
          // list.
          if (IsWindowVisible(w) && IsWindowEnabled(w)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
          return TRUE;
        },
        (LPARAM)&disabled);
    for (HWND w : disabled) EnableWindow(w, FALSE);
  }
  const LPARAM data = (LPARAM)((style & 0xFF) | ((UINT)set.ids[defIndex] << 8));
  // Read before DlgCreate, because WM_INITDIALOG moves the focus to the default button.
  const HWND focus = GetFocus();
  const HWND box = DlgCreate(USER_SYSTEM_MODULE, t, owner, BoxProc, data);
  int answer = 0;
  if (box) {
    if (style & MB_SETFOREGROUND) SetForegroundWindow(box);
    answer = (int)DlgRunModal(box, owner, focus);
  }
  // Also runs when the box could not be made, or the thread's windows would stay disabled.
  for (HWND w : disabled) EnableWindow(w, TRUE);
  return answer < 0 ? 0 : answer;
}

namespace {

std::atomic<MessageBeepHook> g_beepHook{nullptr};

}  // namespace

BOOL MessageBeep(UINT type) {
  // The hook is loaded once, so a concurrent MessageBeepSetHook(nullptr) cannot make it null
  // between the test and the call.
  if (const MessageBeepHook hook = g_beepHook.load()) hook(type);
  return TRUE;
}

MessageBeepHook MessageBeepSetHook(MessageBeepHook hook) { return g_beepHook.exchange(hook); }
