/*
 * Gives effect dialogs their common frame: source and result views, a preview image and the run of
 * the effect on it. At init the document's composite, clipped to the editable area, becomes the
 * source, and a preview image is made from the part in view. A change of a parameter calls
 * RequestPreview, which posts a message; that restarts a timer, and the timer sends the preview
 * button's command, which leads to BuildPreview. The layout and the view remembered for an effect
 * switch are globals, so they outlast a single dialog. The source is usually the document's own
 * image, which governs how it is painted, restored and freed.
 */
#include "effects/dialogs/effect_dlg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "document/composite.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "effects/effect_command.h"
#include "effects/effect_progress.h"
#include "effects/effect_target.h"
#include "foundation/report.h"
#include "foundation/res_module.h"
#include "foundation/units.h"
#include "foundation/ui/slider.h"
#include "foundation/ui/ui_kit.h"
#include "foundation/ui/ui_resources.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "io/plugins/plugin_filters.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fills/pattern.h"
#include "raster/image.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/image_view.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/view_paint.h"

// -1 until the first dialog is constructed, which makes it 1, two panes. Later dialogs start with
// the layout left here.
int32_t g_effectDlgLayout = -1;
RectL g_effectSwitchRect = {-1, -1, -1, -1};
ImageViewScale g_effectSwitchScale = {-1, -1, -1, -1};

namespace {

// The rect tells: a scale's y image extent is -1 at every zoom of 100 % and above.
bool SwitchRemembered() {
  // All four edges must differ from -1, so a rect with even one edge at -1 counts as nothing
  // remembered.
  const RectL& r = g_effectSwitchRect;
  return r.x0 != -1 && r.top != -1 && r.x1 != -1 && r.bottom != -1;
}

void ForgetSwitch() {
  g_effectSwitchRect = {-1, -1, -1, -1};
  g_effectSwitchScale = {-1, -1, -1, -1};
}

}  // namespace

BEGIN_MESSAGE_MAP(CEffectDlg, CAppDialog)
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(FXD_MSG_PREVIEW, &CEffectDlg::OnPreviewRequest)
  ON_MESSAGE(WM_DRAWITEM, &CEffectDlg::OnDrawItem)
  ON_COMMAND(FXD_PREVIEW_1, &CEffectDlg::OnPreviewButton)
  ON_COMMAND(FXD_PREVIEW_2, &CEffectDlg::OnPreviewButton)
  ON_BN_CLICKED(FXD_PAN_1, &CEffectDlg::OnPanButton)
  ON_BN_CLICKED(FXD_PAN_2, &CEffectDlg::OnPanButton)
  ON_BN_CLICKED(FXD_ZOOM_1, &CEffectDlg::OnZoomButton)
  ON_BN_CLICKED(FXD_ZOOM_2, &CEffectDlg::OnZoomButton)
  ON_BN_CLICKED(FXD_PICK_1, &CEffectDlg::OnPickButton)
  ON_BN_CLICKED(FXD_PICK_2, &CEffectDlg::OnPickButton)
  ON_BN_CLICKED(FXD_POINT_1, &CEffectDlg::OnPointButton)
  ON_BN_CLICKED(FXD_POINT_2, &CEffectDlg::OnPointButton)
  ON_BN_CLICKED(FXD_AUTO_1, &CEffectDlg::OnAutoPreviewButton)
  ON_BN_CLICKED(FXD_AUTO_2, &CEffectDlg::OnAutoPreviewButton)
  ON_BN_CLICKED(FXD_LAYOUT_1, &CEffectDlg::OnLayoutButton)
  ON_BN_CLICKED(FXD_LAYOUT_2, &CEffectDlg::OnLayoutButton)
  ON_COMMAND_RANGE(FXD_SWITCH_FIRST, FXD_SWITCH_LAST, &CEffectDlg::OnSwitchEffect)
  ON_COMMAND_RANGE(PLUGIN_FIRST_COMMAND, PLUGIN_LAST_COMMAND, &CEffectDlg::OnSwitchEffect)
END_MESSAGE_MAP()

CEffectDlg::CEffectDlg(CEffectCommand* e, UINT id, CWnd* parent)
    : CAppDialog(id, parent), templateId(int32_t(id)), effect(e) {
  if (g_effectDlgLayout == -1) g_effectDlgLayout = 1;
  twoPane = g_effectDlgLayout == 1;
  // With one pane, source and result share a single view, so both ids name the same control.
  sourceViewId = twoPane ? FXD_SOURCE_VIEW : FXD_SINGLE_VIEW;
  resultViewId = twoPane ? FXD_RESULT_VIEW : FXD_SINGLE_VIEW;
}

