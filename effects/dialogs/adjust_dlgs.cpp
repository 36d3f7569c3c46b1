/*
 * Runs the modal dialogs of the colour adjustments. The effect's param array is the shared state:
 * a control's change is written there and a new preview requested, and after a reset the controls
 * are set again from it. CAdjustEffectDlg does this for plain sliders from a table, and the
 * derived dialogs add their own controls through OnSliderMoved, OnOwnCommand and ShowResetExtras.
 * AdjustDialogModal is the way in and picks the dialog by its template id.
 */
#include "effects/dialogs/adjust_dlgs.h"

#include "color/color_rec.h"
#include "color/convert.h"
#include "effects/colour_effects.h"
#include "effects/dialogs/gamma_map.h"
#include "effects/level_effects.h"
#include "foundation/ui/slider.h"
#include "foundation/units.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/screen/display_draw.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/image_view.h"

namespace {

constexpr int S1 = 120, S2 = 121, S3 = 122;
constexpr int GAMMA_SLIDER = 120, GAMMA_FIELD = 121;
// Control ids need to be unique within one dialog only, so 123 serves as a balance check in one
// and as the link check in another.
constexpr int BALANCE_FIRST_CHECK = 123, BALANCE_LAST_CHECK = 126;
constexpr int LINK_CHECK = 123;
constexpr int32_t GAMMA_ONE = 100;

// A row holds the control id, the index into param, and the lowest and highest position. The
// dialog keeps a pointer to the table, not a copy, so a table must outlive its dialog.
constexpr AdjustSlider HUE_SLIDERS[] = {{S1, 0, -180, 180}, {S2, 1, -100, 100}, {S3, 2, -100, 100}};
constexpr AdjustSlider PERCENT_SLIDERS[] = {
    {S1, 0, -100, 100}, {S2, 1, -100, 100}, {S3, 2, -100, 100}};
constexpr AdjustSlider LEVEL_SLIDER[] = {{S1, 0, 2, 32}};
constexpr AdjustSlider BIT_SLIDERS[] = {{S1, 0, 0, 7}, {S2, 1, 0, 7}, {S3, 2, 0, 7}};
constexpr AdjustSlider THRESHOLD_SLIDER[] = {{S1, 0, 0, 255}};

template <size_t N>
constexpr int CountOf(const AdjustSlider (&)[N]) {
  return int(N);
}

void Repaint(HWND dialog, int id) {
  if (const HWND item = ::GetDlgItem(dialog, id)) ::InvalidateRect(item, nullptr, FALSE);
}

// A saturation or lightness shift as the bar's byte: 127 moved by shift x 128 / 100, where
// -100 comes out at 0 and +100 at 255.
int BarByte(int32_t shift) {
  // A shift of 50 moves by 64 and gives 191. A shift of -100 moves by -128, which would end at -1,
  // so the low end is held at 0.
  const int32_t moved = shift * 128 / 100;
  return moved <= -127 ? 0 : 127 + moved;
}

// One column a pixel: hue x x 360 / width, shifted for the second bar and brought back into
// 0..360, at the bar's lightness and saturation.
void DrawHueBar(HDC dc, const RECT& rect, int32_t hueShift, int lightness, int saturation) {
  const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w < 1 || h < 1) return;
  ImageHeader* image = ImgCreate(IMG_RGB24, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  DrawContext* ctx = image ? CtxCreate() : nullptr;
  if (ctx) {
    for (int32_t x = 0; x < w; ++x) {
      // One correction is enough: x x 360 / w stays below 360 and the slider shifts by at most 180
      // either way. With w = 180 and a shift of 180, column 135 gives 270 + 180 = 450 and wraps to
      // 90, while column 90 gives exactly 360 and stays.
      int32_t hue = x * 360 / w + hueShift;
      if (hue > 360) hue -= 360;
      else if (hue < 0) hue += 360;
      ColorRec hls = ClrPlain(CLR_HLS, 0, 0, lightness, saturation);
      // A hue of up to 360 does not fit in a byte, so it is set as a word after the other two
      // components.
      ClrSetWord(&hls, 0, hue);
      ColorRec rgb;
      ClrConvert(&rgb, CLR_RGB, &hls);
      ImgPaintBox(ctx, image, x, 0, 1, h, &rgb);
    }
    // The right and bottom edges name the last column and row, where the item's RECT names the
    // ones after them.
    const RECT dest = {rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    ImgDisplayDraw(ShellDisplay(), dc, image, &dest, nullptr);
  }
  CtxFree(ctx);
  ImgFree(image);
}

}  // namespace

CAdjustEffectDlg::CAdjustEffectDlg(CRowInPlaceEffect* e, UINT id, CWnd* parent,
                                   const AdjustSlider* sliders, int count)
    : CInPlaceEffectDlg(e, id, parent), adjust(e), sliders_(sliders), sliderCount_(count) {
  autoPreview = 1;
}

// Hands out a reference into the effect, so assigning to Param changes the effect itself at once.
int32_t& CAdjustEffectDlg::Param(int index) const { return adjust->param[index]; }

void CAdjustEffectDlg::ReadSliders() {
  for (int i = 0; i < sliderCount_; ++i)
    Param(sliders_[i].param) = SliderGetValue(m_hWnd, sliders_[i].id);
}

void CAdjustEffectDlg::MoveSliders() {
  for (int i = 0; i < sliderCount_; ++i)
    SliderSetValue(m_hWnd, sliders_[i].id, Param(sliders_[i].param));
}

// The sliders start from param, so the effect must have its values before the dialog opens.
BOOL CAdjustEffectDlg::OnInitDialog() {
  CInPlaceEffectDlg::OnInitDialog();
  for (int i = 0; i < sliderCount_; ++i) {
    const AdjustSlider& s = sliders_[i];
    SliderSetRange(m_hWnd, s.id, s.min, s.max, 1, Param(s.param));
  }
  return TRUE;
}

// Reads every slider in the table, whichever one moved. Dialogs with linked or extra controls
// replace or extend this.
void CAdjustEffectDlg::OnSliderMoved(int) { ReadSliders(); }

void CAdjustEffectDlg::OnReset() {
  UpdatePreview();
  // False means the defaults were already set, so the controls and the preview can stay. Otherwise
  // the sliders move only after the reset, since they are set from param.
  if (!adjust->ResetDefaults()) return;
  MoveSliders();
  ShowResetExtras();
  RequestPreview();
}

BOOL CAdjustEffectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Table sliders come first and react to any notification code; then the derived dialog gets its
  // turn, and the base takes what is left. The gamma dialog has no table, so its slider goes
  // straight to OnOwnCommand.
  for (int i = 0; i < sliderCount_; ++i)
    if (id == sliders_[i].id) {
      OnSliderMoved(id);
      RequestPreview();
      return TRUE;
    }
  if (OnOwnCommand(id, code)) return TRUE;
  return CInPlaceEffectDlg::OnCommand(wParam, lParam);
}

