/*
 * Runs the lighting dialog, which edits the effect's light records in place and shows them lit on
 * a scaled copy of the document image. PrepareSource makes that copy, the preview image and the
 * layout that converts between image pixels and control points. Values travel through
 * DoDataExchange for the light at currentLight, and BuildPreview renders from the records and a
 * cached bump map. Handles are drawn by inversion, so a command that alters a light's outline
 * erases it first, changes the record, then draws again.
 */
#include "effects/dialogs/lighting_dlg.h"

#include <algorithm>

#include "color/cms_context.h"
#include "color/convert.h"
#include "color/ui/color_combo.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "document/mask_channel_list.h"
#include "effects/effect_progress.h"
#include "effects/engine/fx_presets.h"
#include "effects/lighting_effects.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/units.h"
#include "foundation/ui/slider.h"
#include "foundation/ui/ui_kit.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "platform/comctl/tab.h"
#include "platform/user/dialog.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/timer.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/image_view.h"
#include "ui/shell/status_bar.h"

namespace {

constexpr int KINDS = 4;
// The place in this list is the light's kind number: the combo is filled in this order, the
// selected entry is stored as the kind, and KIND_USE has its rows in the same order.
constexpr UINT KIND_TEXTS[KINDS] = {7796, 7799, 7990, 7991};
constexpr UINT TAB_TEXTS[2] = {7785, 7786};
constexpr UINT STR_NO_TEXTURE = 7798;
constexpr UINT RGB_TEXTURES[4] = {5260, 5261, 5262, 5263};
constexpr UINT GREY_TEXTURE = 5269;
// The texture codes of the fixed entries of combo 223: RGB images, then the others.
constexpr int32_t RGB_CODES[5] = {0, 1, 2, 3, 4};
constexpr int32_t GREY_CODES[2] = {0, 1};
constexpr int FIELD_DIGITS = 5;
constexpr int OWN_BUTTONS = 5;
// The owner-drawn buttons and where their glyphs lie in bitmap 2914.
constexpr int BUTTON_IDS[OWN_BUTTONS] = {FXD_LIGHT_NEW, FXD_LIGHT_DELETE, FXD_LIGHT_HANDLES,
                                         FXD_LIGHT_SAVE, FXD_LIGHT_FORGET};
// Parallel to BUTTON_IDS. The glyphs follow one another from x = 1, so the third starts at 1 + 2 *
// 19 = 39.
constexpr int BUTTON_X[OWN_BUTTONS] = {1, 20, 39, 58, 77};
constexpr int GLYPH = 19;

struct SliderRange {
  int id, min, max;
};
// OnInitDialog sets the ranges from this table and OnCommand recognises a slider's command by its
// id here. The value itself needs its own line in DoDataExchange.
constexpr SliderRange SLIDERS[] = {
    {FXD_LIGHT_ELEVATION, 0, 90}, {FXD_LIGHT_INTENSITY, -200, 400}, {FXD_LIGHT_CONE, 1, 180},
    {FXD_LIGHT_SURFACE, 1, 200},  {FXD_LIGHT_FOCUS, 1, 100},        {FXD_LIGHT_RELIEF, -100, 100},
    {FXD_LIGHT_SHINE, 0, 100},    {FXD_LIGHT_SMOOTHING, 0, 100}};

// What each tab hides and what it blanks while another tab is shown: the light's controls with
// its labels, and the surface's.
constexpr int LIGHT_HIDES[] = {FXD_LIGHT_KIND,      FXD_LIGHT_X,         FXD_LIGHT_Y,
                               FXD_LIGHT_EXTENT,    FXD_LIGHT_ANGLE,     FXD_LIGHT_ELEVATION,
                               FXD_LIGHT_INTENSITY, FXD_LIGHT_CONE,      FXD_LIGHT_FOCUS,
                               FXD_LIGHT_SHINE,     FXD_LIGHT_COLOUR,    FXD_LIGHT_LABELS + 0,
                               FXD_LIGHT_LABELS + 1, FXD_LIGHT_LABELS + 2, FXD_LIGHT_LABELS + 3};
constexpr int LIGHT_BLANKS[] = {FXD_LIGHT_LABELS + 4, FXD_LIGHT_LABELS + 5, FXD_LIGHT_LABELS + 6,
                                FXD_LIGHT_LABELS + 7, FXD_LIGHT_LABELS + 8};
constexpr int SURFACE_HIDES[] = {FXD_LIGHT_TEXTURE, FXD_LIGHT_RELIEF, FXD_LIGHT_SMOOTHING,
                                 FXD_LIGHT_SURFACE};
constexpr int SURFACE_BLANKS[] = {FXD_LIGHT_LABELS + 9, FXD_LIGHT_LABELS + 10,
                                  FXD_LIGHT_LABELS + 11, FXD_LIGHT_LABELS + 12};
// One tab's controls for SelectTab. A label's index in blanks is also its slot in tabTexts_, which
// has five rows, so blankCount may be at most 5.
struct TabLists {
  const int* hides;
  int hideCount;
  const int* blanks;
  int blankCount;
};
constexpr TabLists TABS[2] = {{LIGHT_HIDES, 15, LIGHT_BLANKS, 5},
                              {SURFACE_HIDES, 4, SURFACE_BLANKS, 4}};

// Which of the light's controls each kind uses.
struct KindUse {
  bool extent, angle, elevation, cone, focus, shine;
};
constexpr KindUse KIND_USE[KINDS] = {{false, false, false, false, false, false},
                                     {true, true, true, true, true, true},
                                     {true, false, false, false, false, true},
                                     {false, true, true, false, false, true}};

LRESULT Send(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendMessageA(::GetDlgItem(dialog, id), message, wParam, lParam);
}

}  // namespace

