/*
 * Runs the object transparency page and the graded fill page, which share the preview, the apply
 * command and GradedCommon. Both window procedures try GradedCommon first and hand the rest to
 * ToolPageRun with their own callbacks. A command writes the choice to the tool state, then
 * enables the controls that suit the kind and invalidates the preview. The preview is painted
 * afresh from the tool state at each draw, so no image is kept. The transparency page also changes
 * the kind of the shared current fill and gives the earlier kind back when it is destroyed.
 */
#include "tools/settings/pages/graded_fill_pages.h"

#include <algorithm>

#include "color/color_rec.h"
#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "document/tool_ids.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/dlg_items.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "tools/gradient_fill.h"
#include "tools/gradient_paint.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/pages/page_previews.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field_api.h"

HWND g_page12089 = 0, g_page12090 = 0;

namespace {

constexpr int WELL_BORDER = 4;
constexpr int PERCENT = 100, LEVEL_OPEN = 255;
constexpr int ORDER_SWAPPED = 2, ORDER_HUE_FALLING = 3, ORDER_HUE_RISING = 4;
// The graded kinds that give the pattern and texture fills their kind of the current fill.
constexpr int KIND_PATTERN_FILL = 3, KIND_TEXTURE_FILL = 4;

// The fill kind current when the transparency page was made, given back when it goes.
int g_fillKindAtStart = 0;

void Refresh() { ShellHooksOf().refreshCurrentTool(); }

const DocRecord* ActiveRecord() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  return doc ? doc->record : nullptr;
}

// The level is cut to a byte, so it must lie from 0 to 255; Level ensures this by clamping the
// percentage.
ColorRec Grey(int level) { return ClrPlain(CLR_GRAY, uint8_t(level), 0, 0, 0); }

// The mask level of a transparency percentage.
int Level(int percent) { return (PERCENT - std::clamp(percent, 0, PERCENT)) * LEVEL_OPEN / PERCENT; }

ImageHeader* ImageLikeDocument(int w, int h) {
  if (const DocRecord* record = ActiveRecord())
    return CreateImageLike(NodeGetBitmap(record, record->objects), w, h);
  // With no document to imitate, the preview is a 24-bit RGB image.
  return ImgCreate(IMG_RGB24, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
}

void FillKinds(HWND page, int count, int chosen) {
  const HWND combo = GetDlgItem(page, GFP_KIND);
  // Emptied first, so that filling again does not double the entries. An entry's position is the
  // kind's number, which the commands store as it is, so the strings must stay in the order of the
  // kinds.
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < count; ++i)
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(ResLoadString(STR_GRADED_KIND_FIRST + UINT(i))));
  SendMessageA(combo, CB_SETCURSEL, WPARAM(chosen), 0);
}

void RedrawPreview(HWND page) { InvalidateRect(GetDlgItem(page, GFP_PREVIEW), nullptr, FALSE); }

void PaintPreview(const DRAWITEMSTRUCT* item) {
  // The image is made at the size inside the border: a well of 100 by 60 pixels gets one of 96 by
  // 56.
  const int w = item->rcItem.right - item->rcItem.left - WELL_BORDER;
  const int h = item->rcItem.bottom - item->rcItem.top - WELL_BORDER;
  ImageHeader* image = GradedFillPreview(GetToolState(), w, h);
  PaintImageWell(item, image);
  // The image belongs to this one draw and is released after it is painted.
  ImgFree(image);
}

// A value field's notice stored on every change, the tool refreshed when it commits.
bool StoreField(HWND page, WPARAM wParam, int* field) {
  const UINT code = HIWORD(wParam);
  // On other notices the value stays as it was, and the callers return before they mark a change.
  if (code != VFN_COMMITTED && code != VFN_EDITED) return false;
  *field = ToolPageFieldValue(page, LOWORD(wParam));
  if (code == VFN_COMMITTED) Refresh();
  return true;
}

// The pending fill applied by the tool and the view repainted.
void Apply(HWND page) {
  ToolPageApply(0, 0);
  RedrawPreview(page);
}

// ---- 12089: object transparency ----

