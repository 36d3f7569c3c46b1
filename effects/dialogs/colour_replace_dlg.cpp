/*
 * Edits the parameters of a colour replacing effect in place: a from-colour, three shifts and a
 * tolerance. The to-colour is never stored; it is worked out from the from-colour and the shifts,
 * and choosing one is turned back into shifts. Each edit writes the parameters first, then updates
 * the controls that depend on them, then asks for a preview. The grey map is computed at drawing
 * time from a reduced copy made once at the start, and depends on the from-colour and the
 * tolerance but not on the shifts.
 */
#include "effects/dialogs/colour_replace_dlg.h"

#include <algorithm>

#include "color/cms_context.h"
#include "color/cms_convert.h"
#include "color/convert.h"
#include "color/ui/color_combo.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "effects/colour_effects.h"
#include "effects/effect_settings.h"
#include "effects/engine/fx_hsl.h"
#include "effects/engine/hue_sat_light.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/pixel.h"
#include "raster/screen/display_draw.h"
#include "ui/shell/image_view.h"

namespace {

// The parameters in field order: the from-colour, the three shifts, the tolerance.
enum { FROM_HUE, FROM_SATURATION, FROM_LIGHTNESS, HUE_SHIFT, SATURATION_SHIFT, LIGHTNESS_SHIFT,
       TOLERANCE, PARAMS };
// OnReset resets everything from here to the end, 7 - 3 = 4 values, so the shifts and the
// tolerance have to stay together after the from-colour.
constexpr int FIRST_SHIFT = HUE_SHIFT;

struct Slider {
  int id, param;
  int32_t min, max;
};
// The one table sets the ranges, moves the sliders and reads the shifts back, so a slider and its
// parameter are paired only here.
constexpr Slider SLIDERS[] = {{FXD_REPLACE_HUE, HUE_SHIFT, -180, 180},
                              {FXD_REPLACE_SATURATION, SATURATION_SHIFT, -100, 100},
                              {FXD_REPLACE_LIGHTNESS, LIGHTNESS_SHIFT, -100, 100},
                              {FXD_REPLACE_TOLERANCE, TOLERANCE, 1, 100}};

void Repaint(HWND dialog, int id) {
  if (const HWND item = ::GetDlgItem(dialog, id)) ::InvalidateRect(item, nullptr, FALSE);
}

}  // namespace

// The hue word fills the first two components, with lightness in comp[2] and saturation in
// comp[3]. Hue 3072 of 6144 becomes 180 degrees and lightness 512 becomes 127. Division drops the
// remainder, so a round trip can lose a little: 127 comes back as 509.
ColorRec ReplaceHlsRecord(const ReplaceHsl& c) {
  ColorRec hls = ClrPlain(CLR_HLS, 0, 0, c.lightness * 255 / 1024, c.saturation * 255 / 1024);
  ClrSetWord(&hls, 0, c.hue * 360 / FX_HUE_TURN);
  return hls;
}

ReplaceHsl ReplaceHslOf(const ColorRec& hls) {
  // A hue word of a full turn or more is read within the turn.
  const int32_t degrees = ClrGetWord(hls, 0) % 360;
  return {degrees * FX_HUE_TURN / 360, hls.comp[3] * 1024 / 255, hls.comp[2] * 1024 / 255};
}

// With from = 256 and to = 128, c is 514 and r is 25800, divided by the room of 768 for 33
// percent. Neither division can be by zero while to is a byte: from < c <= 1024 leaves room above,
// and a from of 0 is caught below.
int32_t HslShiftPercent(int32_t from, int32_t to) {
  const int32_t c = to * 1024 / 255, r = (c - from) * 100;
  if (from < c) return r / (1024 - from);
  return from == 0 ? 0 : r / from;
}

// From 5900 to 200 the difference is -5700; adding a turn gives 444, or 26 degrees. A difference
// of exactly half a turn keeps its sign, so the result stays within the slider's -180..180.
int32_t ReplaceHueShift(int32_t from, int32_t to) {
  int32_t d = to - from;
  if (d > FX_HUE_TURN / 2) d -= FX_HUE_TURN;
  else if (d < -FX_HUE_TURN / 2) d += FX_HUE_TURN;
  return d * 360 / FX_HUE_TURN;
}

