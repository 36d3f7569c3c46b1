/*
 * Carries pixels between the record's mask and its saved channels in both directions. Saving and
 * updating copy the mask into a channel and leave the mask alone. Loading combines a channel into
 * the mask by the mask mode, making the mask first if there is none, and then refreshes bounds,
 * display and modified mark. The channel's image is only read while loading.
 */
#include "document/mask_channels.h"

#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/floating.h"
#include "document/mask_edit.h"
#include "foundation/report.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"

namespace {

constexpr uint32_t COMP_CHANNEL_LOAD = 0x80000;

// Reports and returns 0, so that a caller can leave with one statement after freeing its context.
int Failed() {
  ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
  return 0;
}

}  // namespace

MaskChannel* MaskChannelSaveMask(DocRecord* record) {
  return record && record->mask ? MaskChannelAdd(record, record->mask) : nullptr;
}

int MaskChannelUpdate(DocRecord* record, MaskChannel* channel) {
  if (!record || !record->mask || !channel) return 0;
  DrawContext* ctx = CtxCreate();
  if (!ctx) return Failed();
  // A channel edited as an image carries the mask and the coverage, which must not clip the copy.
  ImageHeader* image = channel->image;
  const int done = ImgCompositeOp(ctx, image, 0, 0, image->width, image->height, record->mask, 0,
                                  0, record->mask->width, record->mask->height, COMP_PLAIN);
  CtxFree(ctx);
  return done;
}

int MaskChannelLoad(DocRecord* record, MaskChannel* channel, int mode) {
  if (!record || !channel) return 0;
  DrawContext* ctx = CtxCreate();
  if (!ctx) return Failed();
  // Must be read before DocGetMask, which creates the missing mask; afterwards the two cases could
  // no longer be told apart.
  const bool made = record->mask == nullptr;
  ImageHeader* mask = DocGetMask(record, 0, 0);
  if (!mask) {
    CtxFree(ctx);
    return Failed();
  }
  DocMergeFloating(record);
  // Taking away from no mask takes away from everything.
  if (made) ImgFill(mask, mode == MASK_MODE_SUBTRACT ? 255 : 0);
  const uint32_t merge = MaskModeMergeCode(mode);
  ImageHeader* image = channel->image;
  // The mask is the target and the channel the source, the reverse of MaskChannelUpdate.
  const int done = ImgCompositeOp(ctx, mask, 0, 0, mask->width, mask->height, image, 0, 0,
                                  image->width, image->height, merge | COMP_CHANNEL_LOAD);
  CtxFree(ctx);
  if (!done) return Failed();
  CImageView* view = DocGetActiveView(record);
  // A mask made here is announced as new and drawn afresh. One that existed had only its content
  // changed, so its area is updated, with null in place of a particular rectangle.
  if (made) {
    DocMaskChanged(record);
    DocRedrawMaskAnew(view, record, 0);
  } else {
    DocMaskAreaChanged(record, nullptr);
    DocRedrawMask(view, record, nullptr, 0);
  }
  DocSetModified(record, 1);
  return 1;
}

void MaskChannelsChanged(DocRecord* record) {
  if (!record) return;
  // The notice goes out only for a record that has a document and is idle; the modified mark is
  // set in either case.
  if (record->document && DocIsIdle(record)) DocHooksOf().notifyChannelsChanged();
  DocSetModified(record, 1);
}
