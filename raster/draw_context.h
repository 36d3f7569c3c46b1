// The drawing context every painting, compositing and mapping operation of the raster engine
// takes: nib, stroke brush, colours, fill, modes, opacity, the current point, the mapping
// between device units and image pixels, and the progress callback. A context owns its nib,
// stroke brush and fill; a setter hands the previous one back to the caller, who frees it. A
// null context is accepted everywhere and gives the neutral result stated.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct FillRec;
struct NibRec;
struct StrokeBrush;

// Called by long operations with the work done and the total; 0 asks to stop.
using ImgProgressProc = int (*)(uint32_t done, uint32_t total, void* data);

// Resampling modes: how a composite between rects of different sizes picks its pixels.
enum : int32_t {
  CTX_RESAMPLE_POINT = 1,     // nearest neighbour: every pixel a copy of one source pixel
  CTX_RESAMPLE_SMOOTH = 2,    // box averages where an axis shrinks, linear where it grows
};

// Ratio kinds of an axis, from its device extent D and image extent I.
enum : int32_t {
  CTX_RATIO_NONE = 0,      // D or I is 0: everything maps to the target origin
  CTX_RATIO_SAME = 1,      // D = I
  CTX_RATIO_OPPOSITE = 2,  // D = -I
  CTX_RATIO_POS_POS = 3,   // D > 0, I > 0
  CTX_RATIO_POS_NEG = 4,   // D > 0, I < 0
  CTX_RATIO_NEG_POS = 5,   // D < 0, I > 0
  CTX_RATIO_NEG_NEG = 6,   // D < 0, I < 0
};

struct DrawContext {
  NibRec* nib;
  StrokeBrush* strokeBrush;
  ColorRec backColor;
  ColorRec foreColor;
  int32_t ditherMode;    // reducing colours to a palette
  int32_t resampleMode;  // CTX_RESAMPLE_POINT or CTX_RESAMPLE_SMOOTH
  int32_t mergeMode;     // low 16 bits
  int32_t qualityMode;   // 2 antialiased lines at 1/256 pixel
  uint8_t opacity;       // 255 opaque
  FillRec* fill;
  POINT currentPoint;    // image pixels
  // The scale: device extent device units stand for image extent image pixels on each axis; a
  // negative extent flips its axis. Kinds and ratios always follow the extents.
  int32_t deviceExtentX;
  int32_t deviceExtentY;
  int32_t imageExtentX;
  int32_t imageExtentY;
  int32_t ratioKindX;
  int32_t ratioKindY;
  double devicePerImageX;
  double devicePerImageY;
  double imagePerDeviceX;
  double imagePerDeviceY;
  POINT deviceOrigin;  // the device point of the image origin
  POINT imageOrigin;   // the image point of the device origin
  ImgProgressProc progress;  // set directly by callers
  void* progressData;
  int32_t maskImageFlag;  // handed with every mask image the region walker applies
};

// Defaults: scale 1:1, origins 0, back colour RGB (200, 0, 0) and fore (0, 255, 255) as B, G,
// R, dither 3, resample CTX_RESAMPLE_POINT, merge 0, quality 0, opacity 255, a fill of kind
// FILL_NONE with one green stop, no progress callback, mask-image flag 1. Null when memory runs
// out.
DrawContext* CtxCreate();

// Frees nib, stroke brush, fill and the record; 1.
int CtxFree(DrawContext* ctx);

NibRec* CtxSetNib(DrawContext* ctx, NibRec* nib);  // the previous nib; null without a context
NibRec* CtxGetNib(const DrawContext* ctx);

// The previous colour goes to `previous` when given (without a context it gets the new one).
void CtxSetBackColor(ColorRec* previous, DrawContext* ctx, const ColorRec* color);
void CtxSetForeColor(ColorRec* previous, DrawContext* ctx, const ColorRec* color);
void CtxGetBackColor(ColorRec* out, const DrawContext* ctx);
void CtxGetForeColor(ColorRec* out, const DrawContext* ctx);

// Transparency is 255 - opacity: answers the previous level; 0 without a context.
int CtxSetTransparency(DrawContext* ctx, uint8_t level);
int CtxGetTransparency(const DrawContext* ctx);

int CtxSetOpacity(DrawContext* ctx, uint8_t opacity);  // the previous; 255 without a context
int CtxGetOpacity(const DrawContext* ctx);

// Stores mode AND 0xFFFF; answers the previous mode, 25 (paints nothing) without a context.
int CtxSetMergeMode(DrawContext* ctx, int32_t mode);
int CtxGetMergeMode(const DrawContext* ctx);

// Stores the extents and derives kinds and ratios: 1 when no extent is 0, else 0.
int CtxSetScale(DrawContext* ctx, int32_t deviceX, int32_t deviceY, int32_t imageX,
                int32_t imageY);
void CtxGetScale(const DrawContext* ctx, int32_t* deviceX, int32_t* deviceY, int32_t* imageX,
                 int32_t* imageY);

int CtxSetResampleMode(DrawContext* ctx, int32_t mode);  // the previous; 0 without a context
int CtxGetResampleMode(const DrawContext* ctx);

FillRec* CtxSetFill(DrawContext* ctx, FillRec* fill);  // the previous fill; null without one
FillRec* CtxGetFill(const DrawContext* ctx);

// The previous origin goes to `previous` when given.
void CtxSetDeviceOrigin(POINT* previous, DrawContext* ctx, const POINT* origin);
void CtxGetDeviceOrigin(POINT* out, const DrawContext* ctx);
void CtxSetImageOrigin(POINT* previous, DrawContext* ctx, const POINT* origin);
void CtxGetImageOrigin(POINT* out, const DrawContext* ctx);

// The image point of a device point becomes the current point: 1, 0 without context or point.
int CtxSetCurrentPoint(DrawContext* ctx, const POINT* devicePoint);

int CtxSetDitherMode(DrawContext* ctx, int32_t mode);  // the previous; -1 without a context

// Copies scale and origins (kinds and ratios follow): 1, 0 when either context is missing.
int CtxCopyView(DrawContext* dst, const DrawContext* src);
