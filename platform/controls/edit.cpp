// The edit class: single- and multi-line text with a selection, the caret, scrolling, a text
// limit, one level of undo, the clipboard (cut, copy, paste and clear, by message and by key),
// Ctrl+A to select the whole text and the EM_ messages; EN_UPDATE before and EN_CHANGE after
// each change the user makes. Text is UTF-8; a character typed as several WM_CHAR bytes is
// taken once it is whole.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/controls/control_util.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/kernel/memory.h"
#include "platform/user/caret.h"
#include "platform/user/clipboard.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/cursor.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"

LRESULT EditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

constexpr int MARGIN = 1;

struct Line {
  size_t start = 0;   // byte offset of the first character
  size_t length = 0;  // bytes shown (without the line break)
  size_t next = 0;    // where the next line starts
};

struct EditState {
  std::string text;
  size_t anchor = 0;  // the fixed end of the selection
  size_t caret = 0;   // the moving end, where the caret is
  HFONT font = 0;
  size_t limit = EDIT_DEFAULT_LIMIT;
  bool modified = false;
  bool focused = false;
  bool tracking = false;
  char passwordChar = 0;
  int xOffset = 0;    // pixels scrolled to the left
  int firstLine = 0;  // multi-line: the first visible line
  bool canUndo = false;
  std::string undoText;
  size_t undoAnchor = 0, undoCaret = 0;
  CharTypedUtf8 typed = {};  // bytes of a character not yet whole
  bool rectSet = false;
  RECT format = {0, 0, 0, 0};
  std::vector<Line> lines;
  int lineHeight = 0;
};

DWORD StyleOf(HWND w) { return (DWORD)GetWindowLongA(w, GWL_STYLE); }
bool Multi(HWND w) { return (StyleOf(w) & ES_MULTILINE) != 0; }

size_t SelStart(const EditState* s) { return std::min(s->anchor, s->caret); }
size_t SelEnd(const EditState* s) { return std::max(s->anchor, s->caret); }

// Character steps over UTF-8.
size_t NextChar(const std::string& t, size_t i) {
  if (i >= t.size()) return t.size();
  return (size_t)(CharNextA(t.c_str() + i) - t.c_str());
}
size_t PrevChar(const std::string& t, size_t i) {
  if (i == 0) return 0;
  return (size_t)(CharPrevA(t.c_str(), t.c_str() + i) - t.c_str());
}
size_t SnapToChar(const std::string& t, size_t i) {
  i = std::min(i, t.size());
  while (i > 0 && i < t.size() && ((unsigned char)t[i] & 0xC0) == 0x80) --i;
  return i;
}

bool IsWordChar(char c) { return ((unsigned char)c & 0x80) || std::isalnum((unsigned char)c) || c == '_'; }

// A context for measuring in the control's font; released by its destructor.
class Measure {
 public:
  explicit Measure(const EditState* s) : dc_(CreateCompatibleDC(0)) {
    old_ = SelectObject(dc_, ControlFont(s->font));
  }
  ~Measure() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  int Width(const char* text, size_t bytes, bool tabs) const {
    if (bytes == 0) return 0;
    if (tabs) return LOWORD(GetTabbedTextExtentA(dc_, text, (int)bytes, 0, nullptr));
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc_, text, (int)bytes, &size);
    return size.cx;
  }
  // The tab stop after `x`: every 8 average character widths, as tabbed text has them.
  int NextTab(int x) const {
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc_, &tm);
    const int stop = std::max(1, 8 * (int)tm.tmAveCharWidth);
    return (x / stop + 1) * stop;
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// What is shown for the text: itself, or a password character per character.
std::string Shown(HWND w, const EditState* s, size_t from, size_t to) {
  if (!(StyleOf(w) & ES_PASSWORD) || s->passwordChar == 0) return s->text.substr(from, to - from);
  std::string out;
  for (size_t i = from; i < to; i = NextChar(s->text, i)) out.push_back(s->passwordChar);
  return out;
}

int WidthOf(HWND w, const EditState* s, const Measure& m, size_t from, size_t to) {
  const std::string shown = Shown(w, s, from, to);
  return m.Width(shown.data(), shown.size(), Multi(w));
}

void UpdateFormat(HWND w, EditState* s) {
  if (s->rectSet) return;
  RECT client;
  GetClientRect(w, &client);
  s->format = {client.left + MARGIN, client.top, client.right - MARGIN, client.bottom};
}

