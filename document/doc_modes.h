// The edit mode, the display bits and the shown channel of a record as they are stored, read and
// set without side effects, and the bitmap a node is drawn from while one colour channel is shown
// alone. Below the mode changes (edit_modes.h), which the mask and the composite must not call.
#pragma once
#include <cstdint>

struct DocRecord;
struct ImageHeader;
struct ObjectNode;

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
  DOC_SHOW_CHANNEL = 4,  // the shown saved mask channel
};

int DocGetEditMode(const DocRecord* record);  // 0 for no record

int DocGetDisplayMode(const DocRecord* record);
// Refuses (0) bits that share none with the edit mode.
int DocSetDisplayMode(DocRecord* record, int bits);
int DocShowsMaskOverImage(const DocRecord* record);

int DocGetShownChannel(const DocRecord* record);
// Whether the grey of a shown channel is the channel inverted (CMYK inks).
int DocChannelInverted(const DocRecord* record);

// The bitmap to draw a node from: its own, or while one channel is shown alone its full-colour
// bitmap with the edited grey channel written back. Null when that fails (reported).
ImageHeader* DocNodeShownImage(DocRecord* record, ObjectNode* node);