BEGIN_MESSAGE_MAP(CEffectDlg12115, CSourceEffectDlg)
  ON_MESSAGE(WM_DRAWITEM, &CEffectDlg12115::OnDrawItem)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CEffectDlg12115::CEffectDlg12115(CEffect12115* e, CWnd* parent)
    : CSourceEffectDlg(e, 12115, parent), lighting(e) {
  autoPreview = 1;
  zoomMode = IV_NONE;
}

CEffectDlg12115::~CEffectDlg12115() { FxBumpMapFree(bumpMap); }

// Also true while there is no source. FillCombos and DoDataExchange both ask it, so the texture
// list and the codes agree.
bool CEffectDlg12115::Grey() const {
  return !sourceImage || sourceImage->type != IMG_RGB24;
}

// Positions are stored as fractions of the image size: 0.25 on an image 640 pixels wide gives
// pixel 160, and the cast drops any part of a pixel. PrepareSource must have filled the layout.
POINT CEffectDlg12115::PixelOf(int32_t light) const {
  const FxElementRec& e = lighting->elements[light];
  return {int32_t(e.posX * layout.sourceWidth), int32_t(e.posY * layout.sourceHeight)};
}

bool CEffectDlg12115::PrepareSource() {
  DocRecord* r = Record();
  ImageHeader* composite = r ? r->composite : nullptr;
  if (!composite) return false;
  sourceImage = composite;
  RectOfImage(&sourceRect, composite);
  RECT client = {}, inner = {};
  const HWND view = ::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW);
  ::GetClientRect(view, &client);
  ImageViewGetInnerRect(m_hWnd, FXD_SOURCE_VIEW, &inner);
  layout = LightLayoutOf(composite->width, composite->height, client.right - client.left,
                         client.bottom - client.top);
  // The scaled image must lie inside the preview image with its place in the control.
  const int32_t pw = std::max(inner.right - inner.left, layout.left + layout.width);
  // The larger extent is taken so that the copy fits: an inner height of 196 and a scaled image
  // ending at row 200 give 200 rows.
  const int32_t ph = std::max(inner.bottom - inner.top, layout.top + layout.height);
  scaledSource = CreateImageLike(composite, layout.width, layout.height);
  previewImage = CreateImageLike(composite, pw, ph);
  if (!scaledSource || !previewImage ||
      !ImgComposite(nullptr, scaledSource, 0, 0, layout.width, layout.height, nullptr, composite,
                    0, 0, composite->width, composite->height, nullptr, 0xE0000)) {
    return ReportNoMemory();
  }
  return PreparePreviewImage();
}

// Puts the unlit image back into the preview. The layout counts rows from the top and the
// destination from the bottom, so the row is flipped: height 200, top 20 and scaled height 150
// give 200 - 20 - 150 = 30.
bool CEffectDlg12115::PreparePreviewImage() {
  if (!previewImage || !scaledSource) return false;
  // The scaled image centred on black, rows of the preview image from its bottom.
  if (!ImgFill(previewImage, 0) ||
      !ImgComposite(nullptr, previewImage, layout.left,
                    previewImage->height - layout.top - layout.height, layout.width,
                    layout.height, nullptr, scaledSource, 0, 0, layout.width, layout.height,
                    nullptr, 0)) {
    return ReportNoMemory();
  }
  ImageViewSetImage(m_hWnd, FXD_SOURCE_VIEW, previewImage, ShellDisplay());
  return true;
}