// Breaks the text into lines: at line breaks, and for a multi-line edit without automatic
// horizontal scrolling at the last space that fits the format width.
void Layout(HWND w, EditState* s) {
  Measure m(s);
  s->lineHeight = std::max(1, FontHeight(s->font));
  UpdateFormat(w, s);
  s->lines.clear();
  const std::string& t = s->text;
  if (!Multi(w)) {
    s->lines.push_back({0, t.size(), t.size()});
    return;
  }
  const bool wrap = !(StyleOf(w) & ES_AUTOHSCROLL);
  const int width = s->format.right - s->format.left;
  const size_t n = t.size();
  size_t start = 0;
  for (;;) {
    size_t end = start;
    while (end < n && t[end] != '\r' && t[end] != '\n') ++end;
    if (wrap && start < end) {
      // The longest part that fits, cut after a space where there is one.
      // Widths add up character by character, tabs jumping to the next stop.
      size_t fit = start;
      int x = 0;
      while (fit < end) {
        const size_t next = NextChar(t, fit);
        const int after = t[fit] == '\t' ? m.NextTab(x) : x + m.Width(t.data() + fit, next - fit, false);
        if (after > width) break;
        x = after;
        fit = next;
      }
      if (fit < end) {
        size_t space = fit;
        while (space > start && t[space - 1] != ' ') --space;
        const size_t cut = space > start ? space : std::max(fit, NextChar(t, start));
        s->lines.push_back({start, cut - start, cut});
        start = cut;
        continue;
      }
    }
    size_t next = end;
    if (next < n && t[next] == '\r') ++next;
    if (next < n && t[next] == '\n') ++next;
    s->lines.push_back({start, end - start, next});
    if (next == end) break;  // the end of the text, with no line break after it
    start = next;
  }
}

int LineOf(const EditState* s, size_t offset) {
  for (size_t i = 0; i + 1 < s->lines.size(); ++i)
    if (offset < s->lines[i + 1].start) return (int)i;
  return (int)s->lines.size() - 1;
}

int VisibleLines(const EditState* s) {
  return std::max(1, (int)((s->format.bottom - s->format.top) / std::max(1, s->lineHeight)));
}

int LineTop(HWND w, const EditState* s, int line) {
  if (Multi(w)) return s->format.top + (line - s->firstLine) * s->lineHeight;
  return s->format.top + ((s->format.bottom - s->format.top) - s->lineHeight) / 2;
}

POINT PosOf(HWND w, const EditState* s, size_t offset) {
  Measure m(s);
  const int line = LineOf(s, offset);
  const Line& l = s->lines[(size_t)line];
  const size_t at = std::min(offset, l.start + l.length);
  return {s->format.left - s->xOffset + WidthOf(w, s, m, l.start, at), LineTop(w, s, line)};
}

// The character boundary of a line nearest to `x` (pixels from the line's start).
size_t OffsetInLine(HWND w, const EditState* s, int line, int x) {
  const Line& l = s->lines[(size_t)std::clamp(line, 0, (int)s->lines.size() - 1)];
  Measure m(s);
  int previous = 0;
  for (size_t i = l.start; i < l.start + l.length;) {
    const size_t next = NextChar(s->text, i);
    const int width = WidthOf(w, s, m, l.start, next);
    if (x < (previous + width + 1) / 2) return i;
    previous = width;
    i = next;
  }
  return l.start + l.length;
}

// The character boundary nearest to a client point.
size_t OffsetAt(HWND w, const EditState* s, POINT p) {
  const int line = Multi(w) ? s->firstLine + (p.y - s->format.top) / std::max(1, s->lineHeight) : 0;
  return OffsetInLine(w, s, line, p.x - s->format.left + s->xOffset);
}

void UpdateScrollBar(HWND w, EditState* s) {
  if (!Multi(w) || !(StyleOf(w) & WS_VSCROLL)) return;
  SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
                   (int)s->lines.size() - 1, (UINT)VisibleLines(s), s->firstLine, 0};
  SetScrollInfo(w, SB_VERT, &si, TRUE);
}

