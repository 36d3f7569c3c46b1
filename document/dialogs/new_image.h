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
  uint32_t linked;  // a large image kept outside memory, of which the area below is loaded
  uint32_t frames;  // a frame sequence of frameCount frames
  uint32_t frameCount;  // held to 1..NEW_IMAGE_MAX_FRAMES
  // The area of a linked image, in its pixels from the top-left corner, inclusive.
  int32_t areaLeft, areaTop, areaRight, areaBottom;
  ColorRec paperColor;
  PaletteRec* palette;  // of a paletted image; the spec's holder owns it
  int32_t restricted;
};

inline constexpr uint32_t NEW_IMAGE_MAX_FRAMES = 1000;

// The size readout of a new image in kilobytes: rows padded to 32 bits of `bits` a pixel, times
// the height and the frames, in 64 bits so that no size or frame count wraps round.
uint64_t NewImageKilobytes(uint32_t width, uint32_t height, uint32_t bits, uint32_t frames);

// The record the spec describes at its resolutions: a plain record whose base image is filled
// with the paper colour; with `linked` one over the area of a linked image of the full size in
// the current paper colour, which it holds; or with `frames` one over a sequence of frameCount
// frames filled with the current paper colour, showing the first. Null when the image cannot be
// made (the user is told) or the area does not lie in the image.
DocRecord* DocFromNewImageSpec(const NewImageSpec* spec);

// The colour-mode list's entries (string ids 700-705): the mode each stands for, the bits a
// pixel of the size readout and the colour model the paper colour is shown in. A frame sequence
// offers the first four only.
struct NewImageModeEntry {
  uint32_t text;
  uint32_t mode;
  uint32_t bits;
  int model;
};
inline constexpr uint32_t NEW_IMAGE_FIRST_MODE = 700, NEW_IMAGE_LAST_MODE = 705,
                          NEW_IMAGE_LAST_MODE_OF_FRAMES = 703, NEW_IMAGE_DEFAULT_MODE = 703;
// The entry of that id; the default (RGB) for any other.
const NewImageModeEntry& NewImageModeOf(uint32_t entry);

// The saved new-image settings: numbers under keys named by string ids in the section of
// string 2604.
inline constexpr uint32_t NEW_IMAGE_KEY_WIDTH = 2605, NEW_IMAGE_KEY_HEIGHT = 2606,
                          NEW_IMAGE_KEY_RES_X = 2607, NEW_IMAGE_KEY_RES_Y = 2608,
                          NEW_IMAGE_KEY_MODE = 2610;
inline constexpr int32_t NEW_IMAGE_DEFAULT_RESOLUTION = 2834646;  // 72 dots per inch
int32_t NewImageSetting(uint32_t key, int32_t def);
void NewImageStoreSetting(uint32_t key, int32_t value);

// The spec of an image of the size as the saved new-image settings describe it: their colour
// mode and resolutions, the current paper colour, no palette (a paletted record takes the
// standard one), neither linked nor a frame sequence.
NewImageSpec NewImageSpecFromSettings(uint32_t width, uint32_t height);
// DocFromNewImageSpec of that spec.
DocRecord* DocFromNewImageSettings(uint32_t width, uint32_t height);

// A record over a 2 x 2 RGB image of (191, 191, 191) with the next untitled name; null
// (reported) when it cannot be made.
DocRecord* DocPlaceholder();
