// A new image as the user describes it (size, colour mode, resolution, units, paper colour),
// the record made from that description, and the small placeholder record a document window
// shows while its file is still being read.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DocRecord;
struct PaletteRec;

struct NewImageSpec {
  uint32_t width;  // pixels; 0 is read as 1
  uint32_t height;
  uint32_t colorMode;    // DOC_MODE_*
  uint32_t resolutionX;  // dots per 1000 m
  uint32_t resolutionY;
  int32_t unitX;
  int32_t unitY;
  uint32_t linked;  // a large image kept outside memory (not offered yet)
  uint32_t frames;  // a frame sequence (not offered yet)
  uint32_t frameCount;
  int32_t areaLeft, areaTop, areaRight, areaBottom;
  ColorRec paperColor;
  PaletteRec* palette;  // of a paletted image; the spec's holder owns it
  int32_t restricted;
};

// The image type a colour mode is made of (mode 6, and any unknown one, gives grey or RGB as
// the record keeps them).
int32_t NewImageTypeOfMode(uint32_t colorMode);

// The plain record the spec describes: its base image filled with the paper colour at the
// spec's resolutions. Null when the image cannot be made (the user is told).
DocRecord* DocFromNewImageSpec(const NewImageSpec* spec);

// The spec of an image of the size as the saved new-image settings describe it: their colour
// mode and resolutions, the current paper colour, no palette (a paletted record takes the
// standard one), neither linked nor a frame sequence.
NewImageSpec NewImageSpecFromSettings(uint32_t width, uint32_t height);
// DocFromNewImageSpec of that spec.
DocRecord* DocFromNewImageSettings(uint32_t width, uint32_t height);

// A record over a 2 x 2 RGB image of (191, 191, 191) with the next untitled name; null
// (reported) when it cannot be made.
DocRecord* DocPlaceholder();
