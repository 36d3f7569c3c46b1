/*
 * Builds the bar's number fields: a plain window as a bar item, a group of one or two spin fields
 * between label columns, and the flat field the group makes by default. Attach creates the group
 * window, measures the labels and only then places the fields, because their position and width
 * come from the label columns. Field notifications reach OnCommand, are turned into field number 1
 * or 2, and by default codes 1 and 3 go on to the bar as posted commands. The group paints only
 * its labels; the fields are child windows that paint themselves.
 */
#include "ui/controls/bar/bar_field_group.h"

#include <algorithm>
#include <cstring>

#include "foundation/ui/ui_resources.h"
#include "framework/core/exceptions.h"
#include "framework/doc/frame.h"
#include "framework/thread/thread.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"

IMPLEMENT_DYNAMIC(CBarField, CWnd)
IMPLEMENT_DYNAMIC(CBarFieldGroup, CBarField)
IMPLEMENT_DYNAMIC(CBarUnitSpin, CUnitSpinWnd)

namespace {

constexpr int ROW_SIDE_BY_SIDE = 14;
constexpr int ROW_STACKED = 22;

// A copy of `from` with `height`.
HFONT FontCopy(HFONT from, int height, bool swiss) {
  LOGFONTA lf;
  if (from == 0 || GetObjectA(from, sizeof lf, &lf) == 0) return 0;
  // A positive height is the character cell's height, and width 0 lets GDI choose a width that
  // suits it.
  lf.lfHeight = height;
  lf.lfWidth = 0;
  if (swiss) {
    // With the face name empty, GDI picks a font by family; the plain assignment also resets the
    // pitch to the default.
    lf.lfPitchAndFamily = FF_SWISS;
    lf.lfFaceName[0] = 0;
  }
  return CreateFontIndirectA(&lf);
}

POINT ScreenPoint(HWND window, UINT message, LPARAM lParam) {
  // The casts to short keep coordinates left of or above the primary screen negative: 0xFFF6
  // becomes -10, not 65526.
  POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  // Nonclient mouse messages already carry screen coordinates; converting them again would shift
  // the point.
  if (message < WM_NCMOUSEMOVE || message > WM_NCMBUTTONDBLCLK) ::ClientToScreen(window, &p);
  return p;
}

}  // namespace

HFONT BarFieldFont(HWND bar) { return BarFieldFontFor(bar, UiIsLargeFonts()); }

HFONT BarFieldFontFor(HWND bar, bool large) {
  static HFONT fonts[2] = {0, 0};
  HFONT& font = fonts[large ? 1 : 0];
  // A failed attempt leaves the slot null, so the next call tries again. Once a font is made,
  // `bar` no longer matters.
  if (font == 0 && bar)
    font = FontCopy(HFONT(::SendMessageA(bar, WM_GETFONT, 0, 0)),
                    large ? FIELD_FONT_HEIGHT + 1 : FIELD_FONT_HEIGHT, large);
  return font;
}

HFONT BarLabelFont() {
  static HFONT font = 0;
  if (font == 0) font = FontCopy(UiGetFont(), LABEL_FONT_HEIGHT, false);
  return font;
}

// The plain window item.

CBarField::~CBarField() {
  // For a group the fields are already gone here, since the derived destructor runs first.
  if (m_hWnd) DestroyWindow();
}

BOOL CBarField::PreCreateWindow(CREATESTRUCTA& cs) {
  cs.style &= ~DWORD(WS_VISIBLE);
  return CWnd::PreCreateWindow(cs);
}

LRESULT CBarField::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (BarCustomizeFilter(m_hWnd, bar, bar ? bar->m_hWnd : 0, message, wParam, lParam, &result))
    return result;
  return CWnd::WindowProc(message, wParam, lParam);
}

// The group.

CBarFieldGroup::CBarFieldGroup() {
  horzRect.right = horzRect.left + 75;
  vertRect.bottom = vertRect.top + 75;
}

CBarFieldGroup::~CBarFieldGroup() { DeleteFields(); }

// Each pointer is cleared before its field goes, since the field's loss of the focus on the
// way reaches the group's handlers.
void CBarFieldGroup::DeleteFields() {
  for (CUnitSpinWnd** slot : {&firstField, &secondField}) {
    CUnitSpinWnd* field = *slot;
    *slot = nullptr;
    delete field;
  }
}

void CBarFieldGroup::Delete() {
  // The fields go while their parent window still exists, and the base's part comes last.
  DeleteFields();
  if (m_hWnd) DestroyWindow();
  CBarField::Delete();
}

