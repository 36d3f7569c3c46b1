/*
 * Runs a slider as a bar item with an optional number box to its right. Both are children of the
 * bar, so the item's methods must move, show, enable and set the font of the box separately.
 * Scrolling and redrawing position changes rewrite the box's text; when the box loses the focus,
 * its number is set on the slider and reported through OnThumbPosition. The box's width enters the
 * item's size only on horizontal sides.
 */
#include "ui/controls/bar/bar_slider.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "framework/core/exceptions.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"

IMPLEMENT_DYNAMIC(CBarSlider, CSliderCtrl)

BEGIN_MESSAGE_MAP(CBarSlider, CSliderCtrl)
  ON_WM_HSCROLL_REFLECT()
  ON_WM_VSCROLL_REFLECT()
END_MESSAGE_MAP()

namespace {

constexpr int BOX_FRAME = 8;  // the box's edges and a little air around its digits

bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

BOOL CBarTrackbarCtrl::Create(const RECT& rect, CWnd* parent, UINT id) {
  // The window is an edit control, created hidden; Show or SetOrientation makes it visible.
  return CWnd::CreateEx(WS_EX_CLIENTEDGE, WC_EDITA, "", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, rect,
                        parent, id);
}

LRESULT CBarTrackbarCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool mouse = (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
                     (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
  if (mouse && IsCustomizeDrag()) {
    // The press goes to the slider at the matching point, which drags the item.
    if (message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN) {
      // Nonclient presses are already in screen coordinates, so only a client press is converted
      // before both are mapped to the slider.
      POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
      if (message == WM_LBUTTONDOWN) ClientToScreen(&p);
      slider->ScreenToClient(&p);
      slider->PostMessage(WM_LBUTTONDOWN, wParam, MAKELPARAM(p.x, p.y));
    }
    return 0;
  }
  switch (message) {
    case WM_CHAR:
      // Digits, minus and backspace pass; other characters are dropped, Enter and Tab included.
      if ((wParam >= '0' && wParam <= '9') || wParam == '-' || wParam == VK_BACK) break;
      return 0;
    case WM_KILLFOCUS: {
      const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
      CString text;
      GetWindowText(text);
      // Empty text or a lone minus reads as 0.
      const int pos = std::atoi(text.GetString());
      // The trackbar limits the value to its range, and the box is rewritten from the result: 150
      // typed into a range of 0 to 100 becomes 100 in both. The hook then gets the limited
      // position.
      slider->SendMessage(TBM_SETPOS, TRUE, pos);
      slider->RefreshBox();
      slider->OnThumbPosition(slider->GetPos());
      return result;
    }
    default: break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

CBarSlider::CBarSlider() { horzRect = {0, 0, 50, 22}; vertRect = {0, 0, 22, 50}; }

CBarSlider::~CBarSlider() {
  if (numberBox) {
    // The box is the bar's child, so destroying the slider's window would not remove it.
    if (numberBox->m_hWnd) numberBox->DestroyWindow();
    delete numberBox;
    numberBox = nullptr;
  }
  if (m_hWnd) DestroyWindow();
}

BOOL CBarSlider::PreCreateWindow(CREATESTRUCTA& cs) {
  cs.style &= ~DWORD(WS_VISIBLE);
  return CSliderCtrl::PreCreateWindow(cs);
}

void CBarSlider::MakeBox() {
  // Repeated calls are harmless: an existing box is kept, and nothing is made without a bar to
  // hold it.
  if (numberBox || !hasBox || bar == nullptr) return;
  numberBox = MakeNumberBox();
  if (numberBox == nullptr) FwThrowMemoryException();
  if (!numberBox->Create({0, 0, boxWidth, sliderHeight}, bar, commandId)) {
    delete numberBox;
    numberBox = nullptr;
    // Clearing the flag after a failure stops further attempts and keeps the size methods from
    // reserving room.
    hasBox = 0;
    return;
  }
  MeasureBox();
  RefreshBox();
}

void CBarSlider::Attach(CAppToolbar* owner, HFONT font) {
  if (m_hWnd == 0 && owner) {
    const RECT r = horzRect;
    Create(WS_CHILD | WS_TABSTOP | sliderStyle, {0, 0, r.right - r.left, r.bottom - r.top}, owner,
           commandId);
  }
  // MakeBox runs before InitItem and returns at once without `bar`, so it is set here.
  bar = owner;
  if (m_hWnd) {
    RECT w;
    GetWindowRect(&w);
    // The slider's width limits the box's width in MeasureBox, and this height becomes the box's
    // height.
    sliderWidth = w.right - w.left;
    sliderHeight = UiIsLargeFonts() ? 22 : w.bottom - w.top;
  }
  MakeBox();
  InitItem(owner, font, this);
}

void CBarSlider::RefreshBox(int pos) {
  if (numberBox == nullptr || numberBox->m_hWnd == 0) return;
  char text[16];
  // A `pos` of -1 asks for the slider's own position.
  std::snprintf(text, sizeof text, "%d", pos == -1 ? GetPos() : pos);
  numberBox->SetWindowText(text);
}

void CBarSlider::MeasureBox() {
  if (numberBox == nullptr || numberBox->m_hWnd == 0) return;
  const HDC dc = ::GetDC(numberBox->m_hWnd);
  const HGDIOBJ old = SelectObject(dc, HGDIOBJ(numberBox->SendMessage(WM_GETFONT)));
  int widest = 0;
  // Both ends are measured because the minimum can be the wider text: in a range of -100 to 100 it
  // is the minus sign that decides.
  for (int end : {GetRangeMin(), GetRangeMax()}) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d", end);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, n, &size);
    widest = std::max(widest, int(size.cx) + BOX_FRAME);
  }
  SelectObject(dc, old);
  ::ReleaseDC(numberBox->m_hWnd, dc);
  // The box may take at most boxPercent of the slider's width. If the digits need 32, the slider
  // is 50 wide and boxPercent is 50, the box gets 25.
  boxWidth = std::min(widest, sliderWidth * boxPercent / 100);
  boxSized = 1;
  numberBox->SetWindowPos(nullptr, 0, 0, boxWidth, sliderHeight, SWP_NOMOVE | SWP_NOZORDER);
}

void CBarSlider::PlaceBox() {
  if (!BoxShown() || m_hWnd == 0) return;
  RECT s;
  GetWindowRect(&s);
  // The box is placed in the bar's coordinates, so the slider's screen rectangle is converted
  // first.
  bar->ScreenToClient(&s);
  // Centres the box on the slider: a slider at 4, 30 high, with a box 22 high puts the box at 8.
  const int y = s.top + ((s.bottom - s.top) - sliderHeight) / 2;
  numberBox->SetWindowPos(nullptr, s.right + SLIDER_BOX_GAP, y, boxWidth, sliderHeight,
                          SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBarSlider::GetRect(RECT* out, int side) const {
  CPropBarItem::GetRect(out, side);
  // SIDE_OWN stands for the current orientation and must be resolved before the test for a
  // vertical side.
  if (side == SIDE_OWN) side = orientation;
  if (!SideIsVertical(side) && hasBox && numberBox) out->right += boxWidth + SLIDER_BOX_GAP;
}

int CBarSlider::LabelsWidth() const {
  const bool box = Horizontal() && hasBox && numberBox;
  return CPropBarItem::LabelsWidth() + (box ? boxWidth + SLIDER_BOX_GAP : 0);
}

void CBarSlider::MoveTo(int x, int y) {
  CPropBarItem::MoveTo(x, y);
  PlaceBox();
}

void CBarSlider::Show(BOOL show) {
  CPropBarItem::Show(show);
  // The box appears only on horizontal bars, even when the item is shown.
  if (numberBox && numberBox->m_hWnd)
    numberBox->ShowWindow(show && Horizontal() ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CBarSlider::SetItemWidth(int width) {
  // `width` covers the box and the gap, so the slider gets only the rest. The box is placed again
  // afterwards because the slider's right edge has moved.
  const int box = Horizontal() && hasBox && numberBox ? boxWidth + SLIDER_BOX_GAP : 0;
  SendMessage(WM_SETREDRAW, FALSE);
  CPropBarItem::SetItemWidth(width - box);
  SendMessage(WM_SETREDRAW, TRUE);
  PlaceBox();
}

void CBarSlider::Enable(BOOL enable) {
  CPropBarItem::Enable(enable);
  if (numberBox && numberBox->m_hWnd) numberBox->EnableWindow(enable);
}

void CBarSlider::SetFont(HFONT font) {
  CPropBarItem::SetFont(font);
  if (numberBox && numberBox->m_hWnd) {
    numberBox->SendMessage(WM_SETFONT, WPARAM(font), FALSE);
    // The digits' width depends on the font, so the box is measured again.
    MeasureBox();
  }
}

void CBarSlider::SetOrientation(int side) {
  CPropBarItem::SetOrientation(side);
  // Until the item is placed, only the stored side changes.
  if (!placed) return;
  if (Horizontal()) MakeBox();
  if (numberBox && numberBox->m_hWnd)
    numberBox->ShowWindow(Horizontal() && IsVisible() ? SW_SHOWNOACTIVATE : SW_HIDE);
}

BOOL CBarSlider::HasItemFocus() const {
  return CPropBarItem::HasItemFocus() ||
         (numberBox && numberBox->m_hWnd && ::GetFocus() == numberBox->m_hWnd);
}

// Steps forward from slider to box and backward from box to slider; 0 means there is no further
// stop in this item.
int CBarSlider::FocusStep(BOOL forward) {
  if (!BoxShown()) return 0;
  const HWND focus = ::GetFocus();
  if (forward && focus == m_hWnd) {
    numberBox->SetFocus();
    numberBox->SetSel(0, -1);
    return 1;
  }
  if (!forward && focus == numberBox->m_hWnd) {
    SetFocus();
    return 1;
  }
  return 0;
}

void CBarSlider::FocusItem() {
  if (Held(VK_SHIFT) && BoxShown()) {
    numberBox->SetFocus();
    numberBox->SetSel(0, -1);
  } else {
    SetFocus();
  }
}

void CBarSlider::OnScroll(UINT code, UINT pos) {
  // `pos` counts only for the two thumb codes; for others the slider is asked. The cast to short
  // keeps negative positions, so 0xFFFB is -5. The box is updated first, so the hooks below see
  // the new text.
  RefreshBox(code == TB_THUMBPOSITION || code == TB_THUMBTRACK ? int(short(pos)) : -1);
  switch (code) {
    case TB_LINEUP: OnLineUp(); break;
    case TB_LINEDOWN: OnLineDown(); break;
    case TB_PAGEUP: OnPageUp(); break;
    case TB_PAGEDOWN: OnPageDown(); break;
    case TB_THUMBPOSITION: OnThumbPosition(int(short(pos))); break;
    case TB_THUMBTRACK: OnThumbTrack(int(short(pos))); break;
    case TB_TOP: OnTop(); break;
    case TB_BOTTOM: OnBottom(); break;
    case TB_ENDTRACK: OnEndTrack(); break;
    default: break;
  }
}

LRESULT CBarSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (BarCustomizeFilter(m_hWnd, bar, bar ? bar->m_hWnd : 0, message, wParam, lParam, &result))
    return result;
  // The slider handles the message first, so that RefreshBox reads the new position. TBM_SETPOS
  // with a zero wParam, which asks for no redraw, leaves the box's text alone.
  result = CSliderCtrl::WindowProc(message, wParam, lParam);
  if (message == TBM_SETPOS && wParam) RefreshBox();
  return result;
}
