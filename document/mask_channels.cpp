#include "document/mask_channels.h"

#include <cstdio>

#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/floating.h"
#include "document/mask_edit.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"

namespace {

constexpr UINT STR_CHANNEL_NAME = 6460;
constexpr uint32_t COMP_CHANNEL_LOAD = 0x80000;

int g_nextChannelNumber = 1;

int Failed() {
  ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
  return 0;
}

// The merge mode of a mask mode, and the level a new mask starts from.
uint32_t LoadModeOf(int mode, int* startLevel) {
  *startLevel = mode == MASK_MODE_SUBTRACT ? 255 : 0;
  switch (mode) {
    case MASK_MODE_ADD: return 7;
    case MASK_MODE_SUBTRACT: return 23;
    case MASK_MODE_EXCLUSIVE: return 3;
    default: return 0;
  }
}

}  // namespace

MaskChannel* MaskChannelAdd(DocRecord* record, ImageHeader* source) {
  if (!record || !source) return nullptr;
  ImageHeader* image = ImgCreate(IMG_GRAY8, record->width, record->height, 0, 0, IMG_STORE_TILES,
                                 nullptr, nullptr);
  auto* channel = image ? static_cast<MaskChannel*>(MemAllocZero(sizeof(MaskChannel))) : nullptr;
  if (!channel || !ImgComposite(nullptr, image, 0, 0, image->width, image->height, nullptr, source,
                                0, 0, source->width, source->height, nullptr, COMP_PLAIN)) {
    ImgFree(image);
    if (channel) MemRelease(channel);
    Failed();
    return nullptr;
  }
  channel->image = image;
  std::snprintf(channel->name, sizeof channel->name, ResLoadString(STR_CHANNEL_NAME),
                g_nextChannelNumber++);
  MaskChannel** link = &record->maskChannels;
  MaskChannel* last = nullptr;
  while (*link) {
    last = *link;
    link = &last->next;
  }
  channel->previous = last;
  *link = channel;
  return channel;
}

MaskChannel* MaskChannelSaveMask(DocRecord* record) {
  return record && record->mask ? MaskChannelAdd(record, record->mask) : nullptr;
}

int MaskChannelUpdate(DocRecord* record, MaskChannel* channel) {
  if (!record || !record->mask || !channel) return 0;
  DrawContext* ctx = CtxCreate();
  if (!ctx) return Failed();
  ImageHeader* image = channel->image;
  const int done = ImgCompositeOp(ctx, image, 0, 0, image->width, image->height, record->mask, 0,
                                  0, record->mask->width, record->mask->height, 0);
  CtxFree(ctx);
  return done;
}

int MaskChannelLoad(DocRecord* record, MaskChannel* channel, int mode) {
  if (!record || !channel) return 0;
  DrawContext* ctx = CtxCreate();
  if (!ctx) return Failed();
  const bool made = record->mask == nullptr;
  ImageHeader* mask = DocGetMask(record, 0, 0);
  if (!mask) {
    CtxFree(ctx);
    return Failed();
  }
  DocMergeFloating(record);
  int startLevel = 0;
  const uint32_t merge = LoadModeOf(mode, &startLevel);
  if (made) ImgFill(mask, startLevel);
  ImageHeader* image = channel->image;
  const int done = ImgCompositeOp(ctx, mask, 0, 0, mask->width, mask->height, image, 0, 0,
                                  image->width, image->height, merge | COMP_CHANNEL_LOAD);
  CtxFree(ctx);
  if (!done) return Failed();
  CImageView* view = DocGetActiveView(record);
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

int MaskChannelRemove(DocRecord* record, MaskChannel* channel) {
  if (!record || !channel) return 0;
  if (channel->previous) {
    channel->previous->next = channel->next;
  } else {
    record->maskChannels = channel->next;
  }
  if (channel->next) channel->next->previous = channel->previous;
  ImgFree(channel->image);
  MemRelease(channel);
  return 1;
}

void MaskChannelRemoveAll(DocRecord* record) {
  while (record && record->maskChannels) MaskChannelRemove(record, record->maskChannels);
}

int MaskChannelCount(const DocRecord* record) {
  int count = 0;
  for (const MaskChannel* c = record ? record->maskChannels : nullptr; c; c = c->next) ++count;
  return count;
}

MaskChannel* MaskChannelAt(const DocRecord* record, int index) {
  if (!record || index < 0) return nullptr;
  MaskChannel* c = record->maskChannels;
  while (c && index-- > 0) c = c->next;
  return c;
}

ImageHeader* MaskChannelImage(const MaskChannel* channel) {
  return channel ? channel->image : nullptr;
}

int MaskChannelNextNumber() { return g_nextChannelNumber; }

int MaskChannelUsable(const MaskChannel*) { return 1; }

int MaskChannelShow(DocRecord* record, int index) {
  int at = 0;
  for (MaskChannel* c = record ? record->maskChannels : nullptr; c; c = c->next, ++at)
    c->shown = at == index ? 1 : 0;
  return 1;
}

ImageHeader* MaskChannelShownImage(const DocRecord* record) {
  for (const MaskChannel* c = record ? record->maskChannels : nullptr; c; c = c->next) {
    if (c->shown) return c->image;
  }
  return nullptr;
}

void MaskChannelsChanged(DocRecord* record) {
  if (!record) return;
  if (record->document && DocIsIdle(record)) DocHooksOf().notifyPanels1233();
  DocSetModified(record, 1);
}
