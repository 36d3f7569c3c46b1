/*
 * Thin free functions over a device chain: most hand their arguments to the same-named method of
 * the chain and return its answer unchanged. State between calls lives in the chain, since nothing
 * here keeps any. RpCreate starts a chain and RpDestroy ends it; a few calls cast back to
 * CDevicePipeline to reach its own methods. Image drawing is layered: RpDrawRasterImage wraps a
 * raster image, after a depth conversion where needed, and passes it to RpDrawBitmap, which builds
 * the placement and style for DrawImage.
 */
#include "render/rp_calls.h"

#include "foundation/memory/memory.h"
#include "raster/convert/convert.h"
#include "raster/convert/pal_builders.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "render/image_ref.h"

// This and the forwarders below call through the chain without testing it, so it must be a live,
// non-null chain.
int32_t RpGetTargetType(COutputDevice* chain) { return chain->GetTargetType(); }
int32_t RpIsVisible(COutputDevice* chain, const RectL* bounds) { return chain->IsVisible(bounds); }
int32_t RpGetItemCount(COutputDevice* chain) { return chain->GetItemCount(); }
int32_t RpSetItemCount(COutputDevice* chain, int32_t count) { return chain->SetItemCount(count); }
int32_t RpBeginTextObject(COutputDevice* chain, void* textObject) { return chain->BeginTextObject(textObject); }
int32_t RpEndTextObject(COutputDevice* chain) { return chain->EndTextObject(); }
int32_t RpBeginTextGroup(COutputDevice* chain, StyleRec* style, const Matrix2D* matrix, const RectL* rect) { return chain->BeginTextGroup(style, matrix, rect); }
int32_t RpEndTextGroup(COutputDevice* chain) { return chain->EndTextGroup(); }
int32_t RpSetCharAttributes(COutputDevice* chain, StyleRec* style, int32_t font, int32_t styleBits, int32_t size, int32_t angle) { return chain->SetCharAttributes(style, font, styleBits, size, angle); }
int32_t RpDrawCharCodes(COutputDevice* chain, int32_t count, const uint16_t* codes, const PointL* positions) { return chain->DrawCharCodes(count, codes, positions); }
int32_t RpDrawText(COutputDevice* chain, StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d, const Matrix2D* matrix, const int32_t* positions, const uint16_t* text, int32_t length, const RectL* bounds) { return chain->DrawText(style, a, b, c, d, matrix, positions, text, length, bounds); }
// count is 16 bits wide, so one call carries at most 65535 points; a larger int is cut on the way
// in, and 65536 would arrive as 0.
int32_t RpDrawPath(COutputDevice* chain, StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types, const RectL* bounds, int32_t flag) { return chain->DrawPath(style, count, points, types, bounds, flag); }
int32_t RpDrawImage(COutputDevice* chain, StyleRec* style, ImageRef* image, int32_t mode, const RectL* source, const Matrix2D* placement, const RectL* destination, intptr_t a, intptr_t b) { return chain->DrawImage(style, image, mode, source, placement, destination, a, b); }
int32_t RpDrawEllipse(COutputDevice* chain, StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height, int32_t start, int32_t end, int32_t pie, int32_t angle, const RectL* bounds, int32_t flag) { return chain->DrawEllipse(style, cx, cy, width, height, start, end, pie, angle, bounds, flag); }
// The matching push, RpPushClip, stands further down because it adds arguments of its own.
int32_t RpPopClip(COutputDevice* chain) { return chain->PopClip(); }
int32_t RpResetClipShape(COutputDevice* chain) { return chain->ResetClipShape(); }
int32_t RpBeginPage(COutputDevice* chain) { return chain->BeginPage(); }
int32_t RpEndPage(COutputDevice* chain) { return chain->EndPage(); }
int32_t RpBeginLayer(COutputDevice* chain, void* layer) { return chain->BeginLayer(layer); }
int32_t RpEndLayer(COutputDevice* chain) { return chain->EndLayer(); }
int32_t RpBeginGroup(COutputDevice* chain) { return chain->BeginGroup(); }
int32_t RpEndGroup(COutputDevice* chain) { return chain->EndGroup(); }
// length is 16 bits wide, which limits the data of one call to 65535.
int32_t RpComment(COutputDevice* chain, const void* data, uint16_t length) { return chain->Comment(data, length); }
int32_t RpOp48(COutputDevice* chain, intptr_t a, intptr_t b) { return chain->Op48(a, b); }
int32_t RpPlayExchangeStream(COutputDevice* chain, void* stream) { return chain->PlayExchangeStream(stream); }
int32_t RpLookupProcedure(COutputDevice* chain, int32_t id, int32_t* handle) { return chain->LookupProcedure(id, handle); }
int32_t RpReleaseProcedure(COutputDevice* chain, int32_t handle) { return chain->ReleaseProcedure(handle); }
int32_t RpSetCallbacks(COutputDevice* chain, const CallbackBlock* block, CallbackBlock* old) { return chain->SetCallbacks(block, old); }
int32_t RpOp61(COutputDevice* chain, intptr_t value) { return chain->Op61(value); }
int32_t RpPushTransform(COutputDevice* chain, const Matrix2D* matrix) { return chain->PushTransform(matrix); }
int32_t RpPopTransform(COutputDevice* chain) { return chain->PopTransform(); }
int32_t RpBeginTextStream(COutputDevice* chain, intptr_t value) { return chain->BeginTextStream(value); }
int32_t RpEndTextStream(COutputDevice* chain) { return chain->EndTextStream(); }
int32_t RpTextFrameSimple(COutputDevice* chain, intptr_t a, intptr_t b, intptr_t c, intptr_t d) { return chain->TextFrameSimple(a, b, c, d); }
int32_t RpTextFrameMid(COutputDevice* chain, intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f) { return chain->TextFrameMid(a, b, c, d, e, f); }
int32_t RpTextFrameFull(COutputDevice* chain, intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f, intptr_t g) { return chain->TextFrameFull(a, b, c, d, e, f, g); }
int32_t RpBeginParagraph(COutputDevice* chain, void* paragraph) { return chain->BeginParagraph(paragraph); }
int32_t RpEndParagraph(COutputDevice* chain) { return chain->EndParagraph(); }
int32_t RpSetCharInfo(COutputDevice* chain, void* info) { return chain->SetCharInfo(info); }
int32_t RpAddCharacters(COutputDevice* chain, int32_t count, const uint16_t* chars, const int32_t* values) { return chain->AddCharacters(count, chars, values); }
int32_t RpAddCharactersEx(COutputDevice* chain, int32_t count, const uint16_t* chars, const int32_t* values, intptr_t extra) { return chain->AddCharactersEx(count, chars, values, extra); }
int32_t RpAskObjectPass(COutputDevice* chain) { return chain->AskObjectPass(); }
int32_t RpPushColorFilter(COutputDevice* chain, const ClrFilter* filter) { return chain->PushColorFilter(filter); }
int32_t RpPopColorFilter(COutputDevice* chain) { return chain->PopColorFilter(); }
int32_t RpPushViewMap(COutputDevice* chain, const RectL* source, const RectL* destination) { return chain->PushViewMap(source, destination); }
int32_t RpPopViewMap(COutputDevice* chain) { return chain->PopViewMap(); }
int32_t RpMapPoints(COutputDevice* chain, int32_t count, const PointL* in, PointL* out) { return chain->MapPoints(count, in, out); }
int32_t RpUnmapPoints(COutputDevice* chain, int32_t count, const PointL* in, PointL* out) { return chain->UnmapPoints(count, in, out); }
int32_t RpOp57(COutputDevice* chain, intptr_t a, intptr_t b) { return chain->Op57(a, b); }
int32_t RpSetTargetFlagA(COutputDevice* chain, int32_t value) { return chain->SetTargetFlagA(value); }
int32_t RpGetFillRule(COutputDevice* chain) { return chain->GetFillRule(); }
int32_t RpSetFillRule(COutputDevice* chain, int32_t rule) { return chain->SetFillRule(rule); }

