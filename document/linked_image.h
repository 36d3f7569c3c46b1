// The record of an image too large for memory, kept whole in temporary storage, of which a
// document record holds one area as its base image. The document record owns it.
#pragma once
#include <cstdint>

#include "foundation/temp_storage.h"
#include "platform/base/types.h"

struct ImageHeader;

struct LinkedImage {
  TEMPID blockId;          // the full image: header, palette, rows
  ImageHeader* thumbnail;  // at most 160 pixels on its longer side, owned
  // The loaded area in full-image pixels from the top-left corner, inclusive.
  int32_t areaLeft, areaTop, areaRight, areaBottom;
  int32_t fullWidth, fullHeight;
  int32_t wantWidth, wantHeight;  // the area's size as last chosen
  int32_t originX, originY;       // the area's chosen top-left corner; may lie outside
  int32_t modified;               // changes not yet saved to a file
  int32_t imageType;
  ImageHeader* fullImage;  // while loaded, else null
  HANDLE fileHandle;       // the open temporary file while loaded
  void* mappedView;        // its mapped view while loaded
};