// Scrolls so that the caret can be seen.
void ScrollToCaret(HWND w, EditState* s) {
  const DWORD style = StyleOf(w);
  if (Multi(w)) {
    const int line = LineOf(s, s->caret);
    const int visible = VisibleLines(s);
    if (line < s->firstLine) s->firstLine = line;
    if (line >= s->firstLine + visible) s->firstLine = line - visible + 1;
  }
  if (style & ES_AUTOHSCROLL) {
    Measure m(s);
    const Line& l = s->lines[(size_t)LineOf(s, s->caret)];
    const int x = WidthOf(w, s, m, l.start, std::min(s->caret, l.start + l.length));
    const int width = s->format.right - s->format.left;
    if (x - s->xOffset > width - 1) s->xOffset = x - width + std::max(1, width / 3);
    if (x < s->xOffset) s->xOffset = std::max(0, x - width / 3);
  }
  UpdateScrollBar(w, s);
}

void PlaceCaret(HWND w, EditState* s) {
  if (!s->focused) return;
  const POINT p = PosOf(w, s, s->caret);
  SetCaretPos(p.x, p.y);
}

// Paints the control at once and puts the caret where the text now has it.
void RedrawWithCaret(HWND w, EditState* s) {
  ControlRedraw(w);
  PlaceCaret(w, s);
}

// The layer's copy of the window text follows the control's.
void SyncWindowText(HWND w, const EditState* s) {
  DefWindowProcA(w, WM_SETTEXT, 0, (LPARAM)s->text.c_str());
}

void AfterChange(HWND w, EditState* s, bool notify) {
  Layout(w, s);
  ScrollToCaret(w, s);
  SyncWindowText(w, s);
  if (notify) ControlNotify(w, EN_UPDATE);
  if (!IsWindow(w)) return;
  RedrawWithCaret(w, s);
  if (notify) ControlNotify(w, EN_CHANGE);
}

// Replaces the selection with `bytes` within the text limit; false when nothing could go in.
bool ReplaceSelection(HWND w, EditState* s, std::string bytes, bool checkWidth) {
  const DWORD style = StyleOf(w);
  if (style & ES_UPPERCASE) CharUpperA(bytes.data());
  if (style & ES_LOWERCASE) CharLowerA(bytes.data());
  const size_t start = SelStart(s), end = SelEnd(s);
  const size_t room = s->limit > s->text.size() - (end - start) ? s->limit - (s->text.size() - (end - start)) : 0;
  bool full = false;
  if (bytes.size() > room) {
    bytes.resize((size_t)CharCutLength(bytes.c_str(), (int)std::min<size_t>(room, 0x7FFFFFFF)));
    full = true;
  }
  if (bytes.empty() && start == end) {
    if (full) ControlNotify(w, EN_MAXTEXT);
    return false;
  }
  const std::string before = s->text;
  const size_t anchor = s->anchor, caret = s->caret;
  s->text.replace(start, end - start, bytes);
  s->anchor = s->caret = start + bytes.size();
  if (checkWidth && !Multi(w) && !(style & ES_AUTOHSCROLL)) {
    // A single-line edit that does not scroll takes only what fits.
    Measure m(s);
    if (WidthOf(w, s, m, 0, s->text.size()) > s->format.right - s->format.left) {
      s->text = before;
      s->anchor = anchor;
      s->caret = caret;
      ControlNotify(w, EN_MAXTEXT);
      return false;
    }
  }
  if (full) ControlNotify(w, EN_MAXTEXT);
  return true;
}

// A change that sets the flag and tells the parent; what it replaced is kept for undo when
// `undoable`.
void ReplaceAndNotify(HWND w, EditState* s, const std::string& bytes, bool checkWidth,
                      bool undoable) {
  const std::string before = s->text;
  const size_t anchor = s->anchor, caret = s->caret;
  if (!ReplaceSelection(w, s, bytes, checkWidth)) return;
  if (undoable) {
    s->undoText = before;
    s->undoAnchor = anchor;
    s->undoCaret = caret;
    s->canUndo = true;
  }
  s->modified = true;
  AfterChange(w, s, true);
}