// Proportions are compared by cross multiplication in 64 bits, so nothing is rounded or overflows.
// A 400 x 200 image in a 100 x 100 box fills the width: the height is 50, the top 25, the rect {0,
// 25, 100, 75}.
RECT ReplaceFitRect(int32_t bw, int32_t bh, int32_t cw, int32_t ch) {
  bw = std::max(bw, 1), bh = std::max(bh, 1), cw = std::max(cw, 1), ch = std::max(ch, 1);
  if (int64_t{bw} * ch >= int64_t{bh} * cw) {
    const int32_t h = std::max<int32_t>(1, int32_t(int64_t{bh} * cw / bw));
    const int32_t top = (ch - h) / 2;
    return {0, top, cw, top + h};
  }
  const int32_t w = std::max<int32_t>(1, int32_t(int64_t{bw} * ch / bh));
  const int32_t left = (cw - w) / 2;
  return {left, 0, left + w, ch};
}

BEGIN_MESSAGE_MAP(CEffectDlg12113, CInPlaceEffectDlg)
  ON_MESSAGE(WM_DRAWITEM, &CEffectDlg12113::OnDrawItem)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CEffectDlg12113::CEffectDlg12113(CEffect12113* e, CWnd* parent)
    : CInPlaceEffectDlg(e, 12113, parent), replace(e) {
  autoPreview = 1;
}

CEffectDlg12113::~CEffectDlg12113() {
  ImgFree(reduced);
  ImgFree(matchMap);
}

ReplaceHsl CEffectDlg12113::From() const {
  const int32_t* p = replace->param;
  return {p[FROM_HUE], p[FROM_SATURATION], p[FROM_LIGHTNESS]};
}

// From() returns a copy, so adjusting it leaves the stored from-colour alone.
ReplaceHsl CEffectDlg12113::To() const {
  ReplaceHsl c = From();
  const int32_t* p = replace->param;
  FxAdjustHsl(&c.hue, &c.saturation, &c.lightness, p[HUE_SHIFT], p[SATURATION_SHIFT],
              p[LIGHTNESS_SHIFT]);
  return c;
}

void CEffectDlg12113::SetFrom(const ReplaceHsl& c) {
  replace->param[FROM_HUE] = c.hue;
  replace->param[FROM_SATURATION] = c.saturation;
  replace->param[FROM_LIGHTNESS] = c.lightness;
}

// The colour context is tried first; if it fails or gives another model, the plain conversion
// overwrites its result. HLS input is passed through unchanged.
ColorRec CEffectDlg12113::AsHls(const ColorRec& colour) {
  if (colour.model == CLR_HLS) return colour;
  ColorRec hls = colour;
  if (!CmsConvertColor(CmsCurrentContext(), &hls, CLR_HLS, &colour) || hls.model != CLR_HLS)
    ClrConvert(&hls, CLR_HLS, &colour);
  return hls;
}

void CEffectDlg12113::ShowColours() {
  const ColorRec from = ReplaceHlsRecord(From()), to = ReplaceHlsRecord(To());
  ColorComboSetColor(m_hWnd, FXD_REPLACE_FROM, &from);
  ColorComboSetColor(m_hWnd, FXD_REPLACE_TO, &to);
}

void CEffectDlg12113::MoveSliders() {
  for (const Slider& s : SLIDERS) SliderSetValue(m_hWnd, s.id, replace->param[s.param]);
}

void CEffectDlg12113::RepaintMap() { Repaint(m_hWnd, FXD_REPLACE_MAP); }

