/*
 * Builds the child windows a pane bar hosts and draws the progress pane's text beside or above a
 * separate progress control. LayoutFor turns flags, strings and font measurements into three
 * rectangles: Create and Layout place the control by one, and OnPaint draws the texts into the
 * other two. SetRange and SetPos change the percentage and invalidate just the label. Flags, fill
 * and texts must be set before a layout, which reads them.
 */
#include "ui/frame/pane_windows.h"

#include <algorithm>

#include "foundation/ui/ui_resources.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/wm_entries.h"
#include "platform/comctl/progress.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/metrics.h"
#include "ui/frame/pane_bar.h"

IMPLEMENT_DYNCREATE(CBarPaneWnd, CWnd)
IMPLEMENT_DYNCREATE(CProgressPaneWnd, CBarPaneWnd)

BEGIN_MESSAGE_MAP(CBarPaneWnd, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CProgressPaneWnd, CBarPaneWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr UINT STR_PROGRESS_LABEL = 21971;
constexpr UINT STR_ESC_CANCELS = 21894;
constexpr UINT STR_ESC_NOTED = 21896;
// What the percentage is measured with.
constexpr const char* PERCENT_SAMPLE = "100%";
constexpr int GAP = 5;

CString StringOf(UINT id) {
  CString text;
  if (id) text.LoadString(id);
  return text;
}

// Holds the screen's device context, so text can be measured before the pane has a window, as
// Create does. The font is the one OnPaint selects, so measured and drawn widths agree; it is put
// back before the context is released.
struct TextMeasure {
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, PaneBarFont());
  ~TextMeasure() {
    SelectObject(dc, old);
    ReleaseDC(0, dc);
  }
  int Width(const CString& text) const {
    SIZE size = {0, 0};
    if (!text.IsEmpty()) GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    return size.cx;
  }
  int Height() const {
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    return tm.tmHeight;
  }
};

}  // namespace

BOOL CBarPaneWnd::Create(CPaneBar* bar, const PaneCreateParams* params) {
  m_fill = params ? params->fill : 0;
  bar->GetPaneArea(&m_pane);
  return CWnd::Create(FW_BAR_CLASS, nullptr, WS_CHILD | WS_VISIBLE, m_pane, bar, PANE_WINDOW_ID);
}

int CBarPaneWnd::GetWidth(int) { return -1; }

void CBarPaneWnd::MoveTo(int left, int top, int right, int bottom) {
  m_pane = {left, top, right, bottom};
  ::SetWindowPos(m_hWnd, HWND_TOP, left, top, right - left, bottom - top, SWP_NOACTIVATE);
}

void CBarPaneWnd::OnLButtonDblClk(UINT, CPoint) {
  if (CWnd* parent = GetParent(); parent && parent->IsKindOf(RUNTIME_CLASS(CPaneBar)))
    static_cast<CPaneBar*>(parent)->TogglePosition();
}

CProgressPaneWnd::CProgressPaneWnd() { m_pane = {0, 2, 0, 0}; }

BOOL CProgressPaneWnd::Create(CPaneBar* bar, const PaneCreateParams* params) {
  m_flags = params ? params->flags : PROGRESS_LABEL | PROGRESS_PERCENT;
  m_fill = params ? params->fill : 0;
  // SetTexts reads m_flags and m_fill, and LayoutFor measures the strings it loads, so these steps
  // keep their order.
  SetTexts(params ? params->labelId : 0, params ? params->secondId : 0);
  bar->GetPaneArea(&m_pane);
  LayoutFor(m_pane.right - m_pane.left, m_pane.bottom - m_pane.top);
  if (!CWnd::Create(FW_BAR_CLASS, nullptr, WS_CHILD | WS_VISIBLE, m_pane, bar, PANE_WINDOW_ID))
    return FALSE;
  ProgressRegisterClass();
  return m_control.Create(PROGRESS_CLASSA, nullptr, WS_CHILD | WS_VISIBLE, m_controlRect, this,
                          PROGRESS_CONTROL_ID);
}

// An explicit id wins over the flags. The rectangles are left alone, so a pane already laid out
// needs Layout afterwards.
void CProgressPaneWnd::SetTexts(UINT labelId, UINT secondId) {
  m_label = StringOf(labelId ? labelId : (m_flags & PROGRESS_LABEL) ? STR_PROGRESS_LABEL : 0);
  m_second.Empty();
  if (!m_fill) return;
  if (secondId)
    m_second = StringOf(secondId);
  else if (m_flags & PROGRESS_ESC_CANCELS)
    m_second = StringOf(STR_ESC_CANCELS);
  else if (m_flags & PROGRESS_ESC_NOTED)
    m_second = StringOf(STR_ESC_NOTED);
}