// DoDataExchange relies on the order of the texture entries: no texture, then the fixed ones (one
// for grey, four for RGB), then the mask channels, which so begin at entry 2 or 5.
void CEffectDlg12115::FillCombos() {
  for (UINT text : KIND_TEXTS) Send(m_hWnd, FXD_LIGHT_KIND, CB_ADDSTRING, 0, LPARAM(ResLoadString(text)));
  Send(m_hWnd, FXD_LIGHT_TEXTURE, CB_ADDSTRING, 0, LPARAM(ResLoadString(STR_NO_TEXTURE)));
  if (Grey()) {
    Send(m_hWnd, FXD_LIGHT_TEXTURE, CB_ADDSTRING, 0, LPARAM(ResLoadString(GREY_TEXTURE)));
  } else {
    for (UINT text : RGB_TEXTURES)
      Send(m_hWnd, FXD_LIGHT_TEXTURE, CB_ADDSTRING, 0, LPARAM(ResLoadString(text)));
  }
  const DocRecord* r = Record();
  for (int n = 0, count = MaskChannelCount(r); n < count; ++n)
    Send(m_hWnd, FXD_LIGHT_TEXTURE, CB_ADDSTRING, 0, LPARAM(MaskChannelAt(r, n)->name));
}

BOOL CEffectDlg12115::OnInitDialog() {
  for (int id : {FXD_LIGHT_X, FXD_LIGHT_Y, FXD_LIGHT_EXTENT, FXD_LIGHT_ANGLE})
    VfAttach(m_hWnd, id, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
  // currentLight is still -1 here, so an exchange made during the base initialisation stops after
  // the base class's part and touches no light.
  if (!CSourceEffectDlg::OnInitDialog()) return FALSE;
  FxElementDefaultSetup(lighting->elements, &lighting->elementCount, &lighting->shared);
  currentLight = 0;
  lightPixel = PixelOf(0);
  // The fields take the image pixels of the control's corners.
  RECT client = {};
  ::GetClientRect(::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW), &client);
  const POINT low = LightImageOf(layout, {0, 0});
  const POINT high = LightImageOf(layout, {client.right - 1, client.bottom - 1});
  const struct {
    int id;
    double min, max;
  } fields[] = {{FXD_LIGHT_X, double(low.x), double(high.x)},
                {FXD_LIGHT_Y, double(low.y), double(high.y)},
                {FXD_LIGHT_EXTENT, 1, 200},
                {FXD_LIGHT_ANGLE, 0, 359}};
  for (const auto& f : fields) {
    VfSetLimits(m_hWnd, f.id, f.min, f.max, f.min, nullptr, UNIT_PLAIN, 0, 1.0, UNIT_PLAIN);
    VfSetRounding(m_hWnd, f.id, 0);
    VfLimitText(m_hWnd, f.id, FIELD_DIGITS);
  }
  for (const SliderRange& s : SLIDERS) SliderSetRange(m_hWnd, s.id, s.min, s.max, 1, s.min);
  FillCombos();
  ColorComboAttach(CmsCurrentContext(), m_hWnd, FXD_LIGHT_COLOUR,
                   &lighting->elements[0].colour);
  for (int t = 0; t < 2; ++t) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    std::string text = ResLoadString(TAB_TEXTS[t]);
    item.pszText = text.data();
    Send(m_hWnd, FXD_LIGHT_TABS, TCM_INSERTITEMA, WPARAM(t), LPARAM(&item));
  }
  Send(m_hWnd, FXD_LIGHT_TABS, TCM_SETCURSEL, 0);
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so the controls have to be switched by a direct call.
  SelectTab(0);
  const HWND preview = ::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW);
  ::SetWindowLongPtrA(preview, GWLP_USERDATA, LONG_PTR(this));
  // The user data is set before the procedure is replaced, because PreviewProc takes the dialog
  // pointer from there for each message it gets.
  oldPreviewProc_ = WNDPROC(::SetWindowLongPtrA(preview, GWLP_WNDPROC, LONG_PTR(PreviewProc)));
  UpdateData(FALSE);
  handlesVisible = 1;
  Send(m_hWnd, FXD_LIGHT_PRESETS, CB_LIMITTEXT, FX_PRESET_NAME_MAX);
  // A stored last-used setup is selected and loaded; otherwise the defaults stay and a preview of
  // them is posted. CB_SETCURSEL sends no CBN_SELCHANGE, hence the direct call of LoadPreset.
  if (FillPresetList()) {
    const std::string last = ResLoadString(FX_STR_PRESET_LAST_USED);
    Send(m_hWnd, FXD_LIGHT_PRESETS, CB_SETCURSEL,
         WPARAM(Send(m_hWnd, FXD_LIGHT_PRESETS, CB_FINDSTRINGEXACT, WPARAM(-1),
                     LPARAM(last.c_str()))));
    LoadPreset();
  } else {
    ::PostMessageA(m_hWnd, WM_COMMAND, FXD_PREVIEW_1, 0);
  }
  char name[FX_PRESET_NAME_MAX + 1] = {};
  ::GetDlgItemTextA(m_hWnd, FXD_LIGHT_PRESETS, name, sizeof name);
  presetName = name;
  cursor_ = ::LoadCursorA(g_resModule, MAKEINTRESOURCEA(FXD_LIGHT_CURSOR));
  DlgItemEnable(m_hWnd, FXD_PREVIEW_1, !autoPreview);
  ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
  // FALSE tells the dialog manager that the focus was set here and must stay.
  return FALSE;
}

