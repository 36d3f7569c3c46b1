/*
 * Edits a working copy of the display settings. The constructor gathers the values from the
 * preferences object, the mask overlay, the checkerboard, the channel tint and the placement
 * switch; OnInitDialog attaches the controls and builds the preview image. DoDataExchange moves
 * the snap distance, grid style and switches between members and controls, while colours and
 * calibration change in m_colors and m_calibration as soon as they are chosen. OnOK writes the
 * members back and notifies the views and panels, so it relies on a saving exchange having run
 * first.
 */
#include "ui/shell/prefs_display_page.h"

#include "color/cms_context.h"
#include "color/convert.h"
#include "color/ui/color_combo.h"
#include "document/docclass/image_document.h"
#include "foundation/app_handles.h"
#include "foundation/ui/placement.h"
#include "foundation/report.h"
#include "foundation/units.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "raster/fills/pattern.h"
#include "raster/image.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "tools/settings/panel_notify.h"
#include "ui/options/combo_ids.h"
#include "ui/options/scale_dialog.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_view.h"
#include "ui/shell/path_text.h"
#include "ui/shell/preferences.h"
#include "ui/shell/prefs_fields.h"
#include "ui/shell/view_paint.h"

namespace {

// Indexed by the MARKER to CHECKER_2 enum, so the order here must match it: m_colors[i] belongs to
// the drop-down COLOR_IDS[i].
constexpr int COLOR_IDS[CPrefsDisplayPage::COLORS] = {
    CPrefsDisplayPage::ID_MARKER_COLOR, CPrefsDisplayPage::ID_GRID_COLOR,
    CPrefsDisplayPage::ID_MASK_COLOR, CPrefsDisplayPage::ID_CHECKER_1,
    CPrefsDisplayPage::ID_CHECKER_2};
constexpr UINT STR_GRID_STYLE_FIRST = 5011;
constexpr int GRID_STYLES = 3;
constexpr int PALETTE_DEPTH = 8;  // the screen palette matters only on an 8-bit screen
constexpr UINT MSG_PALETTE_CHANGED = 783;
constexpr int PANEL_CHANNELS = 12007, PANEL_12024 = 12024;
constexpr UINT MSG_PANEL_1249 = 1249;
constexpr int PREVIEW_IMAGE_TYPE = 1;  // 24-bit RGB

// The measuring units counted in metres, whose screen calibration is shown per metre.
bool IsMetric(int unit) {
  return unit == UNIT_MILLIMETRE || unit == UNIT_CENTIMETRE || unit == UNIT_MICROMETRE ||
         unit == UNIT_KILOMETRE;
}

// The colour depth of the shell's display, or 0 without one; 0 counts as neither a palette screen
// nor a deeper one, so both screen switches are then disabled.
int DisplayDepth() {
  const DisplayContext* display = ShellDisplay();
  return display ? display->depth : 0;
}

void UpdateEveryView() {
  for (POSITION pos = CImageDocument::GetFirstDocumentPosition(); pos;)
    if (CImageDocument* doc = CImageDocument::GetNextDocument(pos)) doc->UpdateAllViews(nullptr);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPrefsDisplayPage, CAppPropertyPage)
  ON_MESSAGE(WM_DRAWITEM, &CPrefsDisplayPage::OnDrawItem)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPrefsDisplayPage::CPrefsDisplayPage() : CAppPropertyPage(PREFS_DISPLAY_PAGE, 0) {
  const CAppPreferences* prefs = GetPreferences();
  m_snap = prefs->m_snapDistance;
  m_colors[MARKER] = prefs->m_markerColor;
  m_colors[GRID] = prefs->m_gridColor;
  m_gridStyle = prefs->m_gridStyle;
  m_palette = prefs->m_paletteOption;
  GetMaskOverlayColor(&m_colors[MASK]);
  GetCheckerColors(&m_colors[CHECKER_1], &m_colors[CHECKER_2]);
  m_channelTint = GetChannelTint();
  m_placement = PlacementIsEnabled(AppGetInstance()) != 0;
  m_calibration[0] = prefs->m_screenResolutionX;
  m_calibration[1] = prefs->m_screenResolutionY;
}

BOOL CPrefsDisplayPage::OnInitDialog() {
  const HWND page = m_hWnd;
  for (int i = 0; i < COLORS; ++i)
    ColorComboAttach(CmsCurrentContext(), page, COLOR_IDS[i], &m_colors[i]);
  const HWND styles = ::GetDlgItem(page, ID_GRID_STYLE);
  for (int style = 0; style < GRID_STYLES; ++style) {
    // The style is kept as item data beside its entry, so that the exchange goes by style and not
    // by list position.
    const int index = ComboAddStringId(styles, STR_GRID_STYLE_FIRST + UINT(style));
    ::SendMessageA(styles, CB_SETITEMDATA, (WPARAM)index, (LPARAM)style);
  }
  PrefsAttachNumber(m_snapField, this, ID_SNAP, 1, 1000, m_snap);
  const BOOL result = CAppPropertyPage::OnInitDialog();
  // The palette switch counts only on a palette screen, the channel tint only on a deeper one.
  const int depth = DisplayDepth();
  // These states are set after the base call, since a loading exchange writes m_palette and
  // m_channelTint into the same boxes and would undo them if it came later. At depth 24 the
  // palette box is checked and disabled while the tint stays usable; at depth 8 the palette stays
  // usable and the tint box is cleared and disabled.
  if (depth != PALETTE_DEPTH) {
    CheckDlgButton(page, ID_PALETTE, 1);
    ::EnableWindow(::GetDlgItem(page, ID_PALETTE), FALSE);
  }
  if (depth <= PALETTE_DEPTH) {
    CheckDlgButton(page, ID_CHANNEL_TINT, 0);
    ::EnableWindow(::GetDlgItem(page, ID_CHANNEL_TINT), FALSE);
  }
  RECT client = {};
  ::GetClientRect(::GetDlgItem(page, ID_PREVIEW), &client);
  m_preview = ImgCreate(PREVIEW_IMAGE_TYPE, client.right - client.left,
                        client.bottom - client.top, 0, 0, 1, nullptr, nullptr);
  if (m_preview == nullptr || !FillPreview()) {
    // The cancel is posted, not sent, so that it is handled only after this page has finished
    // initialising.
    ReportNoMemoryAt(__FILE__, __LINE__);
    ::PostMessageA(::GetParent(page), WM_COMMAND, IDCANCEL, 0);
  }
  return result;
}

// The checkerboard of the two colours over the whole preview.
bool CPrefsDisplayPage::FillPreview() {
  // There is no image before OnInitDialog makes it or after OnDestroy, and SetColor may still ask
  // for a refill then.
  if (m_preview == nullptr) return false;
  if (!ImgFillPattern(m_preview, 0, 0, m_preview->width, m_preview->height, 0, 0,
                      &m_colors[CHECKER_2], &m_colors[CHECKER_1]))
    return false;
  ::InvalidateRect(::GetDlgItem(m_hWnd, ID_PREVIEW), nullptr, FALSE);
  return true;
}

void CPrefsDisplayPage::SetColor(int which, const ColorRec& color) {
  ClrConvert(&m_colors[which], CLR_RGB, &color);
  ColorComboSetColor(m_hWnd, COLOR_IDS[which], &m_colors[which]);
  if (which == CHECKER_1 || which == CHECKER_2) FillPreview();
}

void CPrefsDisplayPage::Calibrate() {
  const CAppPreferences* prefs = GetPreferences();
  // The unit is read through the pointer at each click, so a choice that has reached the general
  // page counts before it is stored; without the pointer the stored default unit decides.
  const int unit = m_measureUnit ? *m_measureUnit : prefs->m_defaultUnit;
  const int32_t metric = IsMetric(unit) ? 1 : 0;
  const ScaleSettings current = {m_calibration[0], m_calibration[1], metric, metric};
  ScaleSettings chosen;
  if (!ScaleDlgRun(m_hWnd, &current, &chosen)) return;
  m_calibration[0] = chosen.x;
  m_calibration[1] = chosen.y;
}

void CPrefsDisplayPage::DoDataExchange(CDataExchange* pDX) {
  PrefsExchangeNumber(pDX, m_snapField, m_snap);
  ComboExchangeItemData(pDX, ID_GRID_STYLE, m_gridStyle);
  DDX_Check(pDX, ID_PLACEMENT, m_placement);
  // The two screen switches are read only where they count.
  const int depth = DisplayDepth();
  // On other screens the disabled boxes show forced states, and reading them would replace the
  // stored choice. At depth 24 m_palette keeps the constructor's value although its box shows 1.
  if (!pDX->m_bSaveAndValidate || depth == PALETTE_DEPTH) DDX_Check(pDX, ID_PALETTE, m_palette);
  if (!pDX->m_bSaveAndValidate || depth > PALETTE_DEPTH)
    DDX_Check(pDX, ID_CHANNEL_TINT, m_channelTint);
}

// A colour picked in a drop-down is kept in RGB and shown so.
BOOL CPrefsDisplayPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  for (int i = 0; i < COLORS; ++i) {
    if (LOWORD(wParam) != COLOR_IDS[i]) continue;
    // A copy is offered, so that m_colors changes only when the drop-down reports a choice.
    ColorRec chosen = m_colors[i];
    if (ColorComboOnCommand(CmsCurrentContext(), m_hWnd, wParam, lParam, &chosen))
      SetColor(i, chosen);
    return TRUE;
  }
  if (LOWORD(wParam) == ID_CALIBRATE && HIWORD(wParam) == BN_CLICKED) {
    Calibrate();
    return TRUE;
  }
  return CAppPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CPrefsDisplayPage::OnDrawItem(WPARAM, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item == nullptr) return Default();
  if (item->CtlID != UINT(ID_PREVIEW)) return ColorComboDrawItem(item);
  if (m_preview) {
    const RECT& r = item->rcItem;
    // The target ends one pixel before the item's right and bottom edges: an item from 0 to 100 is
    // drawn to 0 to 99.
    const RECT dest = {r.left, r.top, r.right - 1, r.bottom - 1};
    ImgDisplayDraw(ShellDisplay(), item->hDC, m_preview, &dest, nullptr);
  }
  return TRUE;
}