COutputDevice* RpCreate(int32_t targetType, void* targetData) {
  auto* chain = new CDevicePipeline(targetType, targetData);
  // Only a started chain is handed out. When StartChain answers 0 the pipeline is deleted here, so
  // a null result leaves the caller nothing to destroy.
  if (chain->StartChain()) return chain;
  delete chain;
  return nullptr;
}

// The chain is deleted before the compaction, so that any pool blocks its destructor gives back
// are already free when the pool is compacted.
int32_t RpDestroy(COutputDevice* chain) {
  delete chain;
  MemCompactDefaultPool();
  return 0;
}

int32_t RpPushClip(COutputDevice* chain, ClipShape* shape, int32_t mode) {
  return chain->PushClip(shape, mode, 1, 0, 0);
}

// Passes the address of the by-value parameter as a one-element array. That address is good only
// until this call returns, so the device must read the code during the call.
int32_t RpDrawCharCode(COutputDevice* chain, uint16_t code, const PointL* position) {
  return chain->DrawCharCodes(1, &code, position);
}

// Ignores every argument, the chain included, so the 0 says nothing about the state of the chain.
int32_t RpDrawTextNarrow(COutputDevice*, StyleRec*, int32_t, int32_t, int32_t, int32_t,
                         const Matrix2D*, const int32_t*, const char*, int32_t, const RectL*) {
  return 0;
}

int32_t RpDrawRectangle(COutputDevice* chain, StyleRec* style, int32_t cx, int32_t cy,
                        int32_t width, int32_t height, int32_t radius, int32_t angle,
                        const RectL* bounds, int32_t flag) {
  // The qualified name switches off virtual dispatch: CDevicePipeline's version runs even if the
  // object's class overrides it. The static_cast is unchecked, so another kind of device here
  // would be undefined behaviour.
  return static_cast<CDevicePipeline*>(chain)->CDevicePipeline::DrawRectangle(
      style, cx, cy, width, height, radius, angle, bounds, flag);
}

