/*
 * Runs two modal dialogs that edit values through a pointer kept in the dialog window, and renders
 * the feather dialog's preview. The preview swaps each selected object's mask for a feathered
 * duplicate, renders the record into one image shared through g_preview, and then puts the masks
 * back. That image is made on the first preview, reused by later ones and freed when the feather
 * dialog is destroyed. The caller's parameters are written on OK, while a preview works on a copy
 * of them.
 */
#include "document/dialogs/object_mask_dialogs.h"

#include <new>
#include <vector>

#include "document/dialogs/dialog_help.h"
#include "document/doc_modes.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/render.h"
#include "document/selection.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/units.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_feather.h"
#include "raster/rect.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/combo_ids.h"

// The preview takes a result of 0 as failure and stops feathering there.
FeatherProc g_featherPreviewFeather = ImgFeatherMask;

namespace {

constexpr int DLG_REPAIR = 12003, DLG_FEATHER = 12002;
constexpr int ID_VALUE = 100, ID_METHOD = 101, ID_PREVIEW_BUTTON = 103;
constexpr uint32_t FIELD_STYLE = 0x30;
constexpr int FIELD_CHARACTERS = 3;
// The two strings must stay consecutive and in this order, because a method is stored as its
// offset from the first: 6409 is method 1.
constexpr UINT STR_METHOD_FIRST = 6408, STR_METHOD_LAST = 6409;
constexpr int32_t PREVIEW_MARGIN = 25;
constexpr uint32_t RENDER_FLAGS = 1;

ImageHeader* g_preview = nullptr;

// The lower limit is 1 for both dialogs; the upper one is 100 for the repair strength and 300 for
// the feather amount, both within the three characters the field accepts.
void LimitField(HWND dialog, int32_t value, int32_t maximum) {
  VfAttach(dialog, ID_VALUE, FIELD_STYLE, 0, 0, 0, nullptr);
  VfSetLimits(dialog, ID_VALUE, 1, maximum, value, nullptr, UNIT_PLAIN_WHOLE, 0, 1,
              UNIT_PLAIN_WHOLE);
  VfLimitText(dialog, ID_VALUE, FIELD_CHARACTERS);
}

int32_t FieldValue(HWND dialog) { return int32_t(VfGetValue(dialog, ID_VALUE, UNIT_PLAIN_WHOLE)); }

bool IsInksView(const DocRecord* record) {
  return record->colorMode == DOC_MODE_INKS && DocGetEditMode(record) == 2;
}

// The selected objects of the record, in list order.
std::vector<ObjectNode*> SelectedNodes(DocRecord* record) {
  std::vector<ObjectNode*> nodes;
  // The walk starts after the head of the list, whose bitmap the preview uses as the base image,
  // so the head is left out even when selected. Without objects the result is empty. Growing the
  // vector can throw, which the caller catches.
  for (ObjectNode* node = record->objects ? record->objects->next : nullptr; node; node = node->next)
    if (node->selected) nodes.push_back(node);
  return nodes;
}

}  // namespace

INT_PTR CALLBACK MaskThresholdDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam, DLG_REPAIR, &handled);
  if (handled) return answer;
  // This is null until WM_INITDIALOG has stored the pointer, so it may be used only by later
  // messages.
  auto* threshold = reinterpret_cast<int32_t*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      LimitField(dialog, *reinterpret_cast<int32_t*>(lParam), 100);
      return TRUE;
    case WM_COMMAND:
      return DialogEndOnOkCancel(dialog, wParam, [&] { *threshold = FieldValue(dialog); });
    default: return FALSE;
  }
}

void FeatherDlgReadValues(HWND dialog, FeatherObjectsParams* params) {
  params->amount = FieldValue(dialog);
  const UINT method = ComboGetSelectedId(dialog, ID_METHOD, STR_METHOD_FIRST, STR_METHOD_LAST);
  // With no method chosen the id is 0, and the subtraction would wrap; method 0 is taken instead.
  // The record and the reserved field are left as they were.
  params->method = method ? int32_t(method - STR_METHOD_FIRST) : 0;
}

