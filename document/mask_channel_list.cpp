/*
 * Maintains a record's mask channels as a doubly linked list whose head lies in the record. Adding
 * builds the image completely before linking it at the tail, so a failure leaves the list as it
 * was. Removal repairs both neighbours or the head and then frees the channel. Lookups walk from
 * the head, so an index is only a position and shifts when an earlier channel is removed.
 */
#include "document/mask_channel_list.h"

#include <cstdio>

#include "document/doc_types.h"
#include "document/image_like.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_rec.h"

namespace {

constexpr UINT STR_CHANNEL_NAME = 6460;

// Counts up with each channel added and never goes back, so removing a channel does not free its
// number.
int g_nextChannelNumber = 1;

}  // namespace

MaskChannel* MaskChannelAdd(DocRecord* record, ImageHeader* source) {
  if (!record || !source) return nullptr;
  ImageHeader* image = ImgCreate(IMG_GRAY8, record->width, record->height, 0, 0, IMG_STORE_TILES,
                                 nullptr, nullptr);
  // The zeroed block already gives the channel null links and a cleared shown flag.
  auto* channel = image ? static_cast<MaskChannel*>(MemAllocZero(sizeof(MaskChannel))) : nullptr;
  if (!channel || !ImgComposite(nullptr, image, 0, 0, image->width, image->height, nullptr, source,
                                0, 0, source->width, source->height, nullptr, COMP_PLAIN)) {
    ImgFree(image);
    if (channel) MemRelease(channel);
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return nullptr;
  }
  channel->image = image;
  // The number is used up only here, after all that can fail, so a failed add leaves no gap in the
  // numbering.
  std::snprintf(channel->name, sizeof channel->name, ResLoadString(STR_CHANNEL_NAME),
                g_nextChannelNumber++);
  // `link` points at the pointer to be set: the record's head for an empty list, else the last
  // channel's `next`. One assignment below serves both cases, and `last` stays null for the first
  // channel.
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

int MaskChannelRemove(DocRecord* record, MaskChannel* channel) {
  if (!record || !channel) return 0;
  // A channel without a predecessor is the head, so the record's own pointer moves on. The channel
  // must belong to this record.
  if (channel->previous) {
    channel->previous->next = channel->next;
  } else {
    record->maskChannels = channel->next;
  }
  if (channel->next) channel->next->previous = channel->previous;
  // While it is edited the image carries the record's mask, which stays the record's.
  ImageFreeKeepMask(&channel->image);
  MemRelease(channel);
  return 1;
}

// Removes the head until none is left; each removal moves the head on, which ends the loop. A null
// record is left alone.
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
  // In a list of two channels, index 2 runs off the end and gives null.
  return c;
}

ImageHeader* MaskChannelImage(const MaskChannel* channel) {
  return channel ? channel->image : nullptr;
}

int MaskChannelNextNumber() { return g_nextChannelNumber; }

// The argument is not looked at, so the answer is 1 for a null channel too.
int MaskChannelUsable(const MaskChannel*) { return 1; }

int MaskChannelShow(DocRecord* record, int index) {
  int at = 0;
  // The walk does not stop at the match, because the channel shown before may come later and must
  // lose its flag.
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
