/*
 * Lets the user adjust colours by clicking small pictures of the possible results. CVariationDlg
 * holds the shared flow: a click reaches OnThumbnail, which gets the value behind the button from
 * the derived class through SteppedValue, moves it by VariationStep, builds the preview and
 * repaints the buttons. Painting arrives as WM_DRAWITEM and ends in DrawThumbnail, which scales
 * part of a pane's image into one reused thumbnail and has AdjustThumbnail colour it. The derived
 * classes differ in their step tables, in the pane they start from, and so in whether a thumbnail
 * applies a difference or the full values.
 */
#include "effects/dialogs/variation_dlgs.h"

#include <algorithm>

#include "document/image_like.h"
#include "effects/colour_effects.h"
#include "effects/dialogs/point_list_effect_dlg.h"
#include "effects/engine/fx_helpers.h"
#include "effects/engine/hue_sat_light.h"
#include "effects/engine/level_tables.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "ui/shell/thumbnails.h"

namespace {

constexpr int32_t VALUE_LIMIT = 100;
constexpr int FIRST_CHECK = 127, LAST_CHECK = 130;  // tone ranges 1..3, then the switch

struct Step {
  int id;
  int value;  // the index of the stepped value
  int direction;
};

// Balance 1..3 are parameters 0..2 of the colour balance.
constexpr Step BALANCE_STEPS[] = {{121, 1, 1},  {122, 2, -1}, {123, 0, -1},
                                  {124, 0, 1},  {125, 2, 1},  {126, 1, -1}};
// 0: contrast of the brightness part; 1, 2: lightness and saturation of the hue part.
enum { CONTRAST, LIGHTNESS, SATURATION };
constexpr Step COMBINED_STEPS[] = {{121, CONTRAST, 1},   {122, CONTRAST, -1},
                                   {123, LIGHTNESS, 1},  {124, LIGHTNESS, -1},
                                   {125, SATURATION, 1}, {126, SATURATION, -1}};

// The array reference fixes the table size, so a table passed here must have exactly one entry per
// thumbnail. Ids outside the table give null, which callers pass on as "steps nothing".
const Step* StepOf(const Step (&steps)[FXD_VARIATION_COUNT], int id) {
  for (const Step& s : steps)
    if (s.id == id) return &s;
  return nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVariationDlg, CInPlaceEffectDlg)
  ON_MESSAGE(WM_DRAWITEM, &CVariationDlg::OnDrawItem)
END_MESSAGE_MAP()

CVariationDlg::CVariationDlg(CEffectCommand* e, UINT id, CWnd* parent)
    : CInPlaceEffectDlg(e, id, parent) {
  autoPreview = 1;
}

CVariationDlg::~CVariationDlg() { ImgFree(thumbnail); }

BOOL CVariationDlg::OnInitDialog() {
  CInPlaceEffectDlg::OnInitDialog();
  ImgFree(thumbnail);
  // Cleared so that DrawThumbnail creates a fresh image and nothing frees the old one twice.
  thumbnail = nullptr;
  SliderSetRange(m_hWnd, FXD_VARIATION_STEP, 1, VALUE_LIMIT, 1, VariationStep);
  return TRUE;
}

// Both the click and the drawing use this value, so a thumbnail shows what its click will set.
// With a value of 95 and a step of 10, the upward button gives 100, not 105. An id that steps
// nothing gives 0.
int32_t CVariationDlg::WouldBe(int id) {
  int direction = 0;
  const int32_t* value = SteppedValue(id, &direction);
  if (!value) return 0;
  return std::clamp(*value + direction * VariationStep, -VALUE_LIMIT, VALUE_LIMIT);
}

void CVariationDlg::OnThumbnail(int id) {
  int direction = 0;
  int32_t* value = SteppedValue(id, &direction);
  if (!value) return;
  *value = WouldBe(id);
  pending = 1;
  BuildPreview();
  // One step changes all six pictures: they start from the new result image or are drawn with the
  // new absolute values.
  RepaintThumbnails();
}

// Only queues the painting, which comes back through OnDrawItem. Erasing is off, so the buttons
// don't flash with the background first.
void CVariationDlg::RepaintThumbnails() {
  for (int i = 0; i < FXD_VARIATION_COUNT; ++i)
    if (const HWND thumb = ::GetDlgItem(m_hWnd, FXD_VARIATION_THUMB + i))
      ::InvalidateRect(thumb, nullptr, FALSE);
}

void CVariationDlg::OnReset() {
  UpdatePreview();
  VariationStep = FXD_VARIATION_DEFAULT_STEP;
  ResetValues();
  SliderSetValue(m_hWnd, FXD_VARIATION_STEP, VariationStep);
  pending = 1;
  BuildPreview();
  RepaintThumbnails();
}

BOOL CVariationDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // A settled view may show another part of the image, so the thumbnails have to follow; the base
  // class still gets the notification.
  if ((id == FXD_SOURCE_VIEW || id == FXD_SINGLE_VIEW) && code == IVN_SETTLED) {
    RepaintThumbnails();
    return CInPlaceEffectDlg::OnCommand(wParam, lParam);
  }
  if (id == FXD_VARIATION_STEP) {
    // The clamp keeps the step in 1..100 whatever the control reports. The stepped values
    // themselves don't change, so the thumbnails are repainted but the preview is not rebuilt.
    VariationStep = std::clamp(SliderGetValue(m_hWnd, FXD_VARIATION_STEP), 1, VALUE_LIMIT);
    RepaintThumbnails();
    return TRUE;
  }
  if (code == BN_CLICKED && id >= FXD_VARIATION_THUMB &&
      id < FXD_VARIATION_THUMB + FXD_VARIATION_COUNT) {
    OnThumbnail(id);
    return TRUE;
  }
  return CInPlaceEffectDlg::OnCommand(wParam, lParam);
}

