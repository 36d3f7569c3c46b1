// The saved mask channels of a record: named 8-bit grey copies of a mask at the document's
// size, kept in a list that the record owns, with at most one of them shown. Channels are
// numbered by one running number for the whole process; a new channel's name is string 6460
// formatted with it. GUI thread only.
#pragma once
#include <cstdint>

struct DocRecord;
struct ImageHeader;

inline constexpr int MASK_CHANNEL_NAME_BYTES = 40;

struct MaskChannel {
  ImageHeader* image;  // grey, the document's size; owned
  MaskChannel* previous;
  MaskChannel* next;
  int32_t shown;
  char name[MASK_CHANNEL_NAME_BYTES];
};

// A new channel at the tail holding a grey copy of the source, named with the next running
// number; null after a report of code 1000, nothing kept.
MaskChannel* MaskChannelAdd(DocRecord* record, ImageHeader* source);
// MaskChannelAdd of the record's mask; null without mask.
MaskChannel* MaskChannelSaveMask(DocRecord* record);
// The record's mask copied into the channel; 0 after a report of code 1000.
int MaskChannelUpdate(DocRecord* record, MaskChannel* channel);
// The channel combined into the mask by the mask mode (33275 in place of the mask, 33276
// added, 33277 taken away, 33278 exclusive); a missing mask is made first, full for 33277 and
// empty otherwise. The floating object is merged first. 1; 0 after a report of code 1000.
int MaskChannelLoad(DocRecord* record, MaskChannel* channel, int mode);
// Unlinks and frees the channel with its image; 1.
int MaskChannelRemove(DocRecord* record, MaskChannel* channel);
void MaskChannelRemoveAll(DocRecord* record);
int MaskChannelCount(const DocRecord* record);
// Null past the end or for a negative index.
MaskChannel* MaskChannelAt(const DocRecord* record, int index);
ImageHeader* MaskChannelImage(const MaskChannel* channel);
int MaskChannelNextNumber();
int MaskChannelUsable(const MaskChannel* channel);
// The channel at the index becomes the shown one; an index outside the list hides them all. 1.
int MaskChannelShow(DocRecord* record, int index);
// The first shown channel's image; null when none is shown.
ImageHeader* MaskChannelShownImage(const DocRecord* record);
// The channels panel hears that the channels changed and the record is marked modified.
void MaskChannelsChanged(DocRecord* record);