CEffectDlg::~CEffectDlg() = default;

// Null without an effect or a document; callers test for it.
DocRecord* CEffectDlg::Record() const {
  return effect && effect->document ? effect->document->record : nullptr;
}

bool CEffectDlg::HasItem(int id) const { return m_hWnd && ::GetDlgItem(m_hWnd, id) != 0; }

bool CEffectDlg::BaseLocked() const {
  const DocRecord* r = Record();
  return r && r->objects && !r->objects->editable;
}

// Returns false so that a failing bool method can report and return in one statement.
bool CEffectDlg::ReportNoMemory() {
  ReportNoMemoryAt(__FILE__, __LINE__);
  return false;
}

// The pattern starts at the rect's x0 and bottom, the corner that the other image calls here also
// use as origin.
void CEffectDlg::FillChecker(ImageHeader* image, const RectL& rect, int32_t phaseX,
                             int32_t phaseY) {
  ColorRec first, second;
  GetCheckerColors(&first, &second);
  ImgFillPattern(image, rect.x0, rect.bottom, RectWidth(rect), RectHeight(rect), phaseX, phaseY,
                 &first, &second);
}

void CEffectDlg::DoDataExchange(CDataExchange* dx) { CAppDialog::DoDataExchange(dx); }

BOOL CEffectDlg::OnInitDialog() {
  CAppDialog::OnInitDialog();
  // A template without the layout button has one view, whatever layout is remembered.
  if (!HasItem(FXD_LAYOUT_1)) sourceViewId = resultViewId = FXD_SOURCE_VIEW;
  UpdateLayoutControls();
  uiKit = UiKitCreate(g_resModule);
  ImageViewSetZoomMode(m_hWnd, sourceViewId, zoomMode);
  // Must precede PrepareSource, which keeps a pointer to the composite that a build may replace.
  if (DocRecord* r = Record()) DocBuildComposite(r, 1);
  // On failure the fonts, the switch menu and the first preview are skipped as well.
  if (!PrepareSource() || !PreparePreviewImage()) return FALSE;
  UiSetFontAll(m_hWnd);
  InitSwitchMenu();
  // The first result comes on its own, as after a change of a parameter.
  if (autoPreview) RequestPreview();
  return TRUE;
}

void CEffectDlg::OnCancel() {
  if (DocRecord* r = Record()) {
    // The transparency pattern painted into the composite goes with a full rebuild, which may
    // replace the composite's image: the dialog, which does not own it, takes the new one.
    const bool shown = sourceImage && sourceImage == r->composite;
    DocAddDirtyRect(r, nullptr);
    DocBuildComposite(r, effect->compositeMode);
    // With the old pointer kept, OnDestroy would not recognise the composite and would free an
    // image the dialog does not own.
    if (shown) sourceImage = r->composite;
  }
  CAppDialog::OnCancel();
}

void CEffectDlg::OnDestroy() {
  DocRecord* r = Record();
  // Takes back the palette that PrepareSource lent to the image. Flag and pointer are both
  // checked, so a palette of the image's own is left in place.
  if (sourceImage && r && r->colorMode == DOC_MODE_INKS &&
      (sourceImage->flags & IMG_FLAG_PALETTE_NOT_OWNED) && sourceImage->palette == r->palette) {
    sourceImage->palette = nullptr;
    sourceImage->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  }
  // The composite belongs to the document; a source is freed only when it is a different image.
  if (!r || sourceImage != r->composite) ImgFree(sourceImage);
  sourceImage = nullptr;
  ImgFree(previewImage);
  ImgFree(workImage);
  previewImage = workImage = nullptr;
  UiKitDestroy(uiKit);
  uiKit = nullptr;
  CAppDialog::OnDestroy();
}

void CEffectDlg::OnShowWindow(BOOL show, UINT status) {
  CAppDialog::OnShowWindow(show, status);
  if (show) LineUpSliders();
}

// Groups the child sliders by the right edge of their windows and lines up the edit fields within
// a group. Three sliders ending at x 300 and one at 620 make two columns, of which the first is
// lined up and the single one left alone.
void CEffectDlg::LineUpSliders() {
  struct Column {
    LONG right;
    std::vector<int> ids;
  };
  std::vector<Column> columns;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    char name[32] = {};
    if (!::GetClassNameA(child, name, sizeof name) || std::strcmp(name, SLIDER_CLASS) != 0)
      continue;
    RECT r;
    ::GetWindowRect(child, &r);
    auto column = std::find_if(columns.begin(), columns.end(),
                               [&](const Column& c) { return c.right == r.right; });
    if (column == columns.end()) column = columns.insert(columns.end(), {r.right, {}});
    column->ids.push_back(::GetDlgCtrlID(child));
  }
  for (const Column& c : columns)
    if (c.ids.size() > 1) SliderLineUpEdits(m_hWnd, c.ids.data(), int(c.ids.size()));
}