// Hue, saturation and lightness.

BEGIN_MESSAGE_MAP(CHueSatLightDlg, CAdjustEffectDlg)
  ON_MESSAGE(WM_DRAWITEM, &CHueSatLightDlg::OnDrawItem)
END_MESSAGE_MAP()

CHueSatLightDlg::CHueSatLightDlg(CHueSatLightEffect* e, CWnd* parent)
    : CAdjustEffectDlg(e, 12101, parent, HUE_SLIDERS, CountOf(HUE_SLIDERS)) {}

void CHueSatLightDlg::OnSliderMoved(int id) {
  // The base has to store the new values first, because the shifted bar is painted from param.
  CAdjustEffectDlg::OnSliderMoved(id);
  Repaint(m_hWnd, FXD_HUE_SHIFTED);
}

void CHueSatLightDlg::ShowResetExtras() {
  Repaint(m_hWnd, FXD_HUE_SPECTRUM);
  Repaint(m_hWnd, FXD_HUE_SHIFTED);
}

LRESULT CHueSatLightDlg::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (!item || (item->CtlID != FXD_HUE_SPECTRUM && item->CtlID != FXD_HUE_SHIFTED))
    return CAdjustEffectDlg::OnDrawItem(wParam, lParam);
  // The bars look the same with or without focus or selection, so those requests count as handled
  // without drawing.
  if (item->itemAction != ODA_DRAWENTIRE) return TRUE;
  constexpr int MIDDLE = 127;
  if (item->CtlID == FXD_HUE_SPECTRUM)
    DrawHueBar(item->hDC, item->rcItem, 0, MIDDLE, MIDDLE);
  else
    DrawHueBar(item->hDC, item->rcItem, Param(0), BarByte(Param(2)), BarByte(Param(1)));
  return TRUE;
}

