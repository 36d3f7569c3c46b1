// The drawing the probe module's drawing files give, made through a set of pipeline calls: the
// module passes the host service table's slots, a test the same calls made on a chain directly,
// so the two renderings can be compared. Drawing units, 254000 to the inch, y up, about the
// origin of the page the layer reads an area-less drawing at.
#pragma once
#include <cstdint>

#include "io/filter/host_slots.h"
#include "raster/image_rec.h"
#include "render/devices/clip_shape.h"
#include "render/fill_desc.h"
#include "render/output_device.h"
#include "render/style_rec.h"

struct ProbeDrawCalls {
  HostRpIsVisibleProc isVisible;
  HostRpDrawPathProc drawPath;
  HostRpPushClipProc pushClip;
  HostRpPopClipProc popClip;
  HostRpDrawRasterProc drawRaster;
  HostRpDrawTextProc drawText;
  HostImgCreateProc imgCreate;
  HostImgFreeProc imgFree;
};

inline constexpr int32_t PROBE_INCH = 254000;
// The colours, components in the order of ClrPlain.
inline constexpr uint8_t PROBE_RED[3] = {30, 30, 200}, PROBE_BLUE[3] = {190, 60, 30};
inline constexpr uint8_t PROBE_GREEN[3] = {40, 180, 40};
inline constexpr uint16_t PROBE_WORD[] = {'L', 'i', 'm', 'n'};

inline ColorRec ProbeColor(const uint8_t* c) { return ClrPlain(CLR_RGB, c[0], c[1], c[2], 0); }

inline FillDesc ProbeSolid(const ColorRec& color) {
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = color;
  return fill;
}

// A red triangle; a blue square cut by a clip to its middle third; a green picture; the word in
// black in the face of `font`. The first answer that is not RP_OK, or RP_OK.
inline int32_t ProbeDraw(const ProbeDrawCalls& calls, COutputDevice* chain, int32_t font) {
  constexpr int32_t I = PROBE_INCH;
  int32_t result = RP_OK;
  auto keep = [&result](int32_t r) {
    if (result == RP_OK) result = r;
  };
  FillDesc red = ProbeSolid(ProbeColor(PROBE_RED)), blue = ProbeSolid(ProbeColor(PROBE_BLUE));
  FillDesc black = ProbeSolid(ClrPlain(CLR_RGB, 0, 0, 0, 0));
  StyleRec redStyle = {&red, nullptr, nullptr, 0, nullptr, nullptr};
  StyleRec blueStyle = {&blue, nullptr, nullptr, 0, nullptr, nullptr};
  StyleRec blackStyle = {&black, nullptr, nullptr, 0, nullptr, nullptr};

  const GeoPoint triangle[4] = {{-3 * I, -4 * I}, {-1 * I, -4 * I}, {-2 * I, -2 * I}, {-3 * I, -4 * I}};
  const uint8_t triangleTypes[4] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};
  const RectL triangleBounds = {-3 * I, -2 * I, -1 * I, -4 * I};
  if (calls.isVisible(chain, &triangleBounds))
    keep(calls.drawPath(chain, &redStyle, 4, triangle, triangleTypes, &triangleBounds, 0));

  ClipShape clip = {};
  clip.state = CLIP_RECT;
  clip.left = 1 * I, clip.right = 2 * I, clip.top = -1 * I, clip.bottom = -5 * I;
  keep(calls.pushClip(chain, &clip, 0));
  const GeoPoint square[5] = {{0, -4 * I}, {3 * I, -4 * I}, {3 * I, -2 * I}, {0, -2 * I}, {0, -4 * I}};
  const uint8_t squareTypes[5] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE,
                                  NODE_LINE | NODE_CLOSED};
  keep(calls.drawPath(chain, &blueStyle, 5, square, squareTypes, nullptr, 0));
  keep(calls.popClip(chain));

  const ColorRec green = ProbeColor(PROBE_GREEN);
  ImageHeader* picture = calls.imgCreate(IMG_RGB24, 4, 4, 0, 0, IMG_STORE_STRIP, &green, nullptr);
  const RectL place = {-3 * I, 3 * I, -1 * I, 1 * I};
  keep(picture ? calls.drawRaster(chain, picture, &place) : RP_NO_DEVICE);
  if (picture) calls.imgFree(picture);

  const int32_t positions[8] = {0, 2 * I, I / 2, 2 * I, I, 2 * I, 3 * I / 2, 2 * I};
  keep(calls.drawText(chain, &blackStyle, font, 0, 3 * I / 4, 0, nullptr, positions, PROBE_WORD, 4,
                      nullptr));
  return result;
}
