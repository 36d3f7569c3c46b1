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
  uint32_t frames;  // a frame sequence of frameCount frames
  uint32_t frameCount;  // held to 1..NEW_IMAGE_MAX_FRAMES
  int32_t areaLeft, areaTop, areaRight, areaBottom;
  ColorRec paperColor;
  PaletteRec* palette;  // of a paletted image; the spec's holder owns it
  int32_t restricted;
};

inline constexpr uint32_t NEW_IMAGE_MAX_FRAMES = 1000;
// The format a new frame sequence is given in place of the native one.
inline constexpr int16_t NEW_IMAGE_FRAMES_FORMAT = 0x600;

// The size readout of a new image in kilobytes: rows padded to 32 bits of `bits` a pixel, times
// the height and the frames, in 64 bits so that no size or frame count wraps round.
uint64_t NewImageKilobytes(uint32_t width, uint32_t height, uint32_t bits, uint32_t frames);

// The image type a colour mode is made of (mode 6, and any unknown one, gives grey or RGB as
// the record keeps them).
int32_t NewImageTypeOfMode(uint32_t colorMode);

// The record the spec describes at its resolutions: a plain record whose base image is filled
// with the paper colour, or with `frames` one over a sequence of frameCount frames filled with
// the current paper colour, showing the first. Null when the image cannot be made (the user is
// told).
DocRecord* DocFromNewImageSpec(const NewImageSpec* spec);

// A record over a 2 x 2 RGB image of (191, 191, 191) with the next untitled name; null
// (reported) when it cannot be made.
DocRecord* DocPlaceholder();