// Brightness, contrast and intensity; posterize; solarize.

CBrightContrastDlg::CBrightContrastDlg(CBrightContrastEffect* e, CWnd* parent)
    : CAdjustEffectDlg(e, 12102, parent, PERCENT_SLIDERS, CountOf(PERCENT_SLIDERS)) {}

CPosterizeDlg::CPosterizeDlg(CPosterizeEffect* e, CWnd* parent)
    : CAdjustEffectDlg(e, 12105, parent, LEVEL_SLIDER, CountOf(LEVEL_SLIDER)) {}

CSolarizeDlg::CSolarizeDlg(CSolarizeEffect* e, CWnd* parent)
    : CAdjustEffectDlg(e, 12111, parent, THRESHOLD_SLIDER, CountOf(THRESHOLD_SLIDER)) {}

// Colour balance: three balances, the three tone ranges and the effect's switch.

CColorBalanceDlg::CColorBalanceDlg(CColorBalanceEffect* e, CWnd* parent)
    : CAdjustEffectDlg(e, 12104, parent, PERCENT_SLIDERS, CountOf(PERCENT_SLIDERS)) {}

void CColorBalanceDlg::DoDataExchange(CDataExchange* dx) {
  CAdjustEffectDlg::DoDataExchange(dx);
  for (int id = BALANCE_FIRST_CHECK; id <= BALANCE_LAST_CHECK; ++id) {
    // Checks 123 to 126 stand for param 3 to 6, so id 125 is param 5. The exchange goes through a
    // local that is written back in both directions; when the dialog is being filled this stores
    // the same value again.
    int value = Param(3 + id - BALANCE_FIRST_CHECK);
    DDX_Check(dx, id, value);
    Param(3 + id - BALANCE_FIRST_CHECK) = value;
  }
}

// A slider move and a click on a check both end here, so either one brings all seven values up to
// date before the preview.
void CColorBalanceDlg::OnSliderMoved(int) {
  ReadSliders();
  UpdateData(TRUE);
}

bool CColorBalanceDlg::OnOwnCommand(int id, int code) {
  if (id < BALANCE_FIRST_CHECK || id > BALANCE_LAST_CHECK || code != BN_CLICKED) return false;
  OnSliderMoved(id);
  RequestPreview();
  return true;
}

void CColorBalanceDlg::ShowResetExtras() { UpdateData(FALSE); }

// Bit planes: a bit a channel, the three linked on request.

CBitPlaneDlg::CBitPlaneDlg(CBitPlaneEffect* e, CWnd* parent)
    : CAdjustEffectDlg(e, 12106, parent, BIT_SLIDERS, CountOf(BIT_SLIDERS)) {
  LinkChannels = 1;
}

BOOL CBitPlaneDlg::OnInitDialog() {
  CAdjustEffectDlg::OnInitDialog();
  // The link is not stored but worked out from the values: 3, 3, 3 opens linked and 3, 3, 4 does
  // not. The check box has to be refreshed afterwards.
  LinkChannels = Param(0) == Param(1) && Param(1) == Param(2);
  UpdateData(FALSE);
  return TRUE;
}

void CBitPlaneDlg::DoDataExchange(CDataExchange* dx) {
  CAdjustEffectDlg::DoDataExchange(dx);
  DDX_Check(dx, LINK_CHECK, LinkChannels);
}

void CBitPlaneDlg::OnSliderMoved(int id) {
  const int32_t value = SliderGetValue(m_hWnd, id);
  // Relies on consecutive slider ids in param order: 121 is param 1.
  Param(id - S1) = value;
  if (!LinkChannels) return;
  for (int other = S1; other <= S3; ++other)
    if (other != id) {
      Param(other - S1) = value;
      SliderSetValue(m_hWnd, other, value);
    }
}

bool CBitPlaneDlg::OnOwnCommand(int id, int code) {
  if (id != LINK_CHECK || code != BN_CLICKED) return false;
  UpdateData(TRUE);
  // LinkChannels holds the new state only after UpdateData. On linking, the first channel wins: 2,
  // 5, 7 becomes 2, 2, 2. Equal channels need no new preview.
  if (LinkChannels && (Param(1) != Param(0) || Param(2) != Param(0))) {
    OnSliderMoved(S1);
    RequestPreview();
  }
  return true;
}

