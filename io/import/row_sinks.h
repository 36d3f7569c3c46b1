// The import row sinks a format module hands its rows to (the request's `output.rowSink`):
// into an engine image that becomes the request's result, into the request's temporary file
// laid out as a temporary image store, or into an image object of the rendering pipeline; the engine image type of a request; and a
// request's palette from an image. A sink answers 1 to go on and 0 to stop, with the reason in
// the request's errorCode (0x6111 memory, 0x6114 a write outside the store or short, 0x611e
// cancelled).
#pragma once
#include <cstdint>

struct FilterRequest;
struct ImageHeader;
struct PaletteRec;

// The type, size, resolutions and (for type 10, a new palette the caller owns) palette of the
// image a request delivers: 1 bit without a palette, black then white or white first is 6,
// else 10; 4 bits 10; 8 bits grey without a palette or with the grey ramp, else 10; 24 bits 11 for the Lab model, else 1; 32 bits 3;
// other depths 0. The size is the request's area (kept as given for previews and areas taken
// as given, else held inside the image) or, without one, the whole image. 1, or 0 when the
// palette cannot be made.
int ImportImageType(const FilterRequest* r, int32_t* type, int32_t* width, int32_t* height,
                    int32_t* xResolution, int32_t* yResolution, PaletteRec** palette);

// The sinks: rows (in the set-up call, count 0, the request), the engine row of the first
// row, the first column, the row count, the row width (negative: rows go to y, y - 1, ...),
// the bytes from row to row, the module's percent, and the request's state block.
int32_t ImportSinkImage(const uint8_t* rows, int32_t y, int32_t x, int32_t count, int32_t width,
                        int32_t rowBytes, int32_t percent, void* context);
// Rows into the image object of the request's hostImage (for an area read, an object of
// the area made at set-up), converted to the object's depth; the progress runs over all pages.
int32_t ImportSinkHost(const uint8_t* rows, int32_t y, int32_t x, int32_t count, int32_t width,
                       int32_t rowBytes, int32_t percent, void* context);
int32_t ImportSinkTempFile(const uint8_t* rows, int32_t y, int32_t x, int32_t count, int32_t width,
                           int32_t rowBytes, int32_t percent, void* context);

// Fills the request's palette (blue, green, red; its count) from the image: none beyond 8
// bits, black and white for 1-bit images, the grey levels for grey ones, else the image's
// palette. 1, or 0 when the table cannot be allocated.
int RequestPaletteFromImage(FilterRequest* r, const ImageHeader* image);