bool CEffectDlg12113::BuildReducedImage() {
  // Must run only once: the control is shrunk to the image below, so a second fit would start from
  // the smaller box.
  if (reduced) return true;
  DocRecord* r = Record();
  ImageHeader* bitmap = r ? r->composite : nullptr;
  const HWND control = ::GetDlgItem(m_hWnd, FXD_REPLACE_MAP);
  if (!bitmap || !control || bitmap->width < 1 || bitmap->height < 1) return false;
  RECT client;
  ::GetClientRect(control, &client);
  const RECT fit = ReplaceFitRect(bitmap->width, bitmap->height, client.right - client.left,
                                  client.bottom - client.top);
  const int32_t w = fit.right - fit.left, h = fit.bottom - fit.top;
  reduced = CreateImageLike(bitmap, w, h);
  matchMap = reduced ? ImgCreate(IMG_GRAY8, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr)
                     : nullptr;
  if (!matchMap || !ImgComposite(nullptr, reduced, 0, 0, w, h, nullptr, bitmap, 0, 0,
                                 bitmap->width, bitmap->height, nullptr, 0)) {
    // Both pointers are cleared after freeing, or the destructor would free the images again.
    ImgFree(reduced);
    ImgFree(matchMap);
    reduced = matchMap = nullptr;
    return false;
  }
  // The control frames the reduced image exactly.
  RECT at;
  ::GetWindowRect(control, &at);
  // GetWindowRect answers in screen coordinates, while a child window is placed in its parent's
  // client coordinates. Adding the fit's offsets keeps the image centred in the old box.
  POINT corner = {at.left, at.top};
  ::ScreenToClient(m_hWnd, &corner);
  ::SetWindowPos(control, 0, corner.x + fit.left, corner.y + fit.top, w, h,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

BOOL CEffectDlg12113::OnInitDialog() {
  CInPlaceEffectDlg::OnInitDialog();
  for (const Slider& s : SLIDERS)
    SliderSetRange(m_hWnd, s.id, s.min, s.max, 1, replace->param[s.param]);
  if (!BuildReducedImage()) {
    ReportNoMemory();
    EndDialog(IDCANCEL);
    return FALSE;
  }
  // The from-colour is the image's top left pixel each time the dialog opens.
  ColorRec pixel = ClrPlain(CLR_RGB, 0, 0, 0, 0), rgb = pixel;
  DocRecord* r = Record();
  ImageHeader* bitmap = r ? r->composite : nullptr;
  // Rows count from the bottom, so the top row is height - 1. If the pixel cannot be read, the
  // from-colour is black.
  if (bitmap && ImgGetPixel(&pixel, bitmap, 0, bitmap->height - 1)) {
    if (pixel.model == CLR_RGB) rgb = pixel;
    else ClrConvert(&rgb, CLR_RGB, &pixel);
  }
  ReplaceHsl from;
  FxRgbToHsl(rgb.comp[2], rgb.comp[1], rgb.comp[0], &from.hue, &from.saturation,
             &from.lightness);
  SetFrom(from);
  const ColorRec hls = ReplaceHlsRecord(from);
  // Both combos start with the from-colour; ShowColours then gives the second one its shifted
  // colour, which needs SetFrom to have run.
  ColorComboAttach(CmsCurrentContext(), m_hWnd, FXD_REPLACE_FROM, &hls);
  ColorComboAttach(CmsCurrentContext(), m_hWnd, FXD_REPLACE_TO, &hls);
  ShowColours();
  return TRUE;
}

void CEffectDlg12113::OnDestroy() {
  ColorComboDetach(m_hWnd, FXD_REPLACE_FROM);
  ColorComboDetach(m_hWnd, FXD_REPLACE_TO);
  CInPlaceEffectDlg::OnDestroy();
}

BOOL CEffectDlg12113::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  int32_t* p = replace->param;
  if (id == FXD_REPLACE_FROM || id == FXD_REPLACE_TO) {
    ColorRec chosen = ReplaceHlsRecord(From());
    // Without a new colour the message counts as handled and no parameter changes.
    if (!ColorComboOnCommand(CmsCurrentContext(), m_hWnd, wParam, lParam, &chosen)) return TRUE;
    const ReplaceHsl picked = ReplaceHslOf(AsHls(chosen));
    if (id == FXD_REPLACE_FROM) {
      SetFrom(picked);
      RepaintMap();
    } else {
      const ColorRec hls = AsHls(chosen);
      // The hue shift compares two fixed-point hues, but HslShiftPercent takes its target as a
      // byte, so saturation and lightness come straight from the record. The shifts are whole
      // numbers, so the to-colour shown afterwards may differ slightly from the one chosen.
      p[HUE_SHIFT] = ReplaceHueShift(p[FROM_HUE], picked.hue);
      p[SATURATION_SHIFT] = HslShiftPercent(p[FROM_SATURATION], hls.comp[3]);
      p[LIGHTNESS_SHIFT] = HslShiftPercent(p[FROM_LIGHTNESS], hls.comp[2]);
      MoveSliders();
    }
    ShowColours();
    RequestPreview();
    return TRUE;
  }
  if (id == FXD_REPLACE_TOLERANCE) {
    p[TOLERANCE] = SliderGetValue(m_hWnd, FXD_REPLACE_TOLERANCE);
    RepaintMap();
    RequestPreview();
    return TRUE;
  }
  // Relies on the three shift sliders having consecutive ids. Moving one reads all three; the map
  // is not repainted, as shifts do not affect it.
  if (id >= FXD_REPLACE_HUE && id <= FXD_REPLACE_LIGHTNESS) {
    for (const Slider& s : SLIDERS)
      if (s.param != TOLERANCE) p[s.param] = SliderGetValue(m_hWnd, s.id);
    ShowColours();
    RequestPreview();
    return TRUE;
  }
  return CInPlaceEffectDlg::OnCommand(wParam, lParam);
}

// Parameter descriptions and values are offset by the same amount, so they stay paired. If the
// reset fails, the controls are left as they are.
void CEffectDlg12113::OnReset() {
  UpdatePreview();
  // The shifts and the tolerance; the from-colour stays the one picked.
  if (!EffectResetParams(replace->row.params + FIRST_SHIFT, PARAMS - FIRST_SHIFT,
                         replace->param + FIRST_SHIFT))
    return;
  MoveSliders();
  RepaintMap();
  ShowColours();
  RequestPreview();
}

// The shifts are kept, so the to-colour moves along with the new from-colour.
void CEffectDlg12113::OnColorPicked(const ColorRec* colour) {
  if (!colour) return;
  SetFrom(ReplaceHslOf(AsHls(*colour)));
  ShowColours();
  RepaintMap();
  RequestPreview();
}

LRESULT CEffectDlg12113::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item && (item->CtlID == UINT(FXD_REPLACE_FROM) || item->CtlID == UINT(FXD_REPLACE_TO)))
    return ColorComboDrawItem(item);
  if (!item || item->CtlID != UINT(FXD_REPLACE_MAP))
    return CInPlaceEffectDlg::OnDrawItem(wParam, lParam);
  // Focus and selection changes are answered without drawing; only a request for the whole item
  // computes the map.
  if (item->itemAction != ODA_DRAWENTIRE || !reduced || !matchMap) return TRUE;
  const int32_t* p = replace->param;
  RectL whole;
  RectOfImage(&whole, reduced);
  // Lightness goes before saturation here, unlike the order of the parameters. The map is computed
  // anew at each full draw, so RepaintMap is enough after a change.
  if (FxColorMatchMap(matchMap, POINT{0, 0}, reduced, whole, p[FROM_HUE], p[FROM_LIGHTNESS],
                      p[FROM_SATURATION], p[TOLERANCE]) != FX_DONE)
    return TRUE;
  const RECT& box = item->rcItem;
  const RECT dest = {box.left, box.top, box.right - 1, box.bottom - 1};
  ImgDisplayDraw(ShellDisplay(), item->hDC, matchMap, &dest, nullptr);
  return TRUE;
}

// For another template the && stops before any dialog is run, leaving the answer untouched.
bool ColourReplaceDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  return templateId == 12113 &&
         EffectDialogModalAs<CEffectDlg12113, CEffect12113>(command, answer);
}
