// The object block that goes with an object page, read back within its size: the object's
// rectangle, flags, opacity, merge mode, name, text, link texts and the tone curves of its
// list; and the node an object takes them into.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/doc_types.h"
#include "io/filter/native_blocks.h"
#include "raster/rect.h"

struct ObjectBlock {
  RectL rect;  // left, top, right, bottom (top the larger y)
  int32_t groupId;  // -1: the node keeps its own
  int32_t editable, visible, selected;
  int32_t opacity, mergeMode;
  char name[NODE_NAME_BYTES];
  int32_t hasText;
  int32_t feather;     // the mask's feather width
  uint32_t sections;   // the sections read whole
  uint8_t textRecord[NB_TEXT_RECORD_BYTES];
  int32_t textWords[3];         // the node's first, second and third text word
  std::vector<uint16_t> text;   // ended by a 0 code
  int32_t hotSpotShape;
  std::string url, altText;
  const uint8_t* toneCurves;  // the packed set inside the block (the first object of a list)
  bool damaged;  // a section ran past the block: it and those after it were left out
};

// The block of an object page (`formatId` the file's format: the TIFF flavour writes a short
// text record and no section flags). False when there is no block or it is too short for the
// descriptor; text and link sections past the block's end are left out, and a text without its
// 0 code ends at the block's end.
bool ObjectBlockRead(const void* block, int32_t formatId, ObjectBlock* out);
// The descriptor of an image page read as an object: the whole page, editable and visible,
// opaque, named by string 6474.
void ObjectBlockDefault(int32_t width, int32_t height, ObjectBlock* out);
// The block's flags, rectangle, name, text and link texts into the node (a paletted or 1-bit
// image stays opaque in the plain merge mode). 0 when memory for a text ran out.
int ObjectBlockApply(const ObjectBlock& block, ObjectNode* node);