// Posts instead of building, so a handler can finish changing parameters before the effect runs.
void CEffectDlg::RequestPreview() {
  pending = 1;
  ::PostMessageA(m_hWnd, FXD_MSG_PREVIEW, 0, 0);
}

LRESULT CEffectDlg::OnPreviewRequest(WPARAM, LPARAM lParam) {
  // Restarting the timer makes the delay count from the latest request, so requests closer
  // together than FXD_DELAY end in one build. With automatic preview off, the request just leaves
  // pending set.
  if (autoPreview && lParam == 0) {
    ::KillTimer(m_hWnd, FXD_TIMER);
    ::SetTimer(m_hWnd, FXD_TIMER, FXD_DELAY, nullptr);
  }
  return 1;
}

void CEffectDlg::OnTimer(UINT_PTR id) {
  // Sends the preview button's own command, so automatic and manual previews take the same path.
  // Other timers go to the default handling.
  if (id == FXD_TIMER) {
    ::PostMessageA(m_hWnd, WM_COMMAND, FXD_PREVIEW_1, 0);
    return;
  }
  Default();
}

void CEffectDlg::OnPreviewButton() { BuildPreview(); }

// Does not run the effect. With two panes it copies the visible source into the preview again;
// with one it just has the view repainted. A template without the single view only gets its timer
// stopped.
void CEffectDlg::UpdatePreview() {
  ImageViewStopTimer(m_hWnd, sourceViewId);
  if (twoPane && HasItem(FXD_SINGLE_VIEW)) {
    PreparePreviewImage();
    ::InvalidateRect(::GetDlgItem(m_hWnd, FXD_RESULT_VIEW), nullptr, FALSE);
  } else if (HasItem(FXD_SINGLE_VIEW)) {
    ::InvalidateRect(::GetDlgItem(m_hWnd, FXD_SINGLE_VIEW), nullptr, FALSE);
  }
}

BOOL CEffectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // The source view has come to rest on a new part or zoom, and the preview image covers just the
  // visible part, so it is prepared again. The command still goes on to the base class.
  if ((id == FXD_SOURCE_VIEW || id == FXD_SINGLE_VIEW) && code == IVN_SETTLED) {
    if (twoPane) {
      PreparePreviewImage();
      ::InvalidateRect(::GetDlgItem(m_hWnd, FXD_RESULT_VIEW), nullptr, FALSE);
    }
    ResultAreaChanged();
  } else if (id == FXD_SWITCH) {
    ShowSwitchMenu();
    return TRUE;
  } else if (id == FXD_RESET) {
    // Other notifications of the reset button are swallowed without effect.
    if (code == BN_CLICKED) OnReset();
    return TRUE;
  }
  return CAppDialog::OnCommand(wParam, lParam);
}

BOOL CEffectDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // The marker's position is handed over before the preview is requested, so the next run can use
  // it. NMHDR is read first to learn whether the larger struct applies.
  if (header && header->code == IVN_MARKER) {
    const auto* n = reinterpret_cast<const ImageViewNotify*>(lParam);
    OnMarkerPlaced({n->x, n->y});
    RequestPreview();
  }
  return CAppDialog::OnNotify(wParam, lParam, result);
}

// The source rect is the composite's, cut to the edit bounds when objects are editable and to the
// mask when there is one. With nothing editable, a floating object is required. An empty result
// fails with sourceImage still null.
bool CEffectDlg::PrepareSource() {
  sourceImage = nullptr;
  DocRecord* r = Record();
  ImageHeader* composite = r ? r->composite : nullptr;
  if (!composite) return false;
  RectOfImage(&sourceRect, composite);
  if (DocCountEditable(r) > 0) RectIntersect(&sourceRect, &sourceRect, &effect->editBounds);
  else if (!r->floating) return false;
  if (r->mask) RectIntersect(&sourceRect, &sourceRect, &r->maskBounds);
  if (RectIsEmpty(&sourceRect)) return false;
  // This is the document's image and not a copy, so the pattern painted next lands in the
  // composite itself; OnCancel rebuilds it for that reason.
  sourceImage = composite;
  PaintTransparentAreas();
  // Multi-ink composites show through the document's palette, lent to them.
  if (r->colorMode == DOC_MODE_INKS && r->palette && composite->palette == nullptr) {
    composite->palette = r->palette;
    composite->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
  }
  if (HasItem(FXD_SINGLE_VIEW))
    ImageViewSetImageRect(m_hWnd, FXD_SINGLE_VIEW, sourceImage, ShellDisplay(), &sourceRect);
  ImageViewSetImageRect(m_hWnd, FXD_SOURCE_VIEW, sourceImage, ShellDisplay(), &sourceRect);
  return true;
}