LRESULT CVariationDlg::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  // A null item becomes id -1, which fits neither range and goes on to the base class.
  const int id = item ? int(item->CtlID) : -1;
  if (id >= FXD_VARIATION_CAPTION && id < FXD_VARIATION_CAPTION + FXD_VARIATION_COUNT) {
    DrawCaption(item);
    return TRUE;
  }
  if (id >= FXD_VARIATION_THUMB && id < FXD_VARIATION_THUMB + FXD_VARIATION_COUNT) {
    // A notice of a focus change alone does not rebuild the picture.
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) DrawThumbnail(item);
    return TRUE;
  }
  return CInPlaceEffectDlg::OnDrawItem(wParam, lParam);
}

// Each call rebuilds the picture from the pane, because the one thumbnail image still holds the
// colours of the button drawn before. Any failure on the way leaves the button undrawn.
void CVariationDlg::DrawThumbnail(const DRAWITEMSTRUCT* item) {
  ImageHeader* image = ImageViewGetImage(m_hWnd, ThumbnailPane());
  RectL visible;
  if (!image || !ImageViewGetVisibleRect(m_hWnd, ThumbnailPane(), &visible) ||
      RectIsEmpty(&visible))
    return;
  const RECT& button = item->rcItem;
  const int32_t tw = button.right - button.left - 2, th = button.bottom - button.top - 2;
  // Also keeps the divisions by tw and th below from dividing by zero.
  if (tw < 1 || th < 1) return;
  if (!thumbnail || thumbnail->width != tw || thumbnail->height != th ||
      thumbnail->type != image->type) {
    ImgFree(thumbnail);
    // Reports out of memory itself.
    if (!(thumbnail = CreateImageLike(image, tw, th))) return;
  }
  // A paletted thumbnail shares the pane image's palette, which a preview build replaces.
  if (thumbnail->type == IMG_PALETTED) thumbnail->palette = image->palette;
  // The largest centred part of the visible rect with the thumbnail's proportions.
  int64_t x = visible.x0, top = visible.top;
  const int64_t vw = RectWidth(visible), vh = RectHeight(visible);
  // Start from the full width and fall back to the full height if that is too tall. A visible part
  // of 400 x 200 and a square thumbnail give h = 400, more than 200, so w and h become 200 and x
  // moves right by 100. The 64-bit products cannot overflow with image-sized operands.
  int64_t w = vw, h = w * th / tw;
  if (vh < h) {
    w = vh * tw / th;
    h = vh;
    x += (vw - w + 1) / 2;
  } else {
    // Rows count upwards, so centring lowers the top. With rows 0..199 visible and h = 100, top
    // goes from 199 to 149, and the composite below starts at row 50.
    top -= (vh - h) / 2;
  }
  // Integer division can reach 0: a visible part of 1 x 1 with a 20 x 50 thumbnail gives w = 1 *
  // 20 / 50 = 0.
  w = std::max<int64_t>(w, 1);
  h = std::max<int64_t>(h, 1);
  if (!ImgComposite(nullptr, thumbnail, 0, 0, tw, th, nullptr, image, int32_t(x),
                    int32_t(top - h + 1), int32_t(w), int32_t(h), nullptr, 0))
    return;
  const int id = int(item->CtlID);
  PaletteRec* own = nullptr;
  PaletteRec* copy = nullptr;
  if (thumbnail->type == IMG_PALETTED && thumbnail->palette) {
    // The palette alone changes: a copy of it as one row of RGB, shown with the thumbnail.
    copy = PalCopy(thumbnail->palette);
    ImageHeader* row = copy ? FxPaletteToImage(copy) : nullptr;
    const bool done = row && AdjustThumbnail(id, row);
    if (done) FxImageToPalette(copy, row);
    ImgFree(row);
    if (!done) {
      PalFree(copy);
      return;
    }
    // The thumbnail's palette is borrowed from the pane's image, so the adjusted copy replaces it
    // only while drawing.
    own = thumbnail->palette;
    thumbnail->palette = copy;
  } else if (!AdjustThumbnail(id, thumbnail)) {
    return;
  }
  const RECT box = {button.left, button.top, button.right - 1, button.bottom - 1};
  DrawImageThumbnail(item->hDC, &box, thumbnail, nullptr, 15,
                     (item->itemState & ODS_SELECTED) ? 2 : 3, 0);
  if (copy) {
    // Put back before the copy is freed, so the thumbnail doesn't keep a pointer to freed memory.
    thumbnail->palette = own;
    PalFree(copy);
  }
  DrawThumbnailFocusFrame(m_hWnd, item);
}

