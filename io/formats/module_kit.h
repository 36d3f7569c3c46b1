// What our format modules share: failing with a code of their own and its text, blocks and
// images made through the request's host services (so the caller can take them over), the size
// check before anything is allocated for an image, progress, output and input rows through the
// request's callbacks, rows put into an engine image from the top down, and resolution units.
// Every call that fails sets the request's error code (and text) and answers false or null.
#pragma once
#include <cstddef>
#include <cstdint>

#include "io/filter/filter_request.h"
#include "io/filter/host_slots.h"
#include "raster/image_rec.h"

// What a module does at each selector: the header step, reading a page, the kinds of image it
// writes (its `flags2` answer to FLT_SEL_WRITE_BEGIN), writing a page, ending the file and
// ending the request (null for none), and the image types a mask may go beside (null: every
// type it writes; a write-begin request naming another type in its colour model hears of no
// mask). Every other selector answers 1.
struct ModSteps {
  int (*begin)(FilterRequest* r);
  int (*read)(FilterRequest* r);
  uint32_t writes;
  int (*write)(FilterRequest* r);
  int (*writeEnd)(FilterRequest* r);
  int (*end)(FilterRequest* r);
  bool (*masksBeside)(int32_t type) = nullptr;
};
int32_t ModEntry(const ModSteps& steps, int32_t selector, FilterRequest* r);

// Codes of our modules.
enum : uint32_t {
  MOD_ERR_DAMAGED = 0x8001,      // the data are damaged or end early
  MOD_ERR_TOO_LARGE = 0x8002,    // the image is too large to hold
  MOD_ERR_UNSUPPORTED = 0x8003,  // a form of the format the module does not read or write
  MOD_ERR_MEMORY = 0x8004,
  MOD_ERR_PAGE = 0x8005,  // no such page
  MOD_ERR_HOST = 0x8006,  // the program lacks a service the module needs
};

// The module's entry-point qualifier.
#define MOD_EXPORT extern "C" __attribute__((visibility("default")))

// Sets the code and a copy of `text` (replacing a text left behind); answers 0.
int ModFail(FilterRequest* r, uint32_t code, const char* text);
// The same, when a format library said why: its words go to the log (standard error), never
// to the user, who reads the module's `text`.
int ModFailLogged(FilterRequest* r, uint32_t code, const char* text, const char* libraryText);

// The sub-format texts of our modules, strings of the program's resource module: the words of
// the save dialog's sub-format lists (the filter list's options) and of the forms read only.
enum : uint32_t {
  MOD_STR_UNCOMPRESSED = 38800,
  MOD_STR_LZW = 38801,
  MOD_STR_DEFLATE = 38802,
  MOD_STR_RUN_LENGTH = 38803,
  MOD_STR_INTERLACED = 38804,
  MOD_STR_NOT_INTERLACED = 38805,
  MOD_STR_PACKBITS = 38806,
  MOD_STR_FAX = 38807,
  MOD_STR_JPEG_CODED = 38808,
  MOD_STR_BEST_QUALITY = 38809,  // then high, medium, small file: the JPEG's options in order
};
// Leaves string `id` as the request's sub-format text, in place of one left before; leaves none
// for 0, or when the program offers no strings or lacks this one (a text is never required).
void ModLeaveSubFormat(FilterRequest* r, uint32_t id);

// Blocks of the program's allocator.
void* ModAlloc(FilterRequest* r, size_t bytes);
void* ModCalloc(FilterRequest* r, size_t bytes);
void ModFree(const FilterRequest* r, void* block);

// The page asked for, from 1 (0 asks for the first).
inline int32_t ModPage(const FilterRequest* r) { return r->page > 0 ? r->page : 1; }

// Whether the page is read whole at its own size, every row kept: not an area, a preview, a
// size of the caller's or half the size.
inline bool ModReadsWhole(const FilterRequest* r) {
  return !(r->flags & (FRQ_AREA | FRQ_PREVIEW | FRQ_AREA_AS_GIVEN)) && !(r->flags2 & FRQ2_HALF_SIZE);
}

// Colour modes of the size check.
enum : int { MOD_MODE_RGB = 1, MOD_MODE_GREY = 2, MOD_MODE_BW = 3, MOD_MODE_PALETTE = 4,
             MOD_MODE_CMYK = 5, MOD_MODE_LAB = 7 };
int ModColourMode(int32_t type);

// False (with MOD_ERR_TOO_LARGE) when an image of that size, depth and mode cannot be held:
// a side below 1 or above 32 bits, rows beyond 32 bits of bytes, or more than memory holds.
bool ModSizeFits(FilterRequest* r, int64_t width, int64_t height, int32_t bits, int colourMode);

// A new image of the type (a paletted one over a copy of `paletteBgr`, which it owns), after
// the size check; the module's resolutions from the request.
ImageHeader* ModCreateImage(FilterRequest* r, int32_t type, int32_t width, int32_t height,
                            int32_t bits, const uint8_t* paletteBgr, int paletteCount);
void ModFreeImage(const FilterRequest* r, ImageHeader* image);

// The request's palette: `count` entries of blue, green, red in a new block.
bool ModSetPalette(FilterRequest* r, const uint8_t* bgr, int count);
// The 256 grey levels as the request's palette, which tells the filter layer and the open
// dialog that a page of 8 bits holds grey pixels.
bool ModSetGreyRamp(FilterRequest* r);

// The progress callback; false (with FLT_ERR_CANCEL) when it asked to stop.
bool ModProgress(FilterRequest* r, int percent);
// Export: bytes through the request's writer, which sets its own code when it fails.
bool ModWrite(FilterRequest* r, const void* bytes, size_t count, int percent);
bool ModSeek(FilterRequest* r, int64_t offset, int origin);
// Export: `count` rows of the image being written from `row` (from its top) down.
bool ModReadRows(FilterRequest* r, int32_t row, int32_t count, uint8_t* buffer, int32_t stride);