int32_t RpInsertClipDevice(COutputDevice* chain, RenderStateList* list, RenderStateTable* table) {
  // Called through the pipeline type, again with an unchecked cast, so the chain must really be a
  // CDevicePipeline.
  return static_cast<CDevicePipeline*>(chain)->InsertClipDevice(list, table);
}

int32_t RpRemoveClipDevice(COutputDevice* chain, int32_t key, intptr_t value) {
  return static_cast<CDevicePipeline*>(chain)->RemoveClipDevice(key, value);
}
// The rectangle is split into a position and a size. The translation carries the corner, and the
// source rectangle starts at 0, 0 with the size. A rectangle with x0 100, top 50, x1 300 and
// bottom 150 gives a shift of 100, 50 and a source of 200 by 100.
int32_t RpDrawBitmap(COutputDevice* chain, ImageRef* image, const RectL* rect) {
  Matrix2D placement;
  MtxIdentity(&placement);
  MtxTranslate(&placement, rect->x0, rect->top);
  const RectL source = {0, 0, rect->x1 - rect->x0, rect->bottom - rect->top};
  ImgHandle* handle = ImageRefBestHandle(image);
  // Leaves before the fill and pen are allocated, so there is nothing to release on this path.
  if (!handle) return RP_FAILED;

  // A 1-bit image draws its set bits white with a plain black hairline pen.
  const bool oneBit = ImgHandleBitsPerPixel(handle) <= 1;
  // Both stay null for deeper images; the style then carries no fill or pen, and the MemDelete
  // calls at the end receive null.
  FillDesc* fill = nullptr;
  PenDesc* pen = nullptr;
  if (oneBit) {
    fill = static_cast<FillDesc*>(MemNew(sizeof(FillDesc)));
    *fill = FillDesc{};
    fill->kind = FILL_DESC_UNIFORM;
    fill->uniform.color = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    pen = static_cast<PenDesc*>(MemNew(sizeof(PenDesc)));
    *pen = PenDesc{};
    pen->flags = PEN_PLAIN;
    pen->width = 254;
    pen->stretch = 100;
    MtxIdentity(&pen->matrix);
    pen->color = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  }
  const bool linked = ImageRefIsLinked(image);
  const bool placedFile = linked || ImageRefGetEps(image);
  // The 1-bit test comes first: a linked 1-bit image gets 1 and any other 1-bit image 2, even with
  // an EPS body. Only deeper images distinguish placed files, 4, from the rest, 5.
  const int32_t mode = oneBit ? (linked ? 1 : 2) : (placedFile ? 4 : 5);
  // The style lives on the stack and borrows the fill and pen, which are freed right after the
  // draw. All three are valid only during DrawImage.
  StyleRec style = {fill, pen, nullptr, 0, nullptr, nullptr};
  // The source rectangle also serves as the destination, so the move to the caller's position
  // comes from the placement matrix alone. The result is held so that the fill and pen can be
  // released before returning.
  const int32_t result =
      chain->DrawImage(&style, image, mode, &source, &placement, &source, 0, 0);
  MemDelete(fill);
  MemDelete(pen);
  return result;
}

int32_t RpDrawRasterImage(COutputDevice* chain, ImageHeader* image, const RectL* rect) {
  // A 4-bit image is drawn from an 8-bit copy on an optimised palette.
  ImageHeader* copy = nullptr;
  // Only a depth of exactly 4 is converted; for other depths copy stays null and the caller's
  // image is wrapped directly.
  if (image->bitsPerPixel == 4) {
    DrawContext* ctx = CtxCreate();
    PaletteRec* palette = nullptr;
    if (ctx) {
      CtxSetDitherMode(ctx, 2);
      palette = PalOptimize(image, 1, 256);
      // The copy is made only when both the palette and its lookup mode succeed; otherwise copy
      // stays null and the palette is freed below.
      if (palette && PalSetLookupMode(palette, 1))
        copy = ImgCreatePaletted(palette, image->width, image->height, 8, 1, image->resolutionX,
                                 image->resolutionY, IMG_STORE_STRIP, nullptr, nullptr);
      if (copy) {
        copy->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;  // the copy keeps its palette
        // The copy now owns the palette, so the local pointer is cleared to keep PalFree below
        // from freeing it a second time.
        palette = nullptr;
        if (!ImgConvert(ctx, copy, 0, 0, image, 0, 0, image->width, image->height)) {
          ImgFree(copy);
          // Cleared after the free so that the test below sees the failure and the dead copy is
          // neither drawn nor freed again.
          copy = nullptr;
        }
      }
      CtxFree(ctx);
    }
    // Still non-null only when a palette was made but no copy took it over.
    PalFree(palette);
    // Failures of the context, palette, copy and conversion all meet here; the 4-bit original is
    // not drawn in place of the copy.
    if (!copy) return 0;
  }
  ImageRef* ref = ImageRefWrap(copy ? copy : image);
  const int32_t result = ref ? RpDrawBitmap(chain, ref, rect) : RP_NO_DEVICE;
  // The reference is released before the copy it wraps is freed. ImgFree gets only the local copy,
  // which is null when the caller's image was wrapped, so it does not free that image.
  ImageRefRelease(ref);
  ImgFree(copy);
  return result;
}