// The rect is filled in even when the result is null, meaning no mask. The effect's work mask
// comes first; otherwise a sole editable object over a locked base, with nothing floating,
// supplies its own mask and the rect becomes the document's edit bounds.
ImageHeader* CEffectDlg::GetEffectMask(RectL* rect) {
  *rect = effect->editBounds;
  if (effect->workMask) return effect->workMask;
  DocRecord* r = Record();
  if (r && BaseLocked() && DocCountEditable(r) == 1 && !r->floating) {
    ObjectNode* node = DocObjectAtPoint(r, nullptr, 0);
    DocEditBounds(rect, r);
    return node ? node->nodeMask : nullptr;
  }
  return nullptr;
}

void CEffectDlg::PaintTransparentAreas() {
  DocRecord* r = Record();
  if (!r || !sourceImage) return;
  ColorRec first, second;
  GetCheckerColors(&first, &second);
  RectL maskRect;
  if (BaseLocked()) {
    // The qualified call uses this class's mask even when a derived dialog has a version of its
    // own.
    if (ImageHeader* mask = CEffectDlg::GetEffectMask(&maskRect))
      ImgFillPatternMasked(sourceImage, mask, &maskRect, sourceRect.x0, sourceRect.bottom,
                           RectWidth(sourceRect), RectHeight(sourceRect), 0, 0, &first, &second);
  }
  if (r->floating && r->mask && r->objects && r->objects->bitmap) {
    const RectL& b = r->objects->rect;
    ImgFillPatternMasked(sourceImage, r->mask, nullptr, b.x0, b.bottom, RectWidth(b),
                         RectHeight(b), 0, 0, &first, &second);
  }
}

void CEffectDlg::MapResultView() {
  RectL device, whole;
  if (!previewImage || !ImageViewGetVisibleDeviceRect(m_hWnd, sourceViewId, &device)) return;
  RectOfImage(&whole, previewImage);
  ImageViewFitRectToDevice(m_hWnd, FXD_RESULT_VIEW, &whole, &device);
  // The preview holds the visible part at screen resolution: as mapped, its label tells the
  // source view's zoom.
  ImageViewScale source = {};
  if (!ImageViewGetScale(m_hWnd, sourceViewId, &source)) return;
  // The ratio corrects the mapping so that their product is the source's zoom. At 50 %, a 200 wide
  // preview on 200 device pixels is mapped 1:1, and 1 * 200 to 2 * 200 makes it one half. At 200
  // %, 100 image pixels on 200 are mapped 2:1 and the ratio is 1.
  ImageViewSetLabelScale(m_hWnd, FXD_RESULT_VIEW, std::abs(source.deviceX) * RectWidth(whole),
                         std::abs(source.imageX) * (device.x1 - device.x0 + 1));
}