CUnitSpinWnd* CBarFieldGroup::CreateField(int) { return new CBarUnitSpin; }

bool CBarFieldGroup::HasLabel(int place) const {
  return !labelTexts[place].IsEmpty() || !IsRectEmpty(&labelImages[place]);
}

// Finds each label's size and makes each column as wide as the wider of its two rows. Left labels
// 12 and 20 pixels wide give a column of 20 and, with the gap of 2, a LeftMargin of 22.
void CBarFieldGroup::MeasureGroupLabels() {
  bool anyText = false;
  for (const CString& t : labelTexts) anyText = anyText || !t.IsEmpty();
  if (anyText && bar && bar->m_hWnd) {
    const HDC dc = ::GetDC(bar->m_hWnd);
    const HGDIOBJ old = SelectObject(dc, BarLabelFont());
    for (int i = 0; i < 4; ++i)
      if (!labelTexts[i].IsEmpty())
        GetTextExtentPoint32A(dc, labelTexts[i].GetString(), labelTexts[i].GetLength(),
                              &labelSizes[i]);
    // The label font is shared, so it must be out of the device context before that is released.
    SelectObject(dc, old);
    ::ReleaseDC(bar->m_hWnd, dc);
  }
  for (int i = 0; i < 4; ++i)
    if (!IsRectEmpty(&labelImages[i]))
      labelSizes[i] = {labelImages[i].right - labelImages[i].left,
                       labelImages[i].bottom - labelImages[i].top};
  leftColumnWidth = std::max(labelSizes[0].cx, labelSizes[1].cx);
  rightColumnWidth = std::max(labelSizes[2].cx, labelSizes[3].cx);
}