// A change typed by the user, within the width of a single line that does not scroll.
void UserReplace(HWND w, EditState* s, const std::string& bytes) {
  if (StyleOf(w) & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  ReplaceAndNotify(w, s, bytes, true, true);
}

void MoveCaret(HWND w, EditState* s, size_t to, bool extend) {
  to = SnapToChar(s->text, to);
  s->caret = to;
  if (!extend) s->anchor = to;
  ScrollToCaret(w, s);
  RedrawWithCaret(w, s);
}

size_t WordLeft(const std::string& t, size_t i) {
  while (i > 0 && !IsWordChar(t[i - 1])) i = PrevChar(t, i);
  while (i > 0 && IsWordChar(t[i - 1])) i = PrevChar(t, i);
  return i;
}

size_t WordRight(const std::string& t, size_t i) {
  while (i < t.size() && IsWordChar(t[i])) i = NextChar(t, i);
  while (i < t.size() && !IsWordChar(t[i])) i = NextChar(t, i);
  return i;
}

void KeyDown(HWND w, EditState* s, UINT vk) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const std::string& t = s->text;
  const Line& line = s->lines[(size_t)LineOf(s, s->caret)];
  switch (vk) {
    case VK_LEFT:
      if (!shift && s->anchor != s->caret) MoveCaret(w, s, SelStart(s), false);
      else MoveCaret(w, s, control ? WordLeft(t, s->caret) : PrevChar(t, s->caret), shift);
      break;
    case VK_RIGHT:
      if (!shift && s->anchor != s->caret) MoveCaret(w, s, SelEnd(s), false);
      else MoveCaret(w, s, control ? WordRight(t, s->caret) : NextChar(t, s->caret), shift);
      break;
    case VK_HOME: MoveCaret(w, s, control ? 0 : line.start, shift); break;
    case VK_END: MoveCaret(w, s, control ? t.size() : line.start + line.length, shift); break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!Multi(w)) break;
      const int step = (vk == VK_PRIOR || vk == VK_NEXT) ? VisibleLines(s) : 1;
      const int current = LineOf(s, s->caret);
      const int target = std::clamp(current + ((vk == VK_UP || vk == VK_PRIOR) ? -step : step), 0,
                                    (int)s->lines.size() - 1);
      const int x = PosOf(w, s, s->caret).x - s->format.left + s->xOffset;
      MoveCaret(w, s, OffsetInLine(w, s, target, x), shift);
      break;
    }
    case VK_INSERT:
      if (control && !shift) SendMessageA(w, WM_COPY, 0, 0);
      else if (shift && !control) SendMessageA(w, WM_PASTE, 0, 0);
      break;
    case VK_DELETE:
      if (shift && !control) {
        SendMessageA(w, WM_CUT, 0, 0);
        break;
      }
      if (s->anchor == s->caret) {
        if (s->caret >= t.size()) break;
        s->anchor = NextChar(t, s->caret);
      }
      UserReplace(w, s, "");
      break;
    default: break;
  }
}

void Char(HWND w, EditState* s, BYTE c) {
  const DWORD style = StyleOf(w);
  if (c == '\b') {
    if (s->anchor == s->caret) {
      if (s->caret == 0) return;
      s->anchor = PrevChar(s->text, s->caret);
    }
    UserReplace(w, s, "");
    return;
  }
  if (c == '\r') {
    if (Multi(w)) UserReplace(w, s, "\r\n");
    return;
  }
  if (c == '\t' && Multi(w)) {
    UserReplace(w, s, "\t");
    return;
  }
  // Ctrl+A selects the whole text; Ctrl+C, Ctrl+V and Ctrl+X.
  static const struct {
    BYTE c;
    UINT message;
    LPARAM lParam;
  } CONTROL_KEYS[] = {{0x01, EM_SETSEL, -1}, {0x03, WM_COPY, 0}, {0x16, WM_PASTE, 0}, {0x18, WM_CUT, 0}};
  for (const auto& k : CONTROL_KEYS)
    if (c == k.c) {
      SendMessageA(w, k.message, 0, k.lParam);
      return;
    }
  if (c < 0x20 || c == 0x7F) return;
  // The bytes of one UTF-8 character arrive one by one.
  std::string_view whole;
  if (CharTakeTypedUtf8(&s->typed, c, &whole) != CHAR_TYPED_WHOLE) return;
  if (c >= 0x80) {
    UserReplace(w, s, std::string(whole));
    return;
  }
  if ((style & ES_NUMBER) && !std::isdigit(c)) {
    MessageBeep(0);
    return;
  }
  UserReplace(w, s, std::string(1, (char)c));
}