void TransparencyRule(HWND page, const ToolState* state) {
  // Controls that depend on the kind start disabled; the branches below enable those that the kind
  // uses.
  for (int id : {GFP_START, GFP_END, GFP_EDIT_FILL, GFP_LIVE}) DlgItemEnable(page, id, false);
  const DocRecord* record = ActiveRecord();
  if (record == nullptr || DocCountSelected(record) == 0) {
    for (int id : {GFP_KIND, GFP_APPLY}) DlgItemEnable(page, id, false);
    return;
  }
  for (int id : {GFP_KIND, GFP_APPLY, GFP_COMBINE}) DlgItemEnable(page, id, true);
  const int kind = ToolStateGetIndex(state);
  // A uniform transparency has a single level, taken from the start field.
  if (kind == GRADIENT_UNIFORM) {
    DlgItemEnable(page, GFP_START, true);
  } else if (kind >= GRADIENT_LINEAR && kind <= GRADIENT_CONICAL) {
    for (int id : {GFP_START, GFP_END, GFP_LIVE}) DlgItemEnable(page, id, true);
  } else if (GradientUsesContextFill(kind)) {
    // These kinds take their pattern from the current fill, so its editor is offered along with a
    // single level.
    for (int id : {GFP_START, GFP_EDIT_FILL}) DlgItemEnable(page, id, true);
  } else {
    for (int id : {GFP_APPLY, GFP_COMBINE}) DlgItemEnable(page, id, false);
  }
}

void TransparencyInit(HWND page, ToolState* state) {
  // Noted before a command can change the fill's kind through FillKindFor; ToolPage12089Proc
  // compares against it at WM_DESTROY.
  g_fillKindAtStart = CurrentFillSettings().GetKind();
  FillKinds(page, GRADED_KINDS_34530, ToolStateGetIndex(state));
  ToolPageField(page, GFP_START, 0, PERCENT, state->transparencyStart, 3, 1);
  ToolPageField(page, GFP_END, 0, PERCENT, state->transparencyEnd, 3, 1);
}

void TransparencyRead(HWND page, const ToolState* state) {
  SendDlgItemMessageA(page, GFP_KIND, CB_SETCURSEL, WPARAM(ToolStateGetIndex(state)), 0);
  ToolPageShowValue(page, GFP_START, state->transparencyStart);
  ToolPageShowValue(page, GFP_END, state->transparencyEnd);
  CheckDlgButton(page, GFP_LIVE, state->livePreview ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(page, GFP_COMBINE, state->combineFlag ? BST_CHECKED : BST_UNCHECKED);
  // The rule reads the kind from the state, not from the list.
  TransparencyRule(page, state);
  RedrawPreview(page);
}

// The pattern and texture kinds paint the current fill, which takes their kind.
void FillKindFor(int kind) {
  const int fillKind = kind == GRADIENT_TEXTURE   ? KIND_TEXTURE_FILL
                       : kind == GRADIENT_PATTERN ? KIND_PATTERN_FILL
                                                  : 0;
  // The other kinds do not use the current fill, so it keeps its kind and no notice is sent.
  if (fillKind == 0) return;
  CurrentFillSettings().SetKind(fillKind);
  NotifyFillChanged();
}

// Cases that stored something break to the common end, which marks the change, sets the controls
// and repaints the preview. Cases that stored nothing here return at once.
bool TransparencyCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  switch (LOWORD(wParam)) {
    case GFP_KIND: {
      const int at = ToolPageComboChoice(page, wParam);
      if (at < 0) return true;
      ToolStateSetIndex(state, at);
      // The fill takes its new kind before the refresh, so the tool finds kind and fill in
      // agreement.
      FillKindFor(at);
      Refresh();
      break;
    }
    case GFP_START:
      if (!StoreField(page, wParam, &state->transparencyStart)) return true;
      break;
    case GFP_END:
      if (!StoreField(page, wParam, &state->transparencyEnd)) return true;
      break;
    case GFP_EDIT_FILL: EditCurrentFill(); return true;
    case GFP_LIVE:
      state->livePreview = IsDlgButtonChecked(page, GFP_LIVE) == BST_CHECKED;
      Refresh();
      break;
    case GFP_COMBINE:
      state->combineFlag = IsDlgButtonChecked(page, GFP_COMBINE) == BST_CHECKED;
      Refresh();
      break;
    case GFP_APPLY: Apply(page); return true;
    default: return false;
  }
  *changed = true;
  TransparencyRule(page, state);
  RedrawPreview(page);
  return true;
}

