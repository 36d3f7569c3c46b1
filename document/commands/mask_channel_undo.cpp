/*
 * Makes edits of saved channels reversible by exchange rather than by copying back: Save runs
 * before the edit, and Restore then swaps image pointers, so the same step serves undo and redo.
 * For an added channel the list node itself moves between the record's list and `detached`, which
 * makes the direction matter.
 */
#include "document/commands/mask_channel_undo.h"

#include "document/commands/rect_undo.h"
#include "document/commands/undo_settings.h"
#include "document/docclass/image_document.h"
#include "document/doc_types.h"
#include "document/mask_channels.h"
#include "foundation/memory/mem_helpers.h"
#include "raster/image.h"
#include "raster/image_rec.h"

IMPLEMENT_DYNAMIC(CMaskChannelUndo, CUndoRecord)

namespace {

// The first channel has no previous one, so there the list head moves instead. Both links end
// null, since a detached channel must not point into the list.
void Unlink(DocRecord* record, MaskChannel* channel) {
  if (channel->previous) {
    channel->previous->next = channel->next;
  } else {
    record->maskChannels = channel->next;
  }
  if (channel->next) channel->next->previous = channel->previous;
  channel->previous = channel->next = nullptr;
}

void Append(DocRecord* record, MaskChannel* channel) {
  MaskChannel* last = record->maskChannels;
  while (last && last->next) last = last->next;
  channel->previous = last;
  channel->next = nullptr;
  if (last) {
    last->next = channel;
  } else {
    record->maskChannels = channel;
  }
}

}  // namespace

CMaskChannelUndo::CMaskChannelUndo(CImageDocument* doc, const char* text, UINT id, int32_t i)
    : CUndoRecord(doc, text, id), index(i) {}

CMaskChannelUndo::~CMaskChannelUndo() {
  ImgFree(kept);
  if (detached) {
    ImgFree(detached->image);
    MemRelease(detached);
  }
}

bool CMaskChannelUndo::Save() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record) return false;
  if (index == CHANNEL_UNDO_ADDED) {
    // The count before the edit is also the zero-based place of the new channel: with 3 channels,
    // the added one is found at 3.
    count = MaskChannelCount(record);
    return true;
  }
  ImageHeader* image = MaskChannelImage(MaskChannelAt(record, index));
  if (!image) return false;
  ImgFree(kept);
  kept = UndoCopyPart(image->type, image, 0, 0, image->width, image->height);
  if (!kept) UndoOutOfMemory(record);
  return kept != nullptr;
}

bool CMaskChannelUndo::Restore(int fromState) {
  DocRecord* record = document ? document->record : nullptr;
  if (!record) return false;
  if (index == CHANNEL_UNDO_ADDED) {
    if (fromState == UNDO_STATE_DONE) {
      MaskChannel* added = MaskChannelAt(record, count);
      if (!added || detached) return false;
      added->shown = 0;
      Unlink(record, added);
      detached = added;
    } else {
      if (!detached) return false;
      // Back at the end, where the next undo looks for it.
      Append(record, detached);
      detached = nullptr;
    }
  } else {
    MaskChannel* channel = MaskChannelAt(record, index);
    // Images of another size are refused, since the swap would change the channel's dimensions.
    if (!channel || !kept || !channel->image || kept->width != channel->image->width ||
        kept->height != channel->image->height) {
      return false;
    }
    ImageHeader* present = channel->image;
    channel->image = kept;
    kept = present;
  }
  MaskChannelsChanged(record);
  return true;
}
