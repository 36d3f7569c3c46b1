/*
 * Lets the user choose a zoom on a private copy of the preview's layout and shows sample text at
 * that size. Button clicks and percentage changes arrive in OnCommand, which updates m_copy; when
 * the zoom was set anew, ShowZoom brings the controls in line and the sample is invalidated, and
 * its OnPaint reads the zoom back from m_copy. Only OnOK writes to the caller's layout, so that
 * layout must outlive the dialog.
 */
#include "print/preview/ui/zoom_dlg.h"

#include <algorithm>
#include <cmath>

#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/units.h"
#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "print/preview/ui/preview_frame.h"
#include "print/preview/ui/print_preview.h"
#include "ui/controls/value_field_api.h"

namespace {

// The presets of buttons 1002 to 1006, in per cent.
constexpr int kPresets[] = {200, 100, 75, 50, 25};
// A whole number, a range message, no units in the menu, no menu item 0xD000.
constexpr uint32_t kPercentStyle = VF_HIDE_D000 | VF_NO_UNIT_MENU | VF_RANGE_MESSAGE;
constexpr double kPercentMin = 1, kPercentMax = 10000;
constexpr int kPercentUnits[] = {UNIT_COUNT_WHOLE, -1};
constexpr char kSampleFace[] = "DejaVu Sans";

// Rounds to the nearest whole per cent, so a factor of 0.754 counts as 75 and matches that preset.
long Percent(const CPreviewLayout& layout) { return std::lround(layout.GetZoom() * 100); }

}  // namespace

int PreviewZoomRadio(const CPreviewLayout& layout) {
  // A fit wins over a matching percentage: a fit that comes out at exactly 100 still selects its
  // own button. Modes and button ids run in step, so PVZ_SHEET + 2 gives 1007 + 2 = 1009.
  if (layout.zoomMode >= PVZ_SHEET && layout.zoomMode <= PVZ_CONTENT)
    return CPreviewDlg12309::ID_FIT_FIRST + layout.zoomMode - PVZ_SHEET;
  const long percent = Percent(layout);
  for (int i = 0; i < int(std::size(kPresets)); ++i)
    if (kPresets[i] == percent) return CPreviewDlg12309::ID_PRESET_FIRST + i;
  return CPreviewDlg12309::ID_OTHER;
}

int PreviewSampleFontSize(double zoom) {
  const double tenths = zoom * PRV_SAMPLE_POINTS;
  // A zoom of 0.75 gives 75 tenths, or 7.5 points; 0.1 gives 10, which is raised to 15. The upper
  // cap keeps the conversion to int in range, and a NaN fails the comparison and takes the least
  // size.
  return tenths > PRV_SAMPLE_POINTS_LEAST ? int(std::min(tenths, 1e6)) : PRV_SAMPLE_POINTS_LEAST;
}

// The divisor is 72 points per inch times ten tenths: 100 tenths at 96 dpi give 13 pixels. The
// negative height asks for character height without the internal leading.
HFONT PreviewSampleFont(HDC dc, double zoom) {
  return CreateFontA(-MulDiv(PreviewSampleFontSize(zoom), GetDeviceCaps(dc, LOGPIXELSY), 720), 0, 0, 0, FW_NORMAL,
                     0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kSampleFace);
}

// --- The sample

BEGIN_MESSAGE_MAP(CPreviewSampleWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CPreviewSampleWnd::OnPaint() {
  PAINTSTRUCT ps;
  const HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // Drawn in a bitmap of the client's size, then copied in one go.
  const HDC memory = CreateCompatibleDC(dc);
  // Made from dc, not memory: a new memory DC holds a monochrome bitmap, and a bitmap compatible
  // with it would be monochrome too.
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  const HGDIOBJ oldPen = SelectObject(memory, GetStockObject(BLACK_PEN));
  const HGDIOBJ oldBrush = SelectObject(memory, GetStockObject(WHITE_BRUSH));
  Rectangle(memory, 0, 0, client.right, client.bottom);

  const HFONT font = PreviewSampleFont(dc, m_dialog->m_copy.GetZoom());
  const HGDIOBJ oldFont = SelectObject(memory, font);
  SetTextColor(memory, RGB(0, 0, 0));
  SetBkColor(memory, RGB(255, 255, 255));
  TEXTMETRICA metrics = {};
  GetTextMetricsA(memory, &metrics);
  // If reading the metrics fails, tmHeight stays 0, and the loop below would never advance without
  // this least step of 1.
  const int lineHeight = std::max<int>(metrics.tmHeight, 1);
  const RECT inner = {PRV_SAMPLE_INSET, PRV_SAMPLE_INSET, client.right - PRV_SAMPLE_INSET,
                      client.bottom - PRV_SAMPLE_INSET};
  // Keeps wide text and a partly fitting last line off the black border.
  IntersectClipRect(memory, inner.left, inner.top, inner.right, inner.bottom);
  const CString text = ResLoadString(PRV_STR_ZOOM_SAMPLE);
  for (int y = inner.top; y < inner.bottom; y += lineHeight) {
    RECT line = {inner.left, y, inner.right, y + lineHeight};
    DrawTextA(memory, text, -1, &line, DT_CENTER | DT_SINGLELINE);
  }
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);

  // The old objects go back first, because a font or bitmap must not be deleted while selected
  // into a DC. The stock pen and brush need no deletion.
  SelectObject(memory, oldFont);
  SelectObject(memory, oldBrush);
  SelectObject(memory, oldPen);
  SelectObject(memory, oldBitmap);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ::EndPaint(m_hWnd, &ps);
}