void CBitPlaneDlg::ShowResetExtras() {
  LinkChannels = 1;
  UpdateData(FALSE);
}

// Gamma: the slider in positions of the gamma scale, the field in gamma itself.

CGammaDlg::CGammaDlg(CGammaEffect* e, CWnd* parent) : CAdjustEffectDlg(e, 12108, parent, nullptr, 0) {}

BOOL CGammaDlg::OnInitDialog() {
  constexpr uint32_t FIELD_STYLE = VF_NO_UNIT_MENU;
  VfAttach(m_hWnd, GAMMA_FIELD, FIELD_STYLE, 0, 0, 0, nullptr);
  // Param holds gamma in hundredths, so 220 shows as 2.20 and the field's limits stand for 10 to
  // 1000.
  VfSetLimits(m_hWnd, GAMMA_FIELD, 0.10, 10.00, Param(0) / 100.0, nullptr, UNIT_PLAIN, 0, 0.01,
              UNIT_PLAIN);
  VfLimitText(m_hWnd, GAMMA_FIELD, 4);
  VfSetRounding(m_hWnd, GAMMA_FIELD, 2);
  CAdjustEffectDlg::OnInitDialog();
  // The base has no table to set up here, so the gamma slider gets its range and start separately.
  SliderSetRange(m_hWnd, GAMMA_SLIDER, 0, 100, 1, GammaValueToSlider(Param(0)));
  return TRUE;
}

bool CGammaDlg::OnOwnCommand(int id, int code) {
  if (id == GAMMA_SLIDER) {
    // The slider also reports when it takes the focus; a gamma typed between two of its
    // positions stays until the slider moves.
    const int32_t position = SliderGetValue(m_hWnd, GAMMA_SLIDER);
    if (position == GammaValueToSlider(Param(0))) return true;
    Param(0) = GammaSliderToValue(position);
    VfSetValue(m_hWnd, GAMMA_FIELD, Param(0) / 100.0, UNIT_PLAIN);
    RequestPreview();
    return true;
  }
  // The field's other notifications count as handled; ids that belong to neither control go on to
  // the base.
  if (id != GAMMA_FIELD || code != VFN_COMMITTED) return id == GAMMA_FIELD;
  const int32_t gamma = GammaFromField(VfGetValue(m_hWnd, GAMMA_FIELD, UNIT_PLAIN));
  if (gamma == Param(0)) return true;
  Param(0) = gamma;
  // The slider has 101 positions for 991 possible gammas, so many share one. If it reports this
  // move back, the position test above leaves the typed gamma alone.
  SliderSetValue(m_hWnd, GAMMA_SLIDER, GammaValueToSlider(gamma));
  RequestPreview();
  return true;
}

void CGammaDlg::ShowResetExtras() {
  // Both controls are set from GAMMA_ONE and not from param, so it must equal the default that
  // ResetDefaults restores.
  VfSetValue(m_hWnd, GAMMA_FIELD, GAMMA_ONE / 100.0, UNIT_PLAIN);
  SliderSetValue(m_hWnd, GAMMA_SLIDER, GammaValueToSlider(GAMMA_ONE));
}

// The template id decides which effect class the command is taken for, so the two must belong
// together. Other ids give false and leave answer untouched.
bool AdjustDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  switch (templateId) {
    case 12101: return EffectDialogModalAs<CHueSatLightDlg, CHueSatLightEffect>(command, answer);
    case 12102:
      return EffectDialogModalAs<CBrightContrastDlg, CBrightContrastEffect>(command, answer);
    case 12104: return EffectDialogModalAs<CColorBalanceDlg, CColorBalanceEffect>(command, answer);
    case 12105: return EffectDialogModalAs<CPosterizeDlg, CPosterizeEffect>(command, answer);
    case 12106: return EffectDialogModalAs<CBitPlaneDlg, CBitPlaneEffect>(command, answer);
    case 12108: return EffectDialogModalAs<CGammaDlg, CGammaEffect>(command, answer);
    case 12111: return EffectDialogModalAs<CSolarizeDlg, CSolarizeEffect>(command, answer);
    default: return false;
  }
}
