// The calls through which the rest of the program and the format modules reach the rendering
// pipeline: chains made for a target type and destroyed whole, one wrapper per device operation
// (the chain first, then the operation's arguments), and the placing of image objects and raster
// images into a rectangle. A chain belongs to whoever made it until RpDestroy.
#pragma once
#include <cstdint>

#include "render/output_device.h"
#include "render/pipeline.h"

// A chain for the target type, or null when it cannot draw (its StartChain answers 0).
COutputDevice* RpCreate(int32_t targetType, void* targetData);
// Deletes the chain (null too) and compacts the default memory pool; 0.
int32_t RpDestroy(COutputDevice* chain);

int32_t RpGetTargetType(COutputDevice* chain);
int32_t RpIsVisible(COutputDevice* chain, const RectL* bounds);
int32_t RpGetItemCount(COutputDevice* chain);
int32_t RpSetItemCount(COutputDevice* chain, int32_t count);
int32_t RpBeginTextObject(COutputDevice* chain, void* textObject);
int32_t RpEndTextObject(COutputDevice* chain);
int32_t RpBeginTextGroup(COutputDevice* chain, StyleRec* style, const Matrix2D* matrix, const RectL* rect);
int32_t RpEndTextGroup(COutputDevice* chain);
int32_t RpSetCharAttributes(COutputDevice* chain, StyleRec* style, int32_t font, int32_t styleBits, int32_t size, int32_t angle);
int32_t RpDrawCharCodes(COutputDevice* chain, int32_t count, const uint16_t* codes, const PointL* positions);
int32_t RpDrawText(COutputDevice* chain, StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d, const Matrix2D* matrix, const int32_t* positions, const uint16_t* text, int32_t length, const RectL* bounds);
int32_t RpDrawPath(COutputDevice* chain, StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types, const RectL* bounds, int32_t flag);
int32_t RpDrawImage(COutputDevice* chain, StyleRec* style, ImageRef* image, int32_t mode, const RectL* source, const Matrix2D* placement, const RectL* destination, intptr_t a, intptr_t b);
int32_t RpDrawEllipse(COutputDevice* chain, StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height, int32_t start, int32_t end, int32_t pie, int32_t angle, const RectL* bounds, int32_t flag);
int32_t RpPopClip(COutputDevice* chain);
int32_t RpResetClipShape(COutputDevice* chain);
int32_t RpBeginPage(COutputDevice* chain);
int32_t RpEndPage(COutputDevice* chain);
int32_t RpBeginLayer(COutputDevice* chain, void* layer);
int32_t RpEndLayer(COutputDevice* chain);
int32_t RpBeginGroup(COutputDevice* chain);
int32_t RpEndGroup(COutputDevice* chain);
int32_t RpComment(COutputDevice* chain, const void* data, uint16_t length);
int32_t RpOp48(COutputDevice* chain, intptr_t a, intptr_t b);
int32_t RpPlayExchangeStream(COutputDevice* chain, void* stream);
int32_t RpLookupProcedure(COutputDevice* chain, int32_t id, int32_t* handle);
int32_t RpReleaseProcedure(COutputDevice* chain, int32_t handle);
int32_t RpSetCallbacks(COutputDevice* chain, const CallbackBlock* block, CallbackBlock* old);
int32_t RpOp61(COutputDevice* chain, intptr_t value);
int32_t RpPushTransform(COutputDevice* chain, const Matrix2D* matrix);
int32_t RpPopTransform(COutputDevice* chain);
int32_t RpBeginTextStream(COutputDevice* chain, intptr_t value);
int32_t RpEndTextStream(COutputDevice* chain);
int32_t RpTextFrameSimple(COutputDevice* chain, intptr_t a, intptr_t b, intptr_t c, intptr_t d);
int32_t RpTextFrameMid(COutputDevice* chain, intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f);
int32_t RpTextFrameFull(COutputDevice* chain, intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f, intptr_t g);
int32_t RpBeginParagraph(COutputDevice* chain, void* paragraph);
int32_t RpEndParagraph(COutputDevice* chain);
int32_t RpSetCharInfo(COutputDevice* chain, void* info);
int32_t RpAddCharacters(COutputDevice* chain, int32_t count, const uint16_t* chars, const int32_t* values);
int32_t RpAddCharactersEx(COutputDevice* chain, int32_t count, const uint16_t* chars, const int32_t* values, intptr_t extra);
int32_t RpAskObjectPass(COutputDevice* chain);
int32_t RpPushColorFilter(COutputDevice* chain, const ClrFilter* filter);
int32_t RpPopColorFilter(COutputDevice* chain);
int32_t RpPushViewMap(COutputDevice* chain, const RectL* source, const RectL* destination);
int32_t RpPopViewMap(COutputDevice* chain);
int32_t RpMapPoints(COutputDevice* chain, int32_t count, const PointL* in, PointL* out);
int32_t RpUnmapPoints(COutputDevice* chain, int32_t count, const PointL* in, PointL* out);
int32_t RpOp57(COutputDevice* chain, intptr_t a, intptr_t b);
int32_t RpSetTargetFlagA(COutputDevice* chain, int32_t value);
int32_t RpGetFillRule(COutputDevice* chain);
int32_t RpSetFillRule(COutputDevice* chain, int32_t rule);

// PushClip with the further arguments 1, 0, 0.
int32_t RpPushClip(COutputDevice* chain, ClipShape* shape, int32_t mode);
// DrawCharCodes of the one code.
int32_t RpDrawCharCode(COutputDevice* chain, uint16_t code, const PointL* position);
// Draws nothing: narrow text does not go through the call interface.
int32_t RpDrawTextNarrow(COutputDevice* chain, StyleRec* style, int32_t a, int32_t b, int32_t c,
                         int32_t d, const Matrix2D* matrix, const int32_t* positions,
                         const char* text, int32_t length, const RectL* bounds);
// The pipeline's own DrawRectangle; the chain must come from RpCreate.
int32_t RpDrawRectangle(COutputDevice* chain, StyleRec* style, int32_t cx, int32_t cy,
                        int32_t width, int32_t height, int32_t radius, int32_t angle,
                        const RectL* bounds, int32_t flag);
int32_t RpInsertClipDevice(COutputDevice* chain, RenderStateList* list, RenderStateTable* table);
int32_t RpRemoveClipDevice(COutputDevice* chain, int32_t key, intptr_t value);

// The image object placed into the rectangle, as a placed file (mode 4) when it is linked or
// carries an EPS body; 100 without an image.
int32_t RpDrawBitmap(COutputDevice* chain, ImageRef* image, const RectL* rect);
// A raster image placed into the rectangle through a temporary image object (a 4-bit image
// as an 8-bit paletted copy); 201 when the object cannot be made, 0 when the copy cannot.
int32_t RpDrawRasterImage(COutputDevice* chain, ImageHeader* image, const RectL* rect);