// The child windows still exist at this point, so the preview gets its own procedure back before
// the members that PreviewProc uses go away.
void CEffectDlg12115::OnDestroy() {
  ColorComboDetach(m_hWnd, FXD_LIGHT_COLOUR);
  const HWND preview = ::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW);
  if (oldPreviewProc_) ::SetWindowLongPtrA(preview, GWLP_WNDPROC, LONG_PTR(oldPreviewProc_));
  oldPreviewProc_ = nullptr;
  // The cursor clip is shared by the whole desktop and would outlast a dialog closed in the middle
  // of a drag.
  if (dragging) ::ClipCursor(nullptr);
  if (cursor_) ::DestroyCursor(cursor_);
  cursor_ = 0;
  ImgFree(scaledSource);
  scaledSource = nullptr;
  CSourceEffectDlg::OnDestroy();
}

void CEffectDlg12115::EnableControls() {
  const FxElementRec& e = lighting->elements[currentLight];
  const KindUse& use = KIND_USE[std::clamp(e.kind, 0, KINDS - 1)];
  VfEnable(m_hWnd, FXD_LIGHT_EXTENT, use.extent);
  VfEnable(m_hWnd, FXD_LIGHT_ANGLE, use.angle);
  DlgItemEnable(m_hWnd, FXD_LIGHT_ELEVATION, use.elevation);
  DlgItemEnable(m_hWnd, FXD_LIGHT_CONE, use.cone);
  DlgItemEnable(m_hWnd, FXD_LIGHT_FOCUS, use.focus);
  DlgItemEnable(m_hWnd, FXD_LIGHT_SHINE, use.shine);
  const bool textured = lighting->shared.source != 0;
  DlgItemEnable(m_hWnd, FXD_LIGHT_RELIEF, textured);
  DlgItemEnable(m_hWnd, FXD_LIGHT_SMOOTHING, textured);
}