void Paint(HWND w, HDC dc, EditState* s) {
  RECT client;
  GetClientRect(w, &client);
  const DWORD style = StyleOf(w);
  const bool greyed = !IsWindowEnabled(w) || (style & ES_READONLY);
  const HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
  const HBRUSH brush = ControlColors(w, dc, greyed ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(dc, &client, brush);
  const COLORREF textColor = IsWindowEnabled(w) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  IntersectClipRect(dc, s->format.left, s->format.top, s->format.right, s->format.bottom);
  SetBkMode(dc, TRANSPARENT);
  const bool showSel = (s->focused || (style & ES_NOHIDESEL)) && s->anchor != s->caret;
  const size_t a = SelStart(s), b = SelEnd(s);
  Measure m(s);
  const bool tabs = Multi(w);
  const int first = Multi(w) ? s->firstLine : 0;
  const int last = Multi(w) ? std::min((int)s->lines.size(), first + VisibleLines(s) + 1) : 1;
  for (int i = first; i < last; ++i) {
    const Line& l = s->lines[(size_t)i];
    const int y = LineTop(w, s, i);
    const int x0 = s->format.left - s->xOffset;
    auto draw = [&](size_t from, size_t to, bool selected) {
      if (from >= to) return;
      const int left = x0 + WidthOf(w, s, m, l.start, from);
      const std::string shown = Shown(w, s, from, to);
      if (selected) {
        const RECT r = {left, y, x0 + WidthOf(w, s, m, l.start, to), y + s->lineHeight};
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        SetTextColor(dc, textColor);
      }
      if (tabs) TabbedTextOutA(dc, left, y, shown.data(), (int)shown.size(), 0, nullptr, x0);
      else TextOutA(dc, left, y, shown.data(), (int)shown.size());
    };
    const size_t end = l.start + l.length;
    if (!showSel) {
      draw(l.start, end, false);
    } else {
      const size_t sa = std::clamp(a, l.start, end), sb = std::clamp(b, l.start, end);
      draw(l.start, sa, false);
      draw(sa, sb, true);
      draw(sb, end, false);
    }
  }
  SelectObject(dc, oldFont);
}

void NcCreate(HWND w, EditState* s, const CREATESTRUCTA* cs) {
  if (cs->style & ES_MULTILINE) s->limit = 0xFFFFFFFFu;
  if (cs->style & ES_PASSWORD) s->passwordChar = '*';
  if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s->text = cs->lpszName;
  Layout(w, s);
}

void Resized(HWND w, EditState* s) {
  Layout(w, s);
  ScrollToCaret(w, s);
  InvalidateRect(w, nullptr, FALSE);
}

// The keys with Ctrl the control acts on itself (selecting all, the clipboard, the caret to the
// text's ends): a window that hands such keys to its owner's accelerators leaves these to the
// edit.
bool IsOwnControlKey(const MSG* msg) {
  if (msg == nullptr || msg->message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0) return false;
  switch (msg->wParam) {
    case 'A': case 'C': case 'V': case 'X': case VK_INSERT: case VK_HOME: case VK_END: return true;
    default: return false;
  }
}

// A multi-line edit with ES_WANTRETURN takes Enter from the dialog manager.
LRESULT DialogCode(HWND w, const MSG* msg) {
  UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (IsOwnControlKey(msg)) code |= DLGC_WANTMESSAGE;
  if (Multi(w) && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
      (StyleOf(w) & ES_WANTRETURN))
    code |= DLGC_WANTALLKEYS;
  return code;
}

void FocusGained(HWND w, EditState* s) {
  s->focused = true;
  CreateCaret(w, 0, 1, s->lineHeight);
  PlaceCaret(w, s);
  ShowCaret(w);
  ControlRedraw(w);
  ControlNotify(w, EN_SETFOCUS);
}

void FocusLost(HWND w, EditState* s) {
  s->focused = false;
  s->tracking = false;
  DestroyCaret();
  ControlRedraw(w);
  ControlNotify(w, EN_KILLFOCUS);
}

POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// A press puts the caret at the point (Shift extends the selection) and tracks the mouse.
void ButtonDown(HWND w, EditState* s, WPARAM keys, POINT p) {
  if (!s->focused) SetFocus(w);
  MoveCaret(w, s, OffsetAt(w, s, p), (keys & MK_SHIFT) != 0);
  ControlTrackPress(w, &s->tracking);
}

// A double click selects the word at the point.
void SelectWord(HWND w, EditState* s, POINT p) {
  const size_t at = OffsetAt(w, s, p);
  size_t a = at, b = at;
  while (a > 0 && IsWordChar(s->text[a - 1])) a = PrevChar(s->text, a);
  while (b < s->text.size() && IsWordChar(s->text[b])) b = NextChar(s->text, b);
  s->anchor = a;
  MoveCaret(w, s, b, true);
}

void ScrollToLine(HWND w, EditState* s, int line, int last) {
  s->firstLine = std::clamp(line, 0, std::max(0, last));
  UpdateScrollBar(w, s);
  RedrawWithCaret(w, s);
}

void Scroll(HWND w, EditState* s, WPARAM wParam) {
  if (!Multi(w)) return;
  const int visible = VisibleLines(s), count = (int)s->lines.size();
  int line = s->firstLine;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: --line; break;
    case SB_LINEDOWN: ++line; break;
    case SB_PAGEUP: line -= visible; break;
    case SB_PAGEDOWN: line += visible; break;
    case SB_TOP: line = 0; break;
    case SB_BOTTOM: line = count - 1; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: line = (SHORT)HIWORD(wParam); break;
    default: return;
  }
  ScrollToLine(w, s, line, count - visible);
}

