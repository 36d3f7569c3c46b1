// Images and device-independent bitmaps: the image type a packed bitmap maps to, images made
// over a bitmap's pixels without copying them, bitmaps of any depth loaded into images, and
// images written into a bitmap's pixels. Every call takes the size of the block the bitmap
// lies in and refuses a bitmap whose header, colour table or rows do not fit it (the header
// checks are platform/base/dib.h's). Nothing here reports errors: failures answer null or 0.
#pragma once
#include <cstddef>
#include <cstdint>

struct DrawContext;
struct ImageHeader;
struct PaletteRec;

// The image type for the bitmap: 24 bits type 1, 32 bits type 3; 1 bit with the entries black
// then white type 6 (white then black: type 6, *inverted 1); any other bitmap of up to 8 bits
// type 10 with a new palette of its entries (kind 4, the caller's to free), or type 5 without
// one when that palette is the 256-grey ramp. 1, or 0 for a bitmap that is refused (16 bits
// included: no image type holds them), or when the palette cannot be made.
int ImgDibFormat(const void* dib, size_t bytes, int32_t* type, PaletteRec** palette,
                 int32_t* inverted);

// A new image over the bitmap's rows: the type above, the bitmap's size and bits, resolution
// pixels per metre x 1000, the whole image as its clip. A 1-bit bitmap of white then black
// becomes a 1-bit paletted image of those two entries, so that it shows what the bitmap shows.
// Null for 16- and 32-bit bitmaps, top-down rows (the image would have rows of its own order),
// a refused bitmap, or no memory.
// ImgFromDibOwned: the image owns the bitmap, a block from MemAlloc, from then on (storage kind
// 2, counted against the memory budget): freeing the image frees it. On failure the caller
// keeps it.
ImageHeader* ImgFromDibOwned(void* dib, size_t bytes);
// ImgFromDib: the caller keeps the bitmap (storage kind 3, not counted) and frees the image
// before it frees or moves the bitmap.
ImageHeader* ImgFromDib(void* dib, size_t bytes);

// Converts the image into the bitmap's pixels from (0, 0), the part both share, by the
// context's dither mode. Top-down rows are converted through a bottom-up copy of them. The
// conversion's result; 0 when the bitmap is refused (16 and 32 bits too) or memory runs out.
int ImgConvertToDib(DrawContext* ctx, void* dib, size_t bytes, ImageHeader* image);

// Copies the bitmap into the image: 16- and 32-bit bitmaps by ImgFromDib16or32, the others
// converted from (0, 0) over the part both share (top-down rows through a bottom-up copy).
// 1, or 0 on failure or when an argument is missing.
int ImgLoadDib(DrawContext* ctx, ImageHeader* image, const void* dib, size_t bytes);

// Copies a 16- or 32-bit bitmap (BI_RGB or BI_BITFIELDS) into a 24-bit image of the bitmap's
// width and height, bit-field channels widened to 8 bits. 1, or 0 when these do not hold or a
// tile cannot be locked.
int ImgFromDib16or32(const void* dib, size_t bytes, ImageHeader* image);
