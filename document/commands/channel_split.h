// Splitting an image into new grey documents, one for each of its channels (RGB, CMYK, Lab) or
// of the channels of another colour model (HSB, HLS, YIQ), each opened in a window of its own.
// The documents of one split share the number of the split counter in their names; the kind of
// the last split is what the combine dialog starts with. Progress goes to the record's document
// (else the status bar). GUI thread, or the worker of the record's document.
#pragma once
#include <cstdint>

struct DocRecord;
struct ImageHeader;

// Kinds a split leaves for the combine dialog.
enum : int32_t {
  SPLIT_KIND_RGB = 100,
  SPLIT_KIND_CMYK = 101,
  SPLIT_KIND_HSB = 102,
  SPLIT_KIND_HLS = 103,
  SPLIT_KIND_YIQ = 104,
  SPLIT_KIND_LAB = 110,
};

extern int32_t g_splitCounter;   // counts the successful splits of the run
extern int32_t g_splitKindLeft;  // the kind of the last successful split

// Each opens its documents and answers 1, or 0 with nothing of its own left (documents whose
// windows opened stay open). The record's base node gives the image.
// Red, green, blue of an RGB record (bytes 2, 1, 0); the three channels of a Lab one.
int SplitChannelsRgbLab(DocRecord* record);
// C, M, Y, K, of a CMYK copy for a record of another mode (the copy a fifth of the progress).
int SplitChannelsCmyk(DocRecord* record);
// Hue, saturation, brightness; hue, lightness, saturation; the three YIQ components.
int SplitChannelsHsb(DocRecord* record);
int SplitChannelsHls(DocRecord* record);
int SplitChannelsModel11(DocRecord* record);

// Converts every RGB pixel of the source to the colour model (6, 7 or 11) into three grey
// images, row by row: a hue becomes hue x 255 / 360. 1 when every row was written; 0 when out
// of memory (reported), a row cannot be read or written, or the user cancelled.
int ChannelSplitConvertRows(int model, ImageHeader* a, ImageHeader* b, ImageHeader* c,
                            ImageHeader* source, DocRecord* record);