// Scrolls a multi-line edit by `lines`, keeping a line in view.
void LineScroll(HWND w, EditState* s, int lines) {
  if (Multi(w)) ScrollToLine(w, s, s->firstLine + lines, (int)s->lines.size() - 1);
}

// WM_SETTEXT: the text, the caret at its start, unmodified, nothing to undo.
void SetText(HWND w, EditState* s, LPCSTR text) {
  s->text = text ? text : "";
  s->anchor = s->caret = 0;
  s->xOffset = 0;
  s->firstLine = 0;
  s->modified = false;
  s->canUndo = false;
  s->typed.count = 0;
  AfterChange(w, s, !Multi(w));
}

LRESULT GetText(const EditState* s, WPARAM room, LPSTR buffer) {
  if (buffer == nullptr || room == 0) return 0;
  lstrcpynA(buffer, s->text.c_str(), (int)std::min<WPARAM>(room, 0x7FFFFFFF));
  return (LRESULT)std::strlen(buffer);
}

void SetFont(HWND w, EditState* s, HFONT font, bool redraw) {
  s->font = font;
  Layout(w, s);
  if (s->focused) {
    CreateCaret(w, 0, 1, s->lineHeight);
    PlaceCaret(w, s);
    ShowCaret(w);
  }
  if (redraw) ControlRedraw(w);
}

// The selection's ends through the pointers given, and in the result's words up to 0xFFFF.
LRESULT GetSel(const EditState* s, DWORD* start, DWORD* end) {
  const DWORD a = (DWORD)SelStart(s), b = (DWORD)SelEnd(s);
  if (start) *start = a;
  if (end) *end = b;
  return MAKELRESULT((WORD)std::min<DWORD>(a, 0xFFFF), (WORD)std::min<DWORD>(b, 0xFFFF));
}

// Selects from `a` to `b` (-1: the end of the text); `a` of -1 removes the selection.
void SetSel(HWND w, EditState* s, INT_PTR a, INT_PTR b) {
  const size_t n = s->text.size();
  if (a == -1) {
    s->anchor = s->caret;
  } else {
    s->anchor = SnapToChar(s->text, (size_t)std::min<INT_PTR>(a < 0 ? 0 : a, (INT_PTR)n));
    s->caret = SnapToChar(s->text, b < 0 ? n : (size_t)std::min<INT_PTR>(b, (INT_PTR)n));
  }
  RedrawWithCaret(w, s);
}