// The control is 150 x 12; a label wider than that narrows it by up to 75 when the two stand
// side by side. A pane tall enough stacks the label above the control.
int CProgressPaneWnd::LayoutFor(int width, int height) {
  const TextMeasure measure;
  const int h = measure.Height();
  const bool stack = height >= h + PROGRESS_CONTROL_HEIGHT;
  // The 17 is a gap of 5 plus the control's 12. With a font height of 13 and a pane 40 high, top
  // is (40 - 30) / 2 = 5, the control runs from 23 to 35, and 5 remain below it.
  const int top = (height - (stack ? h + 17 : PROGRESS_CONTROL_HEIGHT)) / 2;
  const int secondWidth = m_second.IsEmpty() ? 0 : measure.Width(m_second) + 4;
  int labelWidth = measure.Width(m_label) + 4;
  // Room for "100%" is reserved from the start, so the layout holds still while the number grows.
  if (m_flags & PROGRESS_PERCENT) labelWidth += measure.Width(PERCENT_SAMPLE) + (m_label.IsEmpty() ? 4 : 0);
  int control = PROGRESS_CONTROL_WIDTH;
  if (!stack && labelWidth > PROGRESS_CONTROL_WIDTH)
    control -= std::min(labelWidth - PROGRESS_CONTROL_WIDTH, PROGRESS_CONTROL_WIDTH / 2);
  // Side by side, a labelWidth of 190 leaves a control of 110 and needs 190 + 5 + 110 + 4 = 309;
  // the label then spans 0 to 190 and the control 195 to 305.
  const int needed = stack ? std::max(labelWidth, control) + 4 : labelWidth + GAP + control + 4;
  const int right = m_fill ? width : needed - 4;
  const int controlTop = stack ? top + h + 5 : top;
  m_controlRect = {right - control, controlTop, right, controlTop + PROGRESS_CONTROL_HEIGHT};
  if (stack)
    m_labelRect = {right - labelWidth, top, right, top + h};
  else
    m_labelRect = {m_controlRect.left - GAP - labelWidth, 0, m_controlRect.left - GAP, height};
  m_secondRect = {0, 0, secondWidth, height};
  return needed;
}

void CProgressPaneWnd::Layout() {
  CRect client;
  // A size message can arrive while Create is still running, before the control exists, hence the
  // checks on both handles.
  if (m_hWnd) GetClientRect(client);
  LayoutFor(client.Width(), client.Height());
  if (m_control.m_hWnd)
    m_control.SetWindowPos(nullptr, m_controlRect.left, m_controlRect.top,
                           m_controlRect.right - m_controlRect.left,
                           m_controlRect.bottom - m_controlRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_hWnd) Invalidate(TRUE);
}

int CProgressPaneWnd::GetWidth(int height) {
  if (height == 0) height = m_pane.bottom - m_pane.top;
  // For a pane that does not fill, asking also rewrites the rectangles for the asked height; they
  // stay so until the next layout.
  return m_fill ? m_pane.right - m_pane.left : LayoutFor(m_pane.right - m_pane.left, height);
}

void CProgressPaneWnd::SetRange(int low, int high) {
  if (m_control.m_hWnd) m_control.SendMessage(PBM_SETRANGE, 0, MAKELONG(low, high));
  m_span = std::abs(high - low);
  if (m_flags & PROGRESS_PERCENT) {
    m_percent.Empty();
    if (m_hWnd) InvalidateRect(&m_labelRect, FALSE);
  }
}

// Without a span there is no percentage to show.
int CProgressPaneWnd::SetPos(int position) {
  if (m_control.m_hWnd == 0) return -1;
  if ((m_flags & PROGRESS_PERCENT) && position != m_lastPos) {
    m_percent.Empty();
    // Multiplying first keeps the integer division useful: in a range of 0 to 200, position 50
    // gives 5000 / 200 = 25%.
    if (m_span > 0) m_percent.Format("%d%%", position * 100 / m_span);
    InvalidateRect(&m_labelRect, FALSE);
  }
  m_lastPos = (int)m_control.SendMessage(PBM_SETPOS, (WPARAM)position) & 0xFFFF;
  return m_lastPos;
}

int CProgressPaneWnd::GetPos() const {
  return m_control.m_hWnd ? (int)m_control.SendMessage(PBM_GETPOS) : -1;
}

// Only the control goes; the pane and its texts stay, and SetPos and GetPos answer -1 from then
// on.
void CProgressPaneWnd::StopProgress() {
  if (m_control.m_hWnd) m_control.DestroyWindow();
}

BOOL CProgressPaneWnd::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(client);
  dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void CProgressPaneWnd::OnPaint() {
  CPaintDC dc(this);
  HGDIOBJ old = ::SelectObject(dc.m_hDC, PaneBarFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  constexpr UINT LINE = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (!m_second.IsEmpty()) {
    CRect second(m_secondRect);
    dc.DrawText(m_second, second, DT_LEFT | LINE);
  }
  if (m_flags & (PROGRESS_LABEL | PROGRESS_PERCENT)) {
    CRect label(m_labelRect);
    // SetRange and SetPos invalidate the label without erasing, and the text is drawn
    // transparently, so the old percentage must be painted over here first.
    dc.FillSolidRect(label, GetSysColor(COLOR_BTNFACE));
    CString text = m_label;
    if (!m_percent.IsEmpty()) text += (text.IsEmpty() ? "" : " ") + m_percent;
    dc.DrawText(text, label, DT_RIGHT | LINE);
  }
  ::SelectObject(dc.m_hDC, old);
}
