// What of a record is edited and shown: the image (edit mode 2), the mask edited as an image
// (1, through a temporary one-node list), a saved mask channel edited as an image (4, which
// waits for the mask channels); the display bits; one colour channel shown alone as grey.
#pragma once
#include <cstdint>

struct DocRecord;

enum : int16_t {
  DOC_EDIT_MASK = 1,
  DOC_EDIT_IMAGE = 2,
  DOC_EDIT_CHANNEL = 4,
};

// Display bits, each allowed only with the matching edit mode bit.
enum : int16_t {
  DOC_SHOW_MASK = 1,
  DOC_SHOW_IMAGE = 2,
  DOC_SHOW_MASK_OVER_IMAGE = 3,
};

int DocGetEditMode(const DocRecord* record);  // 0 for no record
// Leaves the current mode (flattening what the temporary list got into the mask, when the mask
// was edited) and enters the new one (making a mask of 255 first when there is none); then the
// mask, the outlines, the views and the current tool follow. 1; 0 when memory runs out
// (reported) and for mode 4, which is refused until saved mask channels exist.
int DocSetEditMode(DocRecord* record, int mode);

int DocGetDisplayMode(const DocRecord* record);
// Refuses (0) bits that share none with the edit mode.
int DocSetDisplayMode(DocRecord* record, int bits);
int DocShowsMaskOverImage(const DocRecord* record);

int DocGetShownChannel(const DocRecord* record);
// Shows one colour channel (numbered as the channel copies take them) alone as grey, or every
// channel (-1): the node bitmaps become grey images of the channel while their colour bitmaps
// wait aside, and come back with the edited channel written into them. 1; 0 when memory runs
// out (reported).
int DocShowChannel(DocRecord* record, int channel);
// Whether the grey of a shown channel is the channel inverted (CMYK inks).
int DocChannelInverted(const DocRecord* record);