// The selection as CF_TEXT; nothing for an empty selection or a password.
void Copy(HWND w, const EditState* s) {
  if (s->anchor == s->caret || s->passwordChar) return;
  const size_t a = SelStart(s), b = SelEnd(s);
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, b - a + 1);
  char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
  if (p == nullptr) {
    if (block) GlobalFree(block);
    return;
  }
  std::memcpy(p, s->text.data() + a, b - a);
  p[b - a] = 0;
  GlobalUnlock(block);
  if (!OpenClipboard(w)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

void Cut(HWND w, EditState* s) {
  if (s->passwordChar) return;
  Copy(w, s);
  UserReplace(w, s, "");
}

// CF_TEXT in place of the selection; a single-line edit takes its first line.
void Paste(HWND w, EditState* s) {
  if (!OpenClipboard(w)) return;
  std::string text;
  if (const HGLOBAL block = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(block))) {
      text.assign(p, strnlen(p, GlobalSize(block)));
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  if (!Multi(w)) text = text.substr(0, text.find_first_of("\r\n"));
  if (!text.empty()) UserReplace(w, s, text);
}

// A limit of 0 is the largest one.
void LimitText(HWND w, EditState* s, WPARAM limit) {
  s->limit = limit ? limit : (Multi(w) ? 0xFFFFFFFFu : 0x7FFFFFFEu);
}

void ScrollCaret(HWND w, EditState* s) {
  ScrollToCaret(w, s);
  RedrawWithCaret(w, s);
}

LRESULT LineIndex(const EditState* s, int line) {
  if (line == -1) line = LineOf(s, s->caret);
  return line >= 0 && line < (int)s->lines.size() ? (LRESULT)s->lines[(size_t)line].start : -1;
}

// A character offset of EM_LINEFROMCHAR and EM_LINELENGTH: -1 for the selection's start.
size_t OffsetArg(const EditState* s, WPARAM offset) {
  return (int)offset == -1 ? SelStart(s) : std::min<size_t>(offset, s->text.size());
}

// Copies a line into `buffer`, whose first word holds its room; no terminating zero.
LRESULT GetLine(const EditState* s, int line, LPSTR buffer) {
  if (buffer == nullptr || line < 0 || line >= (int)s->lines.size()) return 0;
  WORD room;
  std::memcpy(&room, buffer, sizeof room);
  const Line& l = s->lines[(size_t)line];
  const size_t n = std::min<size_t>(room, l.length);
  std::memcpy(buffer, s->text.data() + l.start, n);
  return (LRESULT)n;
}

void SetStyleBit(HWND w, DWORD bit, bool on) {
  const LONG style = GetWindowLongA(w, GWL_STYLE);
  SetWindowLongA(w, GWL_STYLE, on ? (style | (LONG)bit) : (style & ~(LONG)bit));
}

void SetPasswordChar(HWND w, EditState* s, WPARAM c) {
  s->passwordChar = (char)c;
  SetStyleBit(w, ES_PASSWORD, c != 0);
  ControlRedraw(w);
}

// Undo swaps the text with the one kept, so a second undo redoes.
LRESULT Undo(HWND w, EditState* s) {
  if (!s->canUndo) return FALSE;
  std::swap(s->text, s->undoText);
  std::swap(s->anchor, s->undoAnchor);
  std::swap(s->caret, s->undoCaret);
  s->modified = true;
  AfterChange(w, s, true);
  return TRUE;
}

LRESULT PosFromChar(HWND w, const EditState* s, WPARAM offset) {
  const POINT p = PosOf(w, s, std::min<size_t>(offset, s->text.size()));
  return MAKELRESULT((WORD)(SHORT)p.x, (WORD)(SHORT)p.y);
}

LRESULT CharFromPos(HWND w, const EditState* s, POINT p) {
  const size_t at = OffsetAt(w, s, p);
  return MAKELRESULT((WORD)std::min<size_t>(at, 0xFFFF), (WORD)LineOf(s, at));
}

// The formatting rectangle given, or (null) the one the client area gives again.
void SetFormatRect(HWND w, EditState* s, const RECT* rect) {
  s->rectSet = rect != nullptr;
  if (rect) s->format = *rect;
  Layout(w, s);
  ControlRedraw(w);
}

}  // namespace

LRESULT EditCodeTakingKeys(LRESULT code, const MSG* msg, bool (*isOwnKey)(WPARAM key)) {
  const bool modified = GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
  if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && modified &&
      !isOwnKey(msg->wParam))
    return code;
  return code | DLGC_WANTALLKEYS;
}

bool IsEnterOrEscape(WPARAM key) { return key == VK_RETURN || key == VK_ESCAPE; }

