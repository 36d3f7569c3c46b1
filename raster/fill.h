// Fill records: how an area is filled (nothing, one colour, a graded fill of one of five
// geometries, a tiled image or a generated texture), with their constructor and setter. A fill
// owns nothing: its colour names, image and texture data stay the caller's. Whoever creates one
// frees it with ImgFillFree; a drawing context frees its own.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DrawContext;
struct ImageHeader;

// Fill kinds.
enum : uint32_t {
  FILL_NONE = 1,
  FILL_UNIFORM = 2,  // the colour of stop 0
  FILL_LINEAR = 3,
  FILL_RADIAL = 4,
  FILL_BOX_FITTED = 5,
  FILL_BOX_CENTERED = 6,
  FILL_CONICAL = 7,
  FILL_IMAGE = 8,    // the image repeated as tiles
  FILL_TEXTURE = 9,  // an image made by the texture procedure, repeated as tiles
};

inline constexpr uint32_t FILL_MAX_STOPS = 256;
// The most colour steps a fill keeps: a graded ramp never holds more cells than this.
inline constexpr int32_t FILL_MAX_STEPS = 65536;

// Answers a new image of the size (the caller frees it) or the target itself, meaning that the
// texture is already drawn into it; null on failure.
using FillTextureProc = ImageHeader* (*)(intptr_t textureData, DrawContext* context,
                                         ImageHeader* target, int32_t width, int32_t height);

struct FillRec {
  uint32_t kind;
  int32_t steps;     // colour steps of a graded fill
  uint32_t edgePad;  // percent of solid colour at the ramp's ends
  int32_t centerX;   // percent, -100..100, 0 the middle of the box
  int32_t centerY;
  int32_t angle;     // whole degrees, counter-clockwise from +x with y up
  int32_t midpoint;  // 0..100
  ColorRec color1;   // lower tolerance of growth from a point
  ColorRec color2;   // upper tolerance
  ImageHeader* image;
  int32_t fillRule;  // polygons: 1 nonzero winding, else even-odd; growth: 2 eight neighbours
  uint32_t stopCount;
  ColorRec stops[FILL_MAX_STOPS];
  uint32_t positions[FILL_MAX_STOPS];
  intptr_t textureData;
  FillTextureProc textureProc;
};

// A new fill with its defaults (midpoint 50, black tolerances, zeroed stops) and then the given
// values as ImgFillSet stores them; null for more than 256 stops or when memory runs out.
FillRec* ImgFillCreate(uint32_t kind, int32_t steps, uint32_t stopCount, const ColorRec* stops,
                       const uint32_t* positions, const ColorRec* color1, const ColorRec* color2,
                       int32_t angle, int32_t centerX, int32_t centerY, uint32_t edgePad,
                       ImageHeader* image, FillTextureProc textureProc, int32_t fillRule);

// Stores the kind and the values that kind uses (angle, pad, centre held to -100..100, image),
// the tolerances given, the rule, steps (at most FILL_MAX_STEPS), stops (positions 0, 1, 2, ...
// without a positions array) and the texture procedure; midpoint and texture data stay. 1, or
// 0 with nothing changed for a null fill or more than 256 stops.
int ImgFillSet(FillRec* fill, uint32_t kind, int32_t steps, uint32_t stopCount,
               const ColorRec* stops, const uint32_t* positions, const ColorRec* color1,
               const ColorRec* color2, int32_t angle, int32_t centerX, int32_t centerY,
               uint32_t edgePad, ImageHeader* image, FillTextureProc textureProc,
               int32_t fillRule);

// Null accepted; 1.
int ImgFillFree(FillRec* fill);