// --- The dialog

IMPLEMENT_DYNAMIC(CPreviewDlg12309, CHelpDlg)

CPreviewDlg12309::CPreviewDlg12309(CPrintPreview* preview, CPreviewLayout* layout)
    : CHelpDlg(PRV_ZOOM_TEMPLATE, 0, nullptr, 0, preview ? preview->frame : nullptr),
      m_preview(preview),
      m_layout(layout),
      m_sample(this) {
  // The layout is dereferenced here and must not be null, whereas a null preview only means a
  // dialog without a parent frame.
  m_copy.CopyFrom(*layout);
}

BOOL CPreviewDlg12309::OnInitDialog() {
  const BOOL result = CHelpDlg::OnInitDialog();
  AppGetHelpPath(m_helpPath, sizeof m_helpPath);
  VfAttach(m_hWnd, ID_PERCENT, kPercentStyle, 0, 0, 0, nullptr);
  VfSetLimits(m_hWnd, ID_PERCENT, kPercentMin, kPercentMax, double(Percent(m_copy)), kPercentUnits,
              UNIT_COUNT_WHOLE, 0, 0, UNIT_COUNT_WHOLE);
  // The field needs no update, since VfSetLimits has just been given the percentage.
  ShowZoom(false);
  m_sample.SubclassDlgItem(ID_SAMPLE, this);
  return result;
}

// OnCommand passes false when the change came from the field itself, so that only the radio button
// follows.
void CPreviewDlg12309::ShowZoom(bool field) {
  CheckRadioButton(m_hWnd, ID_PRESET_FIRST, ID_OTHER, PreviewZoomRadio(m_copy));
  if (field) VfSetValue(m_hWnd, ID_PERCENT, double(Percent(m_copy)), UNIT_COUNT_WHOLE);
}

BOOL CPreviewDlg12309::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // Stays false for ID_OTHER, which keeps the factor and needs no redraw. ShowZoom is not called
  // there either: at 100 per cent it would move the check straight back to the preset.
  bool changed = false;
  if (code == BN_CLICKED && id >= ID_PRESET_FIRST && id <= ID_PRESET_LAST) {
    // Button 1004 has index 2, so it sets 75 / 100.0 = 0.75.
    m_copy.SetZoom(kPresets[id - ID_PRESET_FIRST] / 100.0);
    ShowZoom(true);
    changed = true;
  } else if (code == BN_CLICKED && id >= ID_FIT_FIRST && id <= ID_FIT_LAST) {
    m_copy.FitMode(PVZ_SHEET + id - ID_FIT_FIRST);
    ShowZoom(true);
    changed = true;
  } else if (code == BN_CLICKED && id == ID_OTHER) {
    // The factor shown rules from now on, as after any zoom factor.
    m_copy.zoomMode = PVZ_FREE;
  } else if (id == ID_PERCENT && (code == VFN_COMMITTED || code == VFN_STEPPED)) {
    m_copy.SetZoom(VfGetValue(m_hWnd, ID_PERCENT, UNIT_COUNT_WHOLE) / 100.0);
    // Typing 50 thus checks the 50 per cent preset, not the button for other factors.
    ShowZoom(false);
    changed = true;
  }
  if (changed && m_sample.m_hWnd) ::InvalidateRect(m_sample.m_hWnd, nullptr, TRUE);
  return CHelpDlg::OnCommand(wParam, lParam);
}

void CPreviewDlg12309::OnOK() {
  m_layout->CopyFrom(m_copy);
  CHelpDlg::OnOK();
}