void CVariationDlg::DrawCaption(const DRAWITEMSTRUCT* item) {
  char text[64] = {}, label[64];
  ::GetWindowTextA(item->hwndItem, text, sizeof text);
  PointListLabelText(text, label);
  RECT box = item->rcItem;
  // The device context is lent for this drawing, so its background mode is handed back as it was
  // found.
  const int mode = SetBkMode(item->hDC, TRANSPARENT);
  DrawTextA(item->hDC, label, -1, &box, DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  SetBkMode(item->hDC, mode);
}

// Colour balance by variations.

CEffectDlg12124::CEffectDlg12124(CColorBalanceEffect5165* e, CWnd* parent)
    : CVariationDlg(e, 12124, parent), balance(e) {
  // Each run starts with no balance; the tone ranges and the switch keep what the effect holds.
  balance->param[0] = balance->param[1] = balance->param[2] = 0;
}

int32_t* CEffectDlg12124::SteppedValue(int id, int* direction) {
  const Step* step = StepOf(BALANCE_STEPS, id);
  if (!step) return nullptr;
  *direction = step->direction;
  return &balance->param[step->value];
}

void CEffectDlg12124::DoDataExchange(CDataExchange* dx) {
  CVariationDlg::DoDataExchange(dx);
  for (int id = FIRST_CHECK; id <= LAST_CHECK; ++id) {
    // Check box 127 is param[3] and 130 is param[6].
    int value = balance->param[3 + id - FIRST_CHECK];
    DDX_Check(dx, id, value);
    balance->param[3 + id - FIRST_CHECK] = value;
  }
}

BOOL CEffectDlg12124::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id < FIRST_CHECK || id > LAST_CHECK || HIWORD(wParam) != BN_CLICKED)
    return CVariationDlg::OnCommand(wParam, lParam);
  UpdateData(TRUE);
  pending = 1;
  BuildPreview();
  // The thumbnails are adjusted with the same four settings, so they change along with the
  // preview.
  RepaintThumbnails();
  return TRUE;
}