INT_PTR CALLBACK FeatherObjectsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam, DLG_FEATHER, &handled);
  // This stands before the handled test so that the image is freed even if the common handler
  // claims the message. The next dialog then makes an image of its own, sized for its own
  // selection.
  if (message == WM_DESTROY) FeatherPreviewFree();
  if (handled) return answer;
  auto* params = reinterpret_cast<FeatherObjectsParams*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      const auto* p = reinterpret_cast<const FeatherObjectsParams*>(lParam);
      LimitField(dialog, p->amount, 300);
      ComboFillIds(dialog, ID_METHOD, STR_METHOD_FIRST, STR_METHOD_LAST,
                   STR_METHOD_FIRST + UINT(p->method));
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == ID_PREVIEW_BUTTON) {
        // The copy brings the record along and takes the field values, so Cancel after a preview
        // still leaves the caller's amount and method unchanged.
        FeatherObjectsParams shown = *params;
        FeatherDlgReadValues(dialog, &shown);
        FeatherPreviewRender(&shown, dialog);
        return TRUE;
      }
      return DialogEndOnOkCancel(dialog, wParam, [&] { FeatherDlgReadValues(dialog, params); });
    default: return FALSE;
  }
}

int FeatherPreviewRender(FeatherObjectsParams* params, HWND) {
  DocRecord* record = params->record;
  ImageHeader* base = record && record->objects ? record->objects->bitmap : nullptr;
  if (base == nullptr) return 0;
  RectL box, all, rect;
  if (!DocSelectionBounds(&box, record)) return 0;
  // A box from x 10 to 59 grows to -15 to 84; the intersection below then cuts off what lies
  // outside the image.
  RectInflate(&box, PREVIEW_MARGIN, PREVIEW_MARGIN);
  RectOfImage(&all, base);
  if (!RectIntersect(&rect, &box, &all)) return 0;
  // An existing image is reused without comparing sizes, so the selection's bounds must stay the
  // same until FeatherPreviewFree.
  if (g_preview == nullptr) {
    g_preview = CreateImageLike(base, RectWidth(rect), RectHeight(rect));
    if (g_preview == nullptr) return 0;  // reported
  }
  const bool inks = IsInksView(record);
  if (inks) ImageDetachPalette(g_preview);
  DrawContext* ctx = CtxCreate();
  std::vector<ObjectNode*> nodes;
  std::vector<ImageHeader*> own;
  // Everything here that can throw happens before a mask is touched, so the early return below has
  // nothing to restore.
  try {
    nodes = SelectedNodes(record);
    own.resize(nodes.size());
  } catch (const std::bad_alloc&) {
    CtxFree(ctx);
    ctx = nullptr;
  }
  if (ctx == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  // All masks are set aside before the first is duplicated. If the second of three fails, the
  // third object's nodeMask is already null, and the clean-up does not free its own mask.
  for (size_t i = 0; i < nodes.size(); ++i) {
    own[i] = nodes[i]->nodeMask;
    nodes[i]->nodeMask = nullptr;
  }
  // From here to the restoring loop there must be no return, or the objects would lose their
  // masks.
  bool done = true;
  for (size_t i = 0; i < nodes.size() && done; ++i) {
    if (own[i] == nullptr) continue;  // an object without a mask has nothing to feather
    nodes[i]->nodeMask = ImgDuplicate(own[i]);
    done = nodes[i]->nodeMask != nullptr &&
           g_featherPreviewFeather(ctx, nodes[i]->nodeMask, params->amount, 0, params->method, 1,
                                   nullptr) != 0;
  }
  int result = 0;
  if (done && DocRender(g_preview, 0, 0, record, &rect, RENDER_FLAGS, 0)) {
    if (inks) ImageAttachPalette(g_preview, record->palette);
    result = 1;
  }
  // This runs after success and failure alike: the duplicate is freed first, then the object's own
  // mask takes its place.
  for (size_t i = 0; i < nodes.size(); ++i) {
    ImgFree(nodes[i]->nodeMask);
    nodes[i]->nodeMask = own[i];
  }
  CtxFree(ctx);
  return result;
}

// The image stays owned here; the pointer is null before the first preview and dangles once
// FeatherPreviewFree has run.
ImageHeader* FeatherPreviewImage() { return g_preview; }

void FeatherPreviewFree() {
  ImgFree(g_preview);
  // Null makes the next preview create a new image.
  g_preview = nullptr;
}

int RunRepairDialog(int32_t* strength) {
  // Comparing with 1 also turns the -1 of a dialog that could not open into 0.
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_REPAIR), GetActiveWindow(),
                         MaskThresholdDlgProc, LPARAM(strength)) == 1;
}

int RunFeatherObjectsDialog(FeatherObjectsParams* params) {
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_FEATHER), GetActiveWindow(),
                         FeatherObjectsDlgProc, LPARAM(params)) == 1;
}