// Runs job(i, worker, data) for i from 0 to count - 1 on the program's worker threads beside
// this one, or one after the other here when the program offers none; 0, or the answer of the
// lowest-numbered job that failed. The jobs call no host service.
int ModRunJobs(FilterRequest* r, int32_t count, HostWorkerJob job, void* data);

// An export page's rows kept for a later page of the same file (an image whose mask is to go
// beside it), packed, the top row first, with the image's description (a copy of its header
// that holds no pixels, palette or attached images) and a copy of a paletted image's palette.
struct ModHeldPage {
  ImageHeader image;
  int64_t rowBytes;
  uint8_t* rows;
  int paletteCount;
  uint8_t paletteBgr[256 * 3];  // blue, green, red
};
// Every row of the request's image in a new held page; null (reported) when memory runs out or
// the rows cannot be read.
ModHeldPage* ModHoldPage(FilterRequest* r);
void ModFreeHeldPage(const FilterRequest* r, ModHeldPage* page);
// Whether another page follows this image page of the file (the export driver writes the
// image's mask as the page after it).
bool ModPageFollows(const FilterRequest* r);

// Rows put from the top row down, in blocks that fit the target's tile rows. An image a module
// keeps (ModRowsBegin) takes every row. The page a read delivers (ModPageBegin) goes, during a
// read through the program's filter layer, to the request's row sink: only the request's area
// (the rest of each row and the rows outside are dropped) or, for a preview or a read at the
// size the area gives (FRQ_AREA_AS_GIVEN), the rows scaled to that size as they come; read
// outside the layer it becomes a new image.
struct ModRowWriter {
  FilterRequest* request;
  ImageHeader* image;  // the target image, or null when the sink keeps the rows elsewhere
  FltRowSinkProc sink;
  bool owned;  // the image is the writer's until the page ends
  bool scaled;
  int32_t bits;
  int32_t sourceWidth, sourceHeight, sourceRow;
  // The source part taken (columns left.., rows top..bottom from the top) and where it goes.
  int32_t left, width, top, bottom;
  int32_t targetX, targetWidth, targetHeight, lastRow;  // lastRow: target rows to fill
  int32_t rowBytes;  // of a target row in the block
  int32_t blockRows;  // rows of the block now being filled
  int32_t filled;
  int32_t done;  // rows of the target written or in the block
  int64_t rowError;
  uint8_t* block;  // rows from the bottom of the block up
  uint8_t* row;    // one source row, when the rows are cut or scaled
};
bool ModRowsBegin(ModRowWriter* w, FilterRequest* r, ImageHeader* image);
// The page of the type, size, depth and (type 10) palette; false (reported) when it cannot be
// held or the sink refused it.
bool ModPageBegin(ModRowWriter* w, FilterRequest* r, int32_t type, int32_t width, int32_t height,
                  int32_t bits, const uint8_t* paletteBgr, int paletteCount);
// Room for the next row, in the target's pixel layout at the source's width.
uint8_t* ModRowsNext(ModRowWriter* w);
// The row was filled; the block goes on when it is full. Reports progress.
bool ModRowsPut(ModRowWriter* w);
// Rows from the top, first to last, of the source the target takes: a module may leave the
// others out (ModRowsSkip) and stop after the last.
inline int32_t ModRowsFirstWanted(const ModRowWriter* w) { return w->top; }
inline int32_t ModRowsLastWanted(const ModRowWriter* w) { return w->bottom; }
// Columns of the source the target takes.
inline int32_t ModRowsLeftWanted(const ModRowWriter* w) { return w->left; }
inline int32_t ModRowsRightWanted(const ModRowWriter* w) {
  return w->scaled ? w->sourceWidth - 1 : w->left + w->width - 1;
}
// Passes over `count` source rows outside those wanted.
void ModRowsSkip(ModRowWriter* w, int32_t count);
// The last rows go on; the page's image (read outside the layer) becomes the request's result.
bool ModPageEnd(ModRowWriter* w);
// A paletted page begun with the whole palette of its depth (the entries past the file's
// black, for pixels that index past them) keeps only the file's `count` entries when no pixel
// does (`maxIndex`, the highest index of the rows, is below `count`).
void ModPageKeepPalette(ModRowWriter* w, int count, int maxIndex);
// Frees the writer's blocks and an image the page did not hand over.
void ModRowsFree(ModRowWriter* w);

// Pixel `x` of a row packed at `bits` (1, 2, 4 or 8) bits a pixel, from the high bits first.
inline int ModPackedAt(const uint8_t* row, int64_t x, int bits) {
  const int64_t at = x * bits;
  return (row[at >> 3] >> (8 - bits - (at & 7))) & ((1 << bits) - 1);
}

// The highest of the `width` pixels of a row packed at `bits` (1, 2, 4 or 8) bits a pixel.
int ModPackedMax(const uint8_t* row, int64_t width, int bits);

// Resolutions of the engine are dots per 1000 metres.
int32_t ModResFromDpi(double dpi);
inline double ModDpiFromRes(int32_t res) { return res * 0.0000254; }
inline int32_t ModResFromPerMetre(uint32_t perMetre) {
  return perMetre > uint32_t(INT32_MAX / 1000) ? 0 : int32_t(perMetre * 1000);
}
inline uint32_t ModPerMetreFromRes(int32_t res) { return res > 0 ? uint32_t((res + 500) / 1000) : 0; }

// A 16-bit sample rounded to 8 bits.
inline uint8_t ModRound16(uint32_t v) { return uint8_t((v + 128) / 257); }