bool CEffectDlg12124::AdjustThumbnail(int id, ImageHeader* image) {
  int direction = 0;
  const int32_t* value = SteppedValue(id, &direction);
  if (!value) return false;
  int32_t delta[3] = {0, 0, 0};
  // The result pane already contains the current balance, so only the difference is applied: from
  // 95 with a step of 10 it is 5, and at 100 it is 0, which leaves the thumbnail like the result.
  delta[StepOf(BALANCE_STEPS, id)->value] = WouldBe(id) - *value;
  const int32_t* p = balance->param;
  return FxApplyColorBalance(image, image, nullptr, delta[0], delta[1], delta[2], p[3], p[4],
                             p[5], p[6]) == FX_DONE;
}

void CEffectDlg12124::ResetValues() {
  int32_t* p = balance->param;
  p[0] = p[1] = p[2] = 0;
  p[3] = p[4] = p[5] = p[6] = 1;
  UpdateData(FALSE);
}

// Combined colour.

CCombinedColorDlg::CCombinedColorDlg(CCombinedColorEffect* e, CWnd* parent)
    : CVariationDlg(e, 12155, parent), combined(e) {
  // Must come after `combined` is set, since ResetValues reads it; within a constructor the call
  // reaches this class's own version.
  ResetValues();
}

int32_t* CCombinedColorDlg::SteppedValue(int id, int* direction) {
  const Step* step = StepOf(COMBINED_STEPS, id);
  // Both parts are required: with either one missing, clicks do nothing and no thumbnail is drawn.
  if (!step || !combined->hueSatLight || !combined->brightContrast) return nullptr;
  *direction = step->direction;
  switch (step->value) {
    case CONTRAST: return &combined->brightContrast->param[1];
    case LIGHTNESS: return &combined->hueSatLight->param[2];
    default: return &combined->hueSatLight->param[1];
  }
}

bool CCombinedColorDlg::AdjustThumbnail(int id, ImageHeader* image) {
  int direction = 0;
  if (!SteppedValue(id, &direction)) return false;
  // The source pane carries none of the changes, so all three values are applied and one of them
  // is replaced by its stepped value. With saturation 20, lightness 10, contrast 0 and a step of
  // 10, button 121 shows 20, 10 and 10.
  const int32_t stepped = WouldBe(id);
  const int32_t* hsl = combined->hueSatLight->param;
  const int kind = StepOf(COMBINED_STEPS, id)->value;
  const int32_t saturation = kind == SATURATION ? stepped : hsl[1];
  const int32_t lightness = kind == LIGHTNESS ? stepped : hsl[2];
  const int32_t contrast = kind == CONTRAST ? stepped : combined->brightContrast->param[1];
  // The contrast works on the output of the first adjustment and is skipped if that one did not
  // finish.
  return FxApplyHueSatLight(image, image, nullptr, 0, saturation, lightness) == FX_DONE &&
         FxApplyBrightContrast(image, image, nullptr, 0, contrast, 0) == FX_DONE;
}

void CCombinedColorDlg::ResetValues() {
  if (combined->hueSatLight) {
    int32_t* p = combined->hueSatLight->param;
    p[0] = p[1] = p[2] = 0;
  }
  if (combined->brightContrast) {
    int32_t* p = combined->brightContrast->param;
    p[0] = p[1] = p[2] = 0;
  }
}

bool VariationDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  switch (templateId) {
    case 12124:
      return EffectDialogModalAs<CEffectDlg12124, CColorBalanceEffect5165>(command, answer);
    case 12155: return EffectDialogModalAs<CCombinedColorDlg, CCombinedColorEffect>(command, answer);
    // Another template gives false and leaves the answer unwritten.
    default: return false;
  }
}