// Moves values between the controls and the current light. lightPixel stands between the X and Y
// fields and the stored fractions, and showing does not recompute it, so whoever switches the
// light must set it first, as ShowCurrent does.
void CEffectDlg12115::DoDataExchange(CDataExchange* dx) {
  CSourceEffectDlg::DoDataExchange(dx);
  if (currentLight < 0) return;
  ::InvalidateRect(::GetDlgItem(m_hWnd, FXD_LIGHT_DELETE), nullptr, FALSE);
  FxElementRec& e = lighting->elements[currentLight];
  FxElementShared& s = lighting->shared;
  const bool grey = Grey();
  const int32_t* codes = grey ? GREY_CODES : RGB_CODES;
  const int fixed = grey ? 2 : 5;
  if (dx->m_bSaveAndValidate) {
    e.kind = std::clamp(int32_t(Send(m_hWnd, FXD_LIGHT_KIND, CB_GETCURSEL)), 0, KINDS - 1);
    EffectDdxValue(dx, FXD_LIGHT_X, &lightPixel.x);
    EffectDdxValue(dx, FXD_LIGHT_Y, &lightPixel.y);
    e.posX = float(double(lightPixel.x) / layout.sourceWidth);
    e.posY = float(double(lightPixel.y) / layout.sourceHeight);
    const int entry = int(Send(m_hWnd, FXD_LIGHT_TEXTURE, CB_GETCURSEL));
    // Mask channels are coded downwards from -2, apart from the fixed codes: with an RGB image
    // entry 6 gives -2 - (6 - 5) = -3, the second channel. With nothing selected the old code
    // stays.
    if (entry >= 0) s.source = entry < fixed ? codes[entry] : -2 - (entry - fixed);
  } else {
    Send(m_hWnd, FXD_LIGHT_KIND, CB_SETCURSEL, WPARAM(e.kind));
    EffectDdxValue(dx, FXD_LIGHT_X, &lightPixel.x);
    EffectDdxValue(dx, FXD_LIGHT_Y, &lightPixel.y);
    ColorComboSetColor(m_hWnd, FXD_LIGHT_COLOUR, &e.colour);
    int entry = -1;
    if (s.source < -1) {
      // The inverse of the coding above: code -3 with five fixed entries gives 5 - 2 + 3 = 6.
      entry = fixed - 2 - s.source;
    } else {
      for (int i = 0; i < fixed; ++i)
        if (codes[i] == s.source) entry = i;
    }
    if (entry >= 0) Send(m_hWnd, FXD_LIGHT_TEXTURE, CB_SETCURSEL, WPARAM(entry));
  }
  EffectDdxSlider(dx, FXD_LIGHT_INTENSITY, &e.level2);
  EffectDdxSlider(dx, FXD_LIGHT_SURFACE, &s.sharedLevel3);
  EffectDdxValue(dx, FXD_LIGHT_EXTENT, &e.extent);
  EffectDdxValue(dx, FXD_LIGHT_ANGLE, &e.angle);
  EffectDdxSlider(dx, FXD_LIGHT_ELEVATION, &e.level1);
  EffectDdxSlider(dx, FXD_LIGHT_CONE, &e.level3);
  EffectDdxSlider(dx, FXD_LIGHT_FOCUS, &e.level4);
  EffectDdxSlider(dx, FXD_LIGHT_RELIEF, &s.sharedLevel1);
  EffectDdxSlider(dx, FXD_LIGHT_SHINE, &e.level5);
  EffectDdxSlider(dx, FXD_LIGHT_SMOOTHING, &s.sharedLevel2);
  e.extent = std::clamp(e.extent, 1, 200);
  e.angle = std::clamp(e.angle, 0, 359);
  EnableControls();
}

// lightPixel comes first: with the old value the fields would show the previous light's position,
// and the next save would write it into this light.
void CEffectDlg12115::ShowCurrent() {
  lightPixel = PixelOf(currentLight);
  UpdateData(FALSE);
}

// OnDrawItem picks the look of these two from the number of lights, so a change of the count has
// to invalidate them.
void CEffectDlg12115::RepaintButtons() {
  for (int id : {FXD_LIGHT_NEW, FXD_LIGHT_DELETE})
    ::InvalidateRect(::GetDlgItem(m_hWnd, id), nullptr, FALSE);
}

void CEffectDlg12115::NewLight() {
  int32_t& count = lighting->elementCount;
  if (count >= FX_MAX_ELEMENTS) return;
  DrawLight(currentLight, true);
  // The call before removed the handles together with the frame; this one puts back the handles
  // alone, since the light stops being current.
  DrawLight(currentLight, false);
  const FxElementRec previous = lighting->elements[currentLight];
  FxElementRec& made = lighting->elements[count];
  if (previous.kind != FX_LIGHT_AMBIENT) made = previous;
  else FxElementDefaults(&made, FX_LIGHT_SPOT, nullptr);
  made.sharedRef = &lighting->shared;
  currentLight = count++;
  LightPlaceNew(lighting->elements, count, currentLight);
  ShowCurrent();
  DrawLight(currentLight, true);
  RepaintButtons();
  RequestPreview();
}

// One light must remain. The last record fills the freed slot, which keeps the array dense but
// changes that light's index: deleting light 0 of 3 moves light 2 to slot 0 and makes light 1
// current.
void CEffectDlg12115::DeleteLight() {
  int32_t& count = lighting->elementCount;
  if (count < 2) return;
  DrawLight(currentLight, true);
  --count;
  lighting->elements[currentLight] = lighting->elements[count];
  currentLight = count - 1;
  ShowCurrent();
  // The light that becomes current is already on screen without a frame, so that drawing is
  // removed before the framed one is made.
  DrawLight(currentLight, false);
  DrawLight(currentLight, true);
  RepaintButtons();
  RequestPreview();
}