LRESULT EditWndProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  EditState* s = ControlStateFor<EditState>(w, message);
  if (s == nullptr) return DefWindowProcA(w, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE:
      NcCreate(w, s, reinterpret_cast<const CREATESTRUCTA*>(lParam));
      return DefWindowProcA(w, message, wParam, lParam);
    case WM_NCDESTROY:
      ControlFreeState(w, s);
      return DefWindowProcA(w, message, wParam, lParam);
    case WM_SIZE: Resized(w, s); return 0;
    case WM_GETDLGCODE: return DialogCode(w, reinterpret_cast<const MSG*>(lParam));
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: ControlPaint(w, s, Paint); return 0;
    case WM_SETFOCUS: FocusGained(w, s); return 0;
    case WM_KILLFOCUS: FocusLost(w, s); return 0;
    case WM_ENABLE: ControlRedraw(w); return 0;
    case WM_KEYDOWN: KeyDown(w, s, (UINT)wParam); return 0;
    case WM_CHAR: Char(w, s, (BYTE)wParam); return 0;
    case WM_LBUTTONDOWN: ButtonDown(w, s, wParam, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) MoveCaret(w, s, OffsetAt(w, s, PointOf(lParam)), true);
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: ControlTrackEnd(message, &s->tracking); return 0;
    case WM_LBUTTONDBLCLK: SelectWord(w, s, PointOf(lParam)); return 0;
    case WM_VSCROLL: Scroll(w, s, wParam); return 0;
    case WM_SETTEXT: SetText(w, s, reinterpret_cast<LPCSTR>(lParam)); return TRUE;
    case WM_GETTEXT: return GetText(s, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: return (LRESULT)s->text.size();
    case WM_SETFONT: SetFont(w, s, (HFONT)wParam, lParam != 0); return 0;
    case WM_GETFONT: return (LRESULT)s->font;
    case EM_GETSEL:
      return GetSel(s, reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam));
    case EM_SETSEL: SetSel(w, s, (INT_PTR)(int)wParam, (INT_PTR)(int)lParam); return 0;
    case EM_REPLACESEL:
      ReplaceAndNotify(w, s, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", false, wParam != 0);
      return 0;
    case EM_LIMITTEXT: LimitText(w, s, wParam); return 0;
    case EM_GETLIMITTEXT: return (LRESULT)s->limit;
    case EM_GETMODIFY: return s->modified;
    case EM_SETMODIFY: s->modified = wParam != 0; return 0;
    case EM_SCROLLCARET: ScrollCaret(w, s); return TRUE;
    case EM_GETLINECOUNT: return (LRESULT)s->lines.size();
    case EM_LINEINDEX: return LineIndex(s, (int)wParam);
    case EM_LINEFROMCHAR: return LineOf(s, OffsetArg(s, wParam));
    case EM_LINELENGTH: return (LRESULT)s->lines[(size_t)LineOf(s, OffsetArg(s, wParam))].length;
    case EM_GETLINE: return GetLine(s, (int)wParam, reinterpret_cast<LPSTR>(lParam));
    case EM_GETFIRSTVISIBLELINE: return s->firstLine;
    case EM_LINESCROLL: LineScroll(w, s, (int)lParam); return TRUE;
    case EM_SCROLL: SendMessageA(w, WM_VSCROLL, wParam, 0); return TRUE;
    case EM_SETREADONLY:
      SetStyleBit(w, ES_READONLY, wParam != 0);
      ControlRedraw(w);
      return TRUE;
    case EM_SETPASSWORDCHAR: SetPasswordChar(w, s, wParam); return 0;
    case EM_GETPASSWORDCHAR: return (BYTE)s->passwordChar;
    case EM_CANUNDO: return s->canUndo;
    case EM_UNDO:
    case WM_UNDO: return Undo(w, s);
    case EM_EMPTYUNDOBUFFER: s->canUndo = false; return 0;
    case EM_POSFROMCHAR: return PosFromChar(w, s, wParam);
    case EM_CHARFROMPOS: return CharFromPos(w, s, PointOf(lParam));
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = s->format;
      return 0;
    case EM_SETRECT: SetFormatRect(w, s, reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_CUT: Cut(w, s); return 0;
    case WM_COPY: Copy(w, s); return 0;
    case WM_PASTE: Paste(w, s); return 0;
    case WM_CLEAR: UserReplace(w, s, ""); return 0;
    default: return DefWindowProcA(w, message, wParam, lParam);
  }
}