// ---- 12090: graded fill ----

bool GreyDocument() {
  const DocRecord* record = ActiveRecord();
  // The ink mode counts as grey here. Without a document the answer is false, and the full list of
  // orders is offered.
  return record && (record->colorMode == DOC_MODE_GRAY || record->colorMode == DOC_MODE_INKS);
}

// A grey document has no hues to sweep round: its orders are the first three.
void FillColourOrders(HWND page) {
  // Fetched anew because GradedRead has only a const state, while an order outside the list has to
  // be corrected in it.
  ToolState* state = GetToolState();
  const int count = GreyDocument() ? COLOUR_ORDERS_GREY : COLOUR_ORDERS;
  // The hue order 4, chosen in a colour document, does not exist for a grey one and falls back to
  // 0.
  if (state->fillColorMode < 0 || state->fillColorMode >= count) state->fillColorMode = 0;
  const HWND combo = GetDlgItem(page, GFP_COLOUR_ORDER);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < count; ++i)
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(ResLoadString(STR_COLOUR_ORDER_FIRST + UINT(i))));
  SendMessageA(combo, CB_SETCURSEL, WPARAM(state->fillColorMode), 0);
}

void GradedRule(HWND page, const ToolState* state) {
  const bool document = ActiveRecord() != nullptr;
  const int kind = ToolStateGetIndex(state);
  // The range test relies on the kinds from uniform to conical having consecutive numbers.
  const bool graded = document && kind >= GRADIENT_UNIFORM && kind <= GRADIENT_CONICAL;
  DlgItemEnable(page, GFP_KIND, document);
  DlgItemEnable(page, GFP_TRANSPARENCY, graded);
  DlgItemEnable(page, GFP_FILL_APPLY, graded);
}

void GradedInit(HWND page, ToolState* state) {
  FillKinds(page, GRADED_KINDS_34532, ToolStateGetIndex(state));
  ToolPageField(page, GFP_TRANSPARENCY, 0, 99, ToolStateGetAttr7102(state), 2, 1);
}

void GradedRead(HWND page, const ToolState* state) {
  SendDlgItemMessageA(page, GFP_KIND, CB_SETCURSEL, WPARAM(ToolStateGetIndex(state)), 0);
  // The list is built again at each read, since the number of orders depends on the active
  // document's colour mode.
  FillColourOrders(page);
  ToolPageShowValue(page, GFP_TRANSPARENCY, ToolStateGetAttr7102(state));
  GradedRule(page, state);
  RedrawPreview(page);
}

bool GradedCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  switch (LOWORD(wParam)) {
    case GFP_KIND:
    case GFP_COLOUR_ORDER: {
      const int at = ToolPageComboChoice(page, wParam);
      // A negative position means that this notice brought no choice, so nothing is stored.
      if (at < 0) return true;
      if (LOWORD(wParam) == GFP_KIND) ToolStateSetIndex(state, at);
      else state->fillColorMode = at;
      Refresh();
      break;
    }
    case GFP_TRANSPARENCY: {
      int value = 0;
      if (!StoreField(page, wParam, &value)) return true;
      ToolStateSetAttr7102(state, value);
      break;
    }
    case GFP_FILL_APPLY: Apply(page); return true;
    default: return false;
  }
  *changed = true;
  GradedRule(page, state);
  RedrawPreview(page);
  return true;
}

const ToolPageSpec kTransparency = {PAGE_TRANSPARENCY_FILL, PAGE_TRANSPARENCY_FILL,
                                    PAGE_TRANSPARENCY_FILL, &g_page12089, PageStore::kEveryChange,
                                    0, 5, TransparencyInit, TransparencyCommand, TransparencyRead,
                                    nullptr};