// Both tabs share tabTexts_, so restoring must run before saving overwrites it. On the first call
// t equals tab and restoring is skipped, because nothing has been saved and empty texts would wipe
// the labels.
void CEffectDlg12115::SelectTab(int t) {
  const TabLists& shown = TABS[t];
  const TabLists& other = TABS[1 - t];
  // The shown tab's texts come back from where the other tab's go.
  if (t != tab) {
    for (int i = 0; i < shown.blankCount; ++i)
      ::SetDlgItemTextA(m_hWnd, shown.blanks[i], tabTexts_[i]);
  }
  for (int i = 0; i < other.blankCount; ++i) {
    ::GetDlgItemTextA(m_hWnd, other.blanks[i], tabTexts_[i], sizeof tabTexts_[i]);
    ::SetDlgItemTextA(m_hWnd, other.blanks[i], "");
  }
  for (int i = 0; i < other.hideCount; ++i)
    ::ShowWindow(::GetDlgItem(m_hWnd, other.hides[i]), SW_HIDE);
  for (int i = 0; i < shown.hideCount; ++i)
    ::ShowWindow(::GetDlgItem(m_hWnd, shown.hides[i]), SW_SHOW);
  tab = t;
  ::InvalidateRect(::GetDlgItem(m_hWnd, FXD_LIGHT_TABS), nullptr, FALSE);
}

BOOL CEffectDlg12115::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == UINT_PTR(FXD_LIGHT_TABS) && header->code == TCN_SELCHANGE) {
    const int t = int(Send(m_hWnd, FXD_LIGHT_TABS, TCM_GETCURSEL));
    if (t == 0 || t == 1) SelectTab(t);
    *result = 0;
    return TRUE;
  }
  return CSourceEffectDlg::OnNotify(wParam, lParam, result);
}

// The record keeps RGB for grey images too: the combo is offered a grey version and the choice is
// converted back. When ColorComboOnCommand returns false the record stays untouched.
void CEffectDlg12115::OnColour(WPARAM wParam, LPARAM lParam) {
  FxElementRec& e = lighting->elements[currentLight];
  ColorRec chosen = e.colour;
  if (Grey()) ClrConvert(&chosen, CLR_GRAY, &e.colour);
  if (!ColorComboOnCommand(CmsCurrentContext(), m_hWnd, wParam, lParam, &chosen)) return;
  ClrConvert(&e.colour, CLR_RGB, &chosen);
  ColorComboSetColor(m_hWnd, FXD_LIGHT_COLOUR, &e.colour);
  RequestPreview();
}

// The first DrawAllHandles erases the old lights and must run before their records are replaced;
// the second draws the new ones. The bump map is dropped because it was built for the old texture.
void CEffectDlg12115::OnReset() {
  ::KillTimer(m_hWnd, FXD_TIMER);
  DrawAllHandles();
  FxElementDefaultSetup(lighting->elements, &lighting->elementCount, &lighting->shared);
  FxBumpMapFree(bumpMap);
  bumpMap = nullptr;
  currentLight = 0;
  lightPixel = PixelOf(0);
  DrawAllHandles();
  UpdateData(FALSE);
  RepaintButtons();
  ::SetDlgItemTextA(m_hWnd, FXD_LIGHT_PRESETS, ResLoadString(FX_STR_PRESET_DEFAULT));
  presetName = ResLoadString(FX_STR_PRESET_DEFAULT);
  ::PostMessageA(m_hWnd, WM_COMMAND, FXD_PREVIEW_1, 0);
}

// The controls are read before SaveLastUsed so that the last edits are included; if the exchange
// fails, the dialog stays open and nothing is saved.
void CEffectDlg12115::OnOK() {
  if (!UpdateData(TRUE)) return;
  SaveLastUsed();
  CSourceEffectDlg::OnOK();
}