bool CEffectDlg::PreparePreviewImage() {
  if (!sourceImage) return false;
  const bool result = HasItem(FXD_RESULT_VIEW);
  int32_t w = RectWidth(sourceRect), h = RectHeight(sourceRect);
  if (result) {
    RECT inner = {};
    RectL device = {};
    ImageViewGetInnerRect(m_hWnd, resultViewId, &inner);
    ImageViewGetVisibleDeviceRect(m_hWnd, sourceViewId, &device);
    // The smallest of source, view and visible area wins: a source 3000 wide in a view of 300 with
    // 280 covered gives 280, so the effect runs on no more pixels than the screen shows.
    w = std::min({w, int32_t(inner.right - inner.left + 1), device.x1 - device.x0 + 1});
    h = std::min({h, int32_t(inner.bottom - inner.top + 1), device.bottom - device.top + 1});
    if (w < 1 || h < 1) return false;
  }
  // An image of the same type and size is reused, and just its content is refreshed below.
  if (!previewImage || previewImage->type != sourceImage->type || previewImage->width != w ||
      previewImage->height != h) {
    // The old image stays until the new one exists.
    ImageHeader* made = CreateImageLike(sourceImage, w, h);
    if (!made) return false;
    ImgFree(previewImage);
    previewImage = made;
  }
  DocRecord* r = Record();
  if (result) {
    if (r && r->colorMode == DOC_MODE_INKS && r->palette && !previewImage->palette) {
      previewImage->palette = r->palette;
      previewImage->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
    }
    if (twoPane) {
      ImageViewSetImage(m_hWnd, FXD_RESULT_VIEW, previewImage, ShellDisplay());
      MapResultView();
    }
  }
  if (SwitchRemembered()) {
    ImageViewShowRect(m_hWnd, sourceViewId, &g_effectSwitchRect, &g_effectSwitchScale);
    // Showing the remembered rect moves the source view, so the result is mapped to it again.
    if (twoPane && result) MapResultView();
  }
  if (result) {
    RectL v;
    // The visible source is scaled into the preview, so the result view shows the unchanged
    // picture until the effect has run.
    ImageViewGetVisibleRect(m_hWnd, sourceViewId, &v);
    ImgComposite(nullptr, previewImage, 0, 0, w, h, nullptr, sourceImage, v.x0, v.bottom,
                 RectWidth(v), RectHeight(v), nullptr, 0);
  } else {
    // Without a result view the preview has the full size of the source rect and is shown in the
    // source view itself.
    ImageViewSetImage(m_hWnd, sourceViewId, previewImage, ShellDisplay());
    if (!ImgComposite(nullptr, previewImage, 0, 0, w, h, nullptr, sourceImage, sourceRect.x0,
                      sourceRect.bottom, w, h, nullptr, 0))
      return ReportNoMemory();
  }
  // The remembered view is used once; kept, it would pull the view back each time the user scrolls
  // or zooms.
  ForgetSwitch();
  return true;
}

bool CEffectDlg::RunEffectOnPreview(DrawContext* ctx, ImageHeader* source,
                                    const RectL& srcRect, const RectL& destRect,
                                    ImageHeader* dest) {
  DocRecord* r = Record();
  EffectProgressBegin(ctx, r, 100);
  bool done = false;
  // EndApply is paired with a successful BeginApply and runs even if the effect fails in between.
  // The progress display is opened and closed in either case.
  if (effect->BeginApply() == EFFECT_DONE) {
    EffectTarget block = {};
    block.source = source;
    block.sourceRect = srcRect;
    RectOfImage(&block.sourceImage, source);
    // The bounds are the whole source image unless a derived dialog has set runBounds.
    block.bounds = runBounds ? *runBounds : block.sourceImage;
    block.destination = dest;
    block.destinationRect = destRect;
    // Tiled masks have no one first pixel to hand.
    if (previewMask_ && previewMask_->storage == IMG_STORE_STRIP) {
      block.previewMaskBits = previewMask_;
      block.previewMaskRowBytes = previewMask_->rowBytes;
    }
    if (objectShape_ && objectShape_->storage == IMG_STORE_STRIP) {
      block.objectMaskBits = objectShape_;
      block.objectMaskRowBytes = objectShape_->rowBytes;
    }
    done = effect->ApplyToTarget(ctx, &block) == EFFECT_DONE;
    effect->EndApply();
    if (done) StatusProgressStep(100);
  }
  EffectProgressEnd(ctx);
  StatusProgressEnd();
  return done;
}

void CEffectDlg::ShowPreview() {
  if (!HasItem(FXD_RESULT_VIEW)) {
    ::InvalidateRect(::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW), nullptr, FALSE);
  } else if (twoPane) {
    ::InvalidateRect(::GetDlgItem(m_hWnd, FXD_RESULT_VIEW), nullptr, FALSE);
  } else if (previewImage) {
    // Draws over the view without replacing its image, so a later repaint, such as the one
    // UpdatePreview causes, brings the source back.
    ImageViewDrawImage(m_hWnd, FXD_SINGLE_VIEW, previewImage, 2);
  }
}

// Takes the dialog from the exchange object, so it serves any dialog's DoDataExchange. Saving
// reads the control into the value; otherwise the control is set from it.
void EffectDdxSlider(CDataExchange* dx, int id, int32_t* value) {
  const HWND dialog = dx->m_pDlgWnd->m_hWnd;
  if (dx->m_bSaveAndValidate) *value = SliderGetValue(dialog, id);
  else SliderSetValue(dialog, id, *value);
}

void EffectDdxValue(CDataExchange* dx, int id, int32_t* value) {
  const HWND dialog = dx->m_pDlgWnd->m_hWnd;
  // The field holds a double and the conversion drops the fraction: 12.7 is stored as 12. The
  // value must fit in 32 bits.
  if (dx->m_bSaveAndValidate) *value = int32_t(VfGetValue(dialog, id, UNIT_PLAIN));
  else VfSetValue(dialog, id, double(*value), UNIT_PLAIN);
}
