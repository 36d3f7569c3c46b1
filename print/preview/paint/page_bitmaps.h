// The pages of the print preview: the job's current page rendered through a device chain onto
// any device, its preview bitmap made and cached in the page record (one per kind and variant,
// the plate kinds stamped with the plate shown), a single plate's bitmap re-coloured as the plate
// prints, and a bitmap drawn into a rectangle. Cached bitmaps belong to the page records and
// are freed with the job's preview images.
#pragma once
#include <cstdint>

#include "platform/gdi/gdi_types.h"
#include "print/print_rect.h"

struct DevRecord;
struct PreviewPainter;

// The longer side of a preview bitmap that the device does not size.
inline constexpr int32_t PREVIEW_THUMB_SIZE = 512;
// A page whose width over height exceeds this gets the thumbnail width.
inline constexpr double PREVIEW_ASPECT_LIMIT = 1.0;
// The print setting that makes every cached bitmap a packed DIB.
inline constexpr char PREVIEW_OVERRIDE_SECTION[] = "Preview";
inline constexpr char PREVIEW_OVERRIDE_KEY[] = "DibBitmaps";

enum : int { PREVIEW_KIND_COMPOSITE = 0, PREVIEW_KIND_PLATE = 1, PREVIEW_KIND_RECOLOURED = 2 };

// Renders the job's current page onto the device, mapped from `source` onto `destination`
// (sheet units) when both are given; true when it was drawn to the end.
int PreviewRenderPageDirect(PreviewPainter* painter, DevRecord* device, const PrnRect* source,
                            const PrnRect* destination);
// The current page's bitmap for the slot device, cached or newly rendered; `out` gets its
// rectangle in bitmap pixels. 0 when rendering failed or was cancelled.
HANDLE PreviewGetPageBitmap(PreviewPainter* painter, DevRecord* device, RECT* out);
HANDLE PreviewFindCachedPageBitmap(PreviewPainter* painter, RECT* out, int recolour);
void PreviewStorePageBitmap(PreviewPainter* painter, HANDLE bitmap, const RECT& rect, int recolour);
// A new bitmap for the device showing the plate bitmap as the plate prints, or 0.
HBITMAP PreviewRecolourPlateBitmap(DevRecord* device, HBITMAP bitmap);
// Draws the bitmap (a device bitmap or a packed DIB, as the cache holds them) stretched into the
// destination (sheet units), from `source` (bitmap pixels) or the whole bitmap.
void PreviewBlitPageBitmap(PreviewPainter* painter, DevRecord* device, const PrnRect& destination,
                           const RECT* source, HANDLE bitmap);