BOOL CEffectDlg12115::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case FXD_LIGHT_NEW:
      if (code == BN_CLICKED) NewLight();
      return TRUE;
    case FXD_LIGHT_DELETE:
      if (code == BN_CLICKED) DeleteLight();
      return TRUE;
    case FXD_LIGHT_HANDLES:
      if (code == BN_CLICKED) {
        // DrawLight does nothing while handles are hidden, so one of the two calls takes effect:
        // this one erases when hiding, the later one draws when showing.
        DrawAllHandles();
        handlesVisible = !handlesVisible;
        ::InvalidateRect(::GetDlgItem(m_hWnd, FXD_LIGHT_HANDLES), nullptr, FALSE);
        DrawAllHandles();
      }
      return TRUE;
    case FXD_LIGHT_SAVE:
      if (code == BN_CLICKED) SavePresetAs();
      return TRUE;
    case FXD_LIGHT_FORGET:
      if (code == BN_CLICKED) DeletePreset();
      return TRUE;
    case FXD_LIGHT_PRESETS:
      if (code == CBN_SELCHANGE) LoadPreset();
      return TRUE;
    case FXD_LIGHT_COLOUR:
      OnColour(wParam, lParam);
      return TRUE;
    case FXD_LIGHT_KIND:
      if (code == CBN_SELCHANGE) {
        Redrawn([&] {
          const int selected = int(Send(m_hWnd, FXD_LIGHT_KIND, CB_GETCURSEL));
          if (selected < 0) currentLight = 0;
          else lighting->elements[currentLight].kind = selected;
          ShowCurrent();
        });
        RequestPreview();
      }
      return TRUE;
    case FXD_LIGHT_TEXTURE:
      if (code == CBN_SELCHANGE) {
        // The map belongs to the old texture; once the pointer is null, BuildPreview makes one for
        // the new code.
        FxBumpMapFree(bumpMap);
        bumpMap = nullptr;
        UpdateData(TRUE);
        RequestPreview();
      }
      return TRUE;
    case FXD_LIGHT_X:
    case FXD_LIGHT_Y:
    case FXD_LIGHT_ANGLE:
    case FXD_LIGHT_EXTENT:
      if (code == VFN_COMMITTED) {
        // These values alter what DrawLight draws, so the old drawing is erased before the record
        // changes.
        Redrawn([&] { UpdateData(TRUE); });
        RequestPreview();
      }
      return TRUE;
    case FXD_SOURCE_VIEW:
      return TRUE;
    default:
      break;
  }
  // A slider's command counts as a changed value whatever its notification code, so none is tested
  // here.
  for (const SliderRange& s : SLIDERS) {
    if (id != s.id) continue;
    Redrawn([&] { UpdateData(TRUE); });
    RequestPreview();
    return TRUE;
  }
  return CSourceEffectDlg::OnCommand(wParam, lParam);
}

