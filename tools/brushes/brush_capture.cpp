// A brush from the masked area of a document: the lifted pixels' darkness as an image nib.
#include <algorithm>

#include "document/doc_types.h"
#include "document/mask_area.h"
#include "document/object_node.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "tools/brushes/brush_library.h"
#include "tools/brushes/brush_nib.h"

namespace {

constexpr UINT STR_NOTHING_LIFTED = 1309;
// The same upper limit that CBrushLibrary::ReadEntry puts on a size.
constexpr int SIZE_MAX_NIB = 999;

// The node's pixels as coverage: white (255) outside its mask, its grey inside, inverted.
ImageHeader* DarknessOf(DrawContext* ctx, ObjectNode* node) {
  // The coverage starts white and the grey is laid on it through the node's mask, so pixels
  // outside the mask stay 255. Inverting then makes them 0, while black inside becomes 255 and a
  // grey of 200 becomes 55. The caller owns the result, which is null on failure.
  ImageHeader* bitmap = node->bitmap;
  const int w = bitmap->width, h = bitmap->height;
  ImageHeader* coverage = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ImageHeader* grey = ImgCreate(IMG_GRAY8, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  bool ok = coverage && grey && ImgConvert(ctx, grey, 0, 0, bitmap, 0, 0, w, h);
  if (ok) {
    ImgFill(coverage, 255);
    ImageHeader* previous;
    RectL previousRect;
    // Hands back the mask attached before, which is put back below whether or not compositing
    // worked. The coverage outlives the node, so it must not keep the node's mask.
    ImgSetMask(&previous, &previousRect, coverage, node->nodeMask, nullptr);
    ok = ImgComposite(ctx, coverage, 0, 0, w, h, nullptr, grey, 0, 0, w, h, nullptr,
                      COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK | MERGE_NORMAL) &&
         ImgComposite(ctx, coverage, 0, 0, w, h, nullptr, nullptr, 0, 0, w, h, nullptr,
                      COMP_PLAIN | MERGE_INVERTED_SOURCE);
    ImageHeader* attached;
    RectL attachedRect;
    ImgSetMask(&attached, &attachedRect, coverage, previous, &previousRect);
  }
  ImgFree(grey);
  if (!ok) {
    ImgFree(coverage);
    return nullptr;
  }
  return coverage;
}

// The picture with its larger side at `size`, the other in proportion (at least 1).
ImageHeader* ScaledTo(DrawContext* ctx, ImageHeader* picture, int size) {
  // Takes over `picture`: it is returned as it is when the size already fits, else freed, even on
  // failure. At size 200, 400 by 100 becomes 200 by 50 (100 * 200 / 400); the product is formed in
  // 64 bits.
  const int w = picture->width, h = picture->height;
  const int sw = w >= h ? size : std::max(1, int(int64_t(w) * size / h));
  const int sh = w >= h ? std::max(1, int(int64_t(h) * size / w)) : size;
  if (sw == w && sh == h) return picture;
  ImageHeader* scaled = ImgCreate(IMG_MASK8, sw, sh, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
  if (scaled == nullptr || !ImgComposite(ctx, scaled, 0, 0, sw, sh, nullptr, picture, 0, 0, w,
                                         h, nullptr, COMP_PLAIN | MERGE_NORMAL)) {
    ImgFree(scaled);
    scaled = nullptr;
  }
  ImgFree(picture);
  return scaled;
}

}  // namespace

int CBrushLibrary::CaptureFromSelection(DocRecord* record, NibSizeAskProc ask, void* data) {
  ObjectNode* node = nullptr;
  ShellWaitCursorBegin();
  const int lifted = record ? DocNodeFromMaskArea(&node, record, 1) : DOC_LIFT_NO_MASK;
  ShellWaitCursorEnd();
  // DOC_LIFT_FAILED returns without a message from here; other outcomes short of success warn that
  // nothing was lifted.
  if (lifted != DOC_LIFT_DONE) {
    if (lifted != DOC_LIFT_FAILED) FrameWarning(ResLoadString(STR_NOTHING_LIFTED));
    return 0;
  }
  const int offered = std::min(SIZE_MAX_NIB, std::max(node->bitmap->width, node->bitmap->height));
  // An answer of 0 or less means no brush: no picture is made, the node is freed and 0 returned
  // without an error report.
  const int size = std::clamp(ask(data, offered), 0, SIZE_MAX_NIB);
  ImageHeader* picture = nullptr;
  if (size > 0) {
    DrawContext* ctx = CtxCreate();
    picture = ctx ? DarknessOf(ctx, node) : nullptr;
    if (picture) picture = ScaledTo(ctx, picture, size);
    CtxFree(ctx);
    if (picture == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  }
  NodeFree(&node);
  if (picture == nullptr) return 0;
  // The present brush is given up only once the new picture exists, so the failures above leave it
  // unchanged.
  ImgFree(m_image);
  m_image = picture;
  m_shape = NIB_IMAGE;
  m_size = size;
  // Marks the picture as not yet in the image file, which makes WriteEntry add it there.
  m_imageIndex = -1;
  return 1;
}
