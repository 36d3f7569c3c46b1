// Preview pictures a GDI target renders for the fill and image dialogs: the client's picture
// over an image or a background colour, then up to four passes (images and fills) drawn into
// the same bitmap, each read back as a 24-bit image of its own.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "geometry/matrix.h"
#include "render/fill_desc.h"
#include "render/output_device.h"
#include "render/style_rec.h"

struct ImageHeader;
struct ImageRef;

inline constexpr int PREVIEW_PASSES = 4;

// Passes 0 and 3 draw `image` (3 on black), passes 1 and 2 a rectangle of `fill` within
// `bounds`; colour correction is off during passes 2 and 3.
struct PreviewPass {
  int32_t present;
  ImageHeader* output;  // made by the call, the caller frees it
  FillDesc* fill;
  RectL bounds;
  ImageRef* image;
};

struct PreviewRequest {
  intptr_t clientWords[2];  // handed to the client's third callback (their address)
  ImageRef* image;          // drawn under the client's picture; null: the background colour
  RectL imageRect;
  ColorRec background;
  RectL rect;  // the area rendered, in drawing units
  int32_t mainOnly;
  ImageHeader* mainOutput;  // made by the call, the caller frees it
  PreviewPass passes[PREVIEW_PASSES];
  // How the pass images are drawn.
  StyleRec style;
  int32_t mode;
  RectL source;
  RectL destination;
  Matrix2D matrix;
};

// Frees the images a render made and clears their places.
void PreviewFreeOutputs(PreviewRequest* request);