// Prepares the texture and the work area, renders, then merges the result through the selection.
// When it is cancelled or fails, pending and builds keep their values.
void CEffectDlg12115::BuildPreview() {
  ::KillTimer(m_hWnd, FXD_TIMER);
  DocRecord* r = Record();
  if (!r || !scaledSource || !previewImage) return;
  FxElementShared& s = lighting->shared;
  RectL whole;
  RectOfImage(&whole, scaledSource);
  // The texture at the preview's size, smoothed over as many preview pixels.
  const auto smoothing = int32_t(s.sharedLevel2 / layout.scale);
  if (s.source != 0 && !bumpMap) {
    if (s.source < -1) {
      const MaskChannel* channel = MaskChannelAt(r, -s.source - 2);
      ImageHeader* image = channel ? MaskChannelImage(channel) : nullptr;
      if (!channel) {
        // The channel is not in the document, so the setup falls back to no texture and the render
        // goes on.
        s.source = 0;
        UpdateData(FALSE);
      } else if (ImageHeader* scaled = image ? CreateImageLike(image, layout.width, layout.height)
                                             : nullptr) {
        if (ImgComposite(nullptr, scaled, 0, 0, layout.width, layout.height, nullptr, image, 0,
                         0, image->width, image->height, nullptr, 0xE0000))
          bumpMap = FxBumpMapBuild(scaled, &whole, 1, smoothing);
        ImgFree(scaled);
      }
    } else {
      bumpMap = FxBumpMapBuild(scaledSource, &whole, Grey() ? 1 : s.source, smoothing);
    }
    if (s.source != 0 && !bumpMap) {
      ReportNoMemory();
      return;
    }
  }
  // The work area at the preview's scale; the rest of the image stays as it is.
  RectL work;
  RectIntersect(&work, &lighting->editBounds, &lighting->workRect);
  // With no overlap the whole image is lit. Edges 100 and 499 at scale 2 then become 50 and 249.
  if (RectIsEmpty(&work)) work = sourceRect;
  work = {int32_t(work.x0 / layout.scale), int32_t(work.top / layout.scale),
          int32_t(work.x1 / layout.scale), int32_t(work.bottom / layout.scale)};
  const int32_t bottom = previewImage->height - layout.top - layout.height;
  // Rows count from the bottom and both ends are included, hence the - 1: 150 rows from row 30 run
  // to row 179.
  const RectL to = {layout.left, bottom + layout.height - 1, layout.left + layout.width - 1,
                    bottom};
  DrawContext* ctx = CtxCreate();
  if (!ctx) {
    ReportNoMemory();
    return;
  }
  // Under a selection the lit copy goes over the scaled image through the scaled selection.
  const bool selected = r->mask && !r->floating;
  if (selected && (!workImage || workImage->width != layout.width ||
                   workImage->height != layout.height)) {
    ImgFree(workImage);
    workImage = CreateImageLike(scaledSource, layout.width, layout.height);
  }
  RectL document;
  RectOfImage(&document, r->mask ? r->mask : scaledSource);
  if (selected && (!workImage || !CopySelectionMask(document, whole))) {
    CtxFree(ctx);
    ReportNoMemory();
    return;
  }
  EffectProgressBegin(ctx, r, 100);
  FxProgress progress;
  // Without a selection the result goes straight to its place in the preview image; with one it
  // goes into the work image and is merged below.
  int result = FxLightingRender(selected ? workImage : previewImage, selected ? &whole : &to,
                                scaledSource, &whole, &work,
                                EffectEngineProgress(ctx, r, &progress), lighting->elements,
                                lighting->elementCount, s, bumpMap);
  EffectProgressEnd(ctx);
  StatusProgressEnd();
  CtxFree(ctx);
  if (result == FX_DONE && selected) {
    ImgSetMask(nullptr, nullptr, workImage, selectionMask, nullptr);
    // The unlit copy goes down first, so pixels outside the selection do not keep light from an
    // earlier build.
    if (!ImgComposite(nullptr, previewImage, to.x0, to.bottom, layout.width, layout.height,
                      nullptr, scaledSource, 0, 0, layout.width, layout.height, nullptr, 0) ||
        !ImgComposite(nullptr, previewImage, to.x0, to.bottom, layout.width, layout.height,
                      nullptr, workImage, 0, 0, layout.width, layout.height, nullptr,
                      COMP_SOURCE_MASK)) {
      result = FX_NO_MEMORY;
    }
    // The mask is detached even if the merge failed, so the work image keeps no pointer to
    // selectionMask.
    ImgSetMask(nullptr, nullptr, workImage, nullptr, nullptr);
  }
  if (result != FX_DONE) {
    if (result != FX_CANCELLED) ReportNoMemory();
    return;
  }
  pending = 0;
  ++builds;
  ::InvalidateRect(::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW), nullptr, FALSE);
}

LRESULT CEffectDlg12115::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item && item->CtlID == UINT(FXD_LIGHT_COLOUR)) return ColorComboDrawItem(item);
  for (int i = 0; item && i < OWN_BUTTONS; ++i) {
    if (item->CtlID != UINT(BUTTON_IDS[i])) continue;
    UINT state = (item->itemState & ODS_SELECTED) ? 2 : 0;
    const int32_t count = lighting->elementCount;
    // Being unusable wins over being pressed, so state 4 is tested first. The handles button looks
    // pressed for as long as the handles are shown.
    if ((BUTTON_IDS[i] == FXD_LIGHT_NEW && count >= FX_MAX_ELEMENTS) ||
        (BUTTON_IDS[i] == FXD_LIGHT_DELETE && (count < 2 || currentLight < 0)) ||
        (item->itemState & ODS_DISABLED)) {
      state = 4;
    } else if (BUTTON_IDS[i] == FXD_LIGHT_HANDLES && handlesVisible) {
      state = 2;
    }
    UiKitDrawButton(uiKit, item->hDC, &item->rcItem, FXD_LIGHT_BUTTONS_BMP, BUTTON_X[i], 0,
                    GLYPH, GLYPH, state);
    return TRUE;
  }
  return CEffectDlg::OnDrawItem(wParam, lParam);
}

// For another template id no dialog is created and answer is left as it was.
bool LightingDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  return templateId == 12115 &&
         EffectDialogModalAs<CEffectDlg12115, CEffect12115>(command, answer);
}