void CPrefsDisplayPage::OnDestroy() {
  for (int id : COLOR_IDS) ColorComboDetach(m_hWnd, id);
  if (m_preview) ImgFree(m_preview);
  // The null pointer keeps OnDrawItem and FillPreview off the freed image if messages still come.
  m_preview = nullptr;
  CAppPropertyPage::OnDestroy();
}

void CPrefsDisplayPage::OnOK() {
  SetMaskOverlayColor(&m_colors[MASK]);
  CAppPreferences* prefs = GetPreferences();
  prefs->m_markerColor = m_colors[MARKER];
  prefs->m_snapDistance = m_snap;
  prefs->m_gridColor = m_colors[GRID];
  prefs->m_gridStyle = m_gridStyle;
  prefs->m_screenResolutionX = m_calibration[0];
  prefs->m_screenResolutionY = m_calibration[1];
  // The marker, grid and snap values are stored before this, so that views that redraw now find
  // the new ones.
  UpdateEveryView();
  ColorPanelNotify(COLOR_PANEL_DISPLAY);
  SetCheckerColors(&m_colors[CHECKER_1], &m_colors[CHECKER_2]);
  if (DisplayDepth() == PALETTE_DEPTH && m_palette != prefs->m_paletteOption) {
    prefs->m_paletteOption = m_palette;
    if (CWnd* frame = GetActiveFrame()) frame->SendMessage(MSG_PALETTE_CHANGED, 0, 0);
  }
  if (m_channelTint != GetChannelTint()) {
    SetChannelTint(m_channelTint);
    // The views were updated above with the old tint, so they need a second pass.
    UpdateEveryView();
    NotifyPanel(PANEL_CHANNELS, 1227, 0, 0);
    NotifyPanel(PANEL_12024, MSG_PANEL_1249, 0, 0);
  }
  PlacementEnable(AppGetInstance(), m_placement);
}