void CBarFieldGroup::Attach(CAppToolbar* owner, HFONT font) {
  BarLabelFont();
  // Rows are 14 pixels high side by side and 22 stacked; a second id doubles the total, for
  // example to 28.
  const int a = secondField || (fieldStyle & SPIN_SIDEBYSIDE) ? ROW_SIDE_BY_SIDE : ROW_STACKED;
  const int total = secondId ? 2 * a : a;
  horzRect.bottom = horzRect.top + total;
  // The window takes the face colour as its background.
  const LPCSTR cls = AfxRegisterWndClass(0, 0, HBRUSH(UINT_PTR(COLOR_BTNFACE + 1)));
  // If the window cannot be made, the item is not started and has no fields, which is why the
  // other methods test the field pointers.
  if (m_hWnd == 0 &&
      !CreateEx(0, cls, "", WS_CHILD, {0, 0, horzRect.right - horzRect.left, total}, owner,
                commandId))
    return;
  Init(owner, font);
  // Measuring text needs `bar`, so it follows Init; the margins must be ready before the fields
  // are laid out below.
  MeasureGroupLabels();
  // Fields that already exist are kept. An override of CreateField that returns null ends in the
  // memory exception.
  if (firstField == nullptr) firstField = CreateField(1);
  if (secondId && secondField == nullptr) secondField = CreateField(2);
  if (firstField == nullptr || (secondId && secondField == nullptr)) FwThrowMemoryException();
  FieldsCreated();
  // The fields under the labels; the second overlaps the first by a pixel.
  const int left = LeftMargin();
  // With an item 75 wide, a left margin of 22 and no right labels, the fields are 53 wide. Two
  // rows of 14 put the first field at 0 to 14 and the second at 13 to 27.
  const int width = (horzRect.right - horzRect.left) - left - RightMargin();
  const int h = secondId ? (horzRect.bottom - horzRect.top) / 2 : horzRect.bottom - horzRect.top;
  firstField->Create(fieldStyle, {left, 0, left + width, h}, this, int(commandId));
  if (secondField)
    secondField->Create(fieldStyle, {left, h - 1, left + width, h - 1 + a}, this, int(commandId));
  // This sets only the fields' own visible state; they appear on screen once the group window is
  // shown.
  for (CUnitSpinWnd* f : {firstField, secondField})
    if (f && f->m_hWnd)
      f->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void CBarFieldGroup::PaintLabels() {
  PAINTSTRUCT ps;
  const HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client;
  GetClientRect(&client);
  RECT fieldRect = {0, 0, 0, 0};
  if (firstField && firstField->m_hWnd) firstField->GetWindowRect(&fieldRect);
  // The rows follow the first field's real height, so the labels stay level with the fields.
  // Without a field window the height is 0.
  const int h = fieldRect.bottom - fieldRect.top;
  const bool on = IsWindowEnabled() != FALSE;
  for (int place = 0; place < 4; ++place) {
    // Places 0 and 1 are the left column, 2 and 3 the right, and odd places are row 2. Row 2
    // starts at h - 1 to match the one-pixel overlap of the fields.
    const bool left = place < 2, row2 = place % 2 == 1;
    RECT r = {left ? 0 : client.right - rightColumnWidth, row2 ? h - 1 : 0,
              left ? leftColumnWidth + 1 : client.right, row2 ? 2 * h - 1 : h};
    if (!labelTexts[place].IsEmpty())
      DrawLabelText(dc, BarLabelFont(), labelTexts[place].GetString(), r,
                    left ? DT_RIGHT : DT_LEFT, on);
    else if (!IsRectEmpty(&labelImages[place]))
      DrawLabelGlyph(dc, labelImages[place], r, on);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CBarFieldGroup::NotifyOwner(int code, int n) {
  if (bar == nullptr || bar->m_hWnd == 0) return;
  const int which = n == 1 ? firstId : n == 2 ? secondId : 0;
  // Posting lets the field's handler finish before the bar reacts. The bar gets the group's window
  // in lParam, so only the id tells the fields apart; an `n` other than 1 or 2 gives id 0.
  bar->PostMessage(WM_COMMAND, MAKEWPARAM(which, code), LPARAM(m_hWnd));
}

int CBarFieldGroup::CommitEdits() {
  int result = 0;
  for (CUnitSpinWnd* f : {firstField, secondField}) {
    // The answer starts afresh for each field, so a commit of the first field does not show in the
    // return value.
    result = 0;
    if (f == nullptr || f->m_hWnd == 0 || !f->GetModify()) continue;
    result = f->CommitText();
    if (result == 0) f->RevertText();
  }
  return result;
}

void CBarFieldGroup::RevertEdits() {
  for (CUnitSpinWnd* f : {firstField, secondField})
    if (f && f->m_hWnd) f->RevertText();
}

void CBarFieldGroup::SetItemWidth(int width) {
  CPropBarItem::SetItemWidth(width);
  for (CUnitSpinWnd* f : {firstField, secondField}) {
    if (f == nullptr || f->m_hWnd == 0) continue;
    RECT r;
    f->GetWindowRect(&r);
    // Only the width changes: an item 100 wide with margins of 22 and 0 leaves each field 78.
    f->SetWindowPos(nullptr, 0, 0, width - LeftMargin() - RightMargin(), r.bottom - r.top,
                    SWP_NOMOVE | SWP_NOZORDER);
  }
}

// The part of the item's width that is not editable text: both margins and the first field's spin
// buttons.
int CBarFieldGroup::LabelsWidth() const {
  return LeftMargin() + RightMargin() + (firstField ? firstField->buttonWidth : 0);
}

void CBarFieldGroup::Enable(BOOL enable) {
  // The two negations compare truth values, since a BOOL may be any nonzero number. An unchanged
  // state returns early and causes no repaint.
  if (m_hWnd && !IsWindowEnabled() == !enable) return;
  // Disabling a parent blocks its children's input but does not change their own state, so each
  // field is switched too.
  for (CUnitSpinWnd* f : {firstField, secondField})
    if (f && f->m_hWnd) f->EnableWindow(enable);
  CPropBarItem::Enable(enable);
}

// Moves the focus between the two fields and answers 1. From the second field forward, or the
// first backward, it answers 0, as there is no further field in the group.
int CBarFieldGroup::FocusStep(BOOL forward) {
  const HWND focus = ::GetFocus();
  CUnitSpinWnd* to = nullptr;
  if (firstField && focus == firstField->m_hWnd && forward) to = secondField;
  else if (secondField && focus == secondField->m_hWnd && !forward) to = firstField;
  if (to == nullptr || to->m_hWnd == 0) return 0;
  to->SetFocus();
  // Selecting all the text lets typing replace the old value at once.
  to->SetSel(0, -1);
  return 1;
}

void CBarFieldGroup::FocusItem() {
  // With Shift held, as when tabbing backward, the group is entered at its last field.
  CUnitSpinWnd* to = (GetKeyState(VK_SHIFT) & 0x8000) && secondField ? secondField : firstField;
  if (to == nullptr || to->m_hWnd == 0) return;
  to->SetFocus();
  to->SetSel(0, -1);
}

BOOL CBarFieldGroup::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  const UINT code = HIWORD(wParam);
  // A zero lParam means a menu or accelerator command, which must not be taken for a field's code.
  if (lParam != 0 && (code == EN_SETFOCUS || code == EN_KILLFOCUS || (code >= 1 && code <= 5))) {
    // Any sender but the current first field counts as 2. While DeleteFields runs this includes
    // the first field, whose pointer is already cleared, so handlers must allow for null fields.
    const int n = firstField && HWND(lParam) == firstField->m_hWnd ? 1 : 2;
    switch (code) {
      case EN_SETFOCUS: FieldSetFocus(n); break;
      case EN_KILLFOCUS: FieldKillFocus(n); break;
      case 1: FieldCode1(n); break;
      case 2: FieldCode2(n); break;
      case 3: FieldCode3(n); break;
      case 4: FieldCode4(n); break;
      default: FieldCode5(n); break;
    }
    return TRUE;
  }
  // Other commands are sent on unchanged and finish before this returns.
  if (bar && bar->m_hWnd) bar->SendMessage(WM_COMMAND, wParam, lParam);
  return TRUE;
}

LRESULT CBarFieldGroup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Outside customising, a press on the group's own area goes to the bar. While customising,
  // everything but painting falls through to the filter in CBarField.
  if (!IsCustomizeDrag()) {
    switch (message) {
      case WM_LBUTTONDOWN:
        BarPress(bar, ScreenPoint(m_hWnd, message, lParam));
        return 0;
      case WM_PAINT: PaintLabels(); return 0;
      default: break;
    }
  } else if (message == WM_PAINT) {
    PaintLabels();
    return 0;
  }
  // The labels are drawn differently when disabled, so both label strips are invalidated once the
  // base has handled the change.
  if (message == WM_ENABLE) {
    const LRESULT result = CBarField::WindowProc(message, wParam, lParam);
    RECT client;
    GetClientRect(&client);
    const RECT left = {0, 0, leftColumnWidth + 1, client.bottom};
    const RECT right = {client.right - rightColumnWidth + 1, 0, client.right, client.bottom};
    InvalidateRect(&left, TRUE);
    InvalidateRect(&right, TRUE);
    return result;
  }
  return CBarField::WindowProc(message, wParam, lParam);
}

// The field.

CBarUnitSpin::CBarUnitSpin() {
  sideGap = 2;
  sideInset = 2;
  barHeight = 1;
}

BOOL CBarUnitSpin::PreCreateWindow(CREATESTRUCTA& cs) {
  // The edge is removed after the base call, so a style set there cannot bring it back.
  const BOOL result = CUnitSpinWnd::PreCreateWindow(cs);
  cs.dwExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
  return result;
}

void CBarUnitSpin::SetupFont() {
  const HWND parent = ::GetParent(m_hWnd);
  // The field's parent is the group and the group's parent is the bar, whose font is wanted.
  const HFONT font = BarFieldFont(parent ? ::GetParent(parent) : HWND(0));
  SendMessage(WM_SETFONT, WPARAM(font), TRUE);
}

void CBarUnitSpin::Release(int released) {
  CUnitSpinWnd::Release(released);
  // If the focus has already moved elsewhere, it is left there. Without an active frame, the null
  // below leaves no window with the focus.
  if (::GetFocus() != m_hWnd) return;
  auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  CFrameWnd* active = main ? main->GetActiveFrame() : nullptr;
  ::SetFocus(active ? active->m_hWnd : HWND(0));
}

// The cast crosses from the window base to the item base, and gives null when the parent is not a
// bar item.
CPropBarItem* CBarUnitSpin::GroupItem() const { return dynamic_cast<CPropBarItem*>(GetParent()); }

LRESULT CBarUnitSpin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CPropBarItem* item = GroupItem();
  CAppToolbar* owner = item ? item->bar : nullptr;
  LRESULT result = 0;
  // The filter gets the group's window as the parent, not the bar's.
  if (item &&
      BarCustomizeFilter(m_hWnd, owner, ::GetParent(m_hWnd), message, wParam, lParam, &result))
    return result;
  // A press on the nonclient area reported as HTVSCROLL goes to the bar and never reaches the spin
  // field.
  if (message == WM_NCLBUTTONDOWN && wParam == HTVSCROLL && owner) {
    BarPress(owner, ScreenPoint(m_hWnd, message, lParam));
    return 0;
  }
  return CUnitSpinWnd::WindowProc(message, wParam, lParam);
}