const ToolPageSpec kGraded = {PAGE_GRADED_FILL, PAGE_GRADED_FILL, PAGE_GRADED_FILL, &g_page12090,
                              PageStore::kEveryChange, DOC_MODE_PALETTED, 5, GradedInit,
                              GradedCommand, GradedRead, nullptr};

// What both pages answer alike before the protocol: the preview, the fill's change and Enter.
bool GradedCommon(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM && wParam == WPARAM(GFP_PREVIEW)) {
    PaintPreview(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return true;
  }
  if (message == PAGE_FILL_CHANGED) {
    RedrawPreview(page);
    return true;
  }
  // The dialog manager turns the Enter key into the IDOK command.
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    Apply(page);
    return true;
  }
  return false;
}

}  // namespace

// The caller owns the image and must free it. Null comes back silently for a kind without a
// gradient or an empty size, and after a report when making or painting the image fails.
ImageHeader* GradedFillPreview(const ToolState* state, int w, int h) {
  const int kind = ToolStateGetIndex(state);
  if (kind <= GRADIENT_NONE || kind >= GRADIENT_KIND_COUNT || w <= 0 || h <= 0) return nullptr;
  const bool mask = state->toolId == TOOL_TRANSPARENCY;
  ImageHeader* image = mask ? ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr)
                            : ImageLikeDocument(w, h);
  if (image == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  GradientFrame frame = {kind, RectOfBox(0, 0, w, h), {}, GRADIENT_HUE_NONE};
  // The handles are laid out over the whole preview, so it shows the kind at its default placement
  // and not at the one used in the document.
  GradientLayOut(kind, GRADIENT_NONE, frame.rect, frame.handles);
  ColorRec start, end;
  if (mask) {
    // Transparency 0 gives level 255, 25 gives 75 * 255 / 100 = 191, and 100 gives 0.
    start = Grey(Level(state->transparencyStart));
    end = Grey(Level(state->transparencyEnd));
  } else {
    DocHooksOf().getCurrentColor(1, &start);
    DocHooksOf().getCurrentColor(0, &end);
    // Swapping exchanges the two ends; the two hue orders leave them in place and change only the
    // way round the hues.
    if (state->fillColorMode == ORDER_SWAPPED) std::swap(start, end);
    if (state->fillColorMode == ORDER_HUE_FALLING) frame.hueWay = GRADIENT_HUE_FALLING;
    if (state->fillColorMode == ORDER_HUE_RISING) frame.hueWay = GRADIENT_HUE_RISING;
  }
  // The pattern and texture kinds paint the current fill.
  DrawContext* ctx = CtxCreate();
  const bool ownFill = GradientUsesContextFill(kind);
  // The current fill is only lent to the context, and the fill it replaces is kept for the return
  // below.
  FillRec* previous = ctx && ownFill ? CtxSetFill(ctx, GetCurrentFill()) : nullptr;
  // A context that could not be made counts as a failed painting and takes the same way out.
  const int ok = ctx && GradientPaint(ctx, image, frame, start, end);
  // The earlier fill goes back before the context is freed, so the context no longer holds the
  // current fill at that point.
  if (ctx && ownFill) CtxSetFill(ctx, previous);
  CtxFree(ctx);
  if (!ok) {
    // A partly painted image is not handed out.
    ImgFree(image);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  return image;
}

INT_PTR ToolPage12089Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (GradedCommon(page, message, wParam, lParam)) return TRUE;
  // The kind is given back before ToolPageRun handles the destruction, and the change is announced
  // only if the kind differs.
  if (message == WM_DESTROY && CurrentFillSettings().GetKind() != g_fillKindAtStart) {
    CurrentFillSettings().SetKind(g_fillKindAtStart);
    NotifyFillChanged();
  }
  return ToolPageRun(page, message, wParam, lParam, kTransparency);
}

INT_PTR ToolPage12090Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (GradedCommon(page, message, wParam, lParam)) return TRUE;
  return ToolPageRun(page, message, wParam, lParam, kGraded);
}
