// The list of a record's saved mask channels: named 8-bit grey images of the document's size
// that the record owns, with at most one of them shown, numbered by one running number for the
// whole process (a new channel's name is string 6460 formatted with it). The list's own
// operations, beside what document/mask_channels.h does with the mask. GUI thread only.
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
