// The callbacks the plug-in filter command hands the host: the abort test, the progress, the
// host extension, the display of the filter's pixels and the four data callbacks with their
// buffers. Every rect is checked
// against the work image or the area and every plane range against the image's planes before
// a byte moves.
#include <algorithm>
#include <cstring>
#include <new>

#include "document/commands/plugin_filter_command.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "io/plugins/plugin_pixels.h"
#include "raster/image_rec.h"
#include "raster/image.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "raster/transfer.h"

namespace {

constexpr int SPARE_ROWS = 4;
constexpr int ERROR_BAD = -1;
constexpr int ERROR_MEMORY = -108;

CPlugInFilterCommand* CommandOf(void* data) { return static_cast<CPlugInFilterCommand*>(data); }

void Warn(CPlugInFilterCommand* c, UINT textId) {
  if (DocIsIdle(c->document->record)) DocHooksOf().frameWarning(ResLoadString(textId));
}

// A callback that fails hands back no buffer.
int Fail(CPlugInFilterCommand* c, PlugInBuffer* buffer, uint8_t** out, int32_t* rowBytes,
         UINT textId) {
  *buffer = PlugInBuffer{};
  if (out) *out = nullptr;
  if (rowBytes) *rowBytes = 0;
  if (textId) Warn(c, textId);
  return ERROR_BAD;
}

// The rect relative to the work image (filter case 3 gives it so already).
RectL Relative(const CPlugInFilterCommand* c, const RectL& rect) {
  if (c->userData.filterCase == 3) return rect;
  return {rect.x0 - c->area.x0, rect.top - c->area.bottom, rect.x1 - c->area.x0,
          rect.bottom - c->area.bottom};
}

bool Inside(const RectL& r, int32_t width, int32_t height) {
  return r.x0 >= 0 && r.bottom >= 0 && r.x0 <= r.x1 && r.bottom <= r.top && r.x1 < width &&
         r.top < height;
}

// The plane range: 0 <= first <= last <= g, n one plane, all of them, or them with the mask.
bool PlanesFit(int first, int last, int g) {
  const int n = last - first + 1;
  return first >= 0 && first <= last && last <= g && (n == 1 || n == g || n == g + 1);
}

// Sized for h rows (8 more, the pointer 4 rows in, for top-down rows); the rows' start.
uint8_t* Sized(PlugInBuffer* buffer, int32_t rowBytes, int32_t h, int topDown) {
  const size_t rows = size_t(h) + (topDown ? 2 * SPARE_ROWS : 0);
  try {
    buffer->bytes.assign(rows * size_t(rowBytes), 0);
  } catch (const std::bad_alloc&) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return nullptr;
  }
  return buffer->bytes.data() + (topDown ? SPARE_ROWS * size_t(rowBytes) : 0);
}

// The pixels of the work image's rect into the rows, one plane or all of them.
bool ReadPixels(ImageHeader* image, const RectL& r, uint8_t* rows, int32_t rowBytes, int first,
                int n, int g) {
  const int32_t w = RectWidth(r), h = RectHeight(r);
  if (n == g || g == 1) {
    const ImgReadRequest request = {image, r.x0, r.bottom, w, h, rows};
    return ImgReadRect(&request) != 0;
  }
  // One plane of an interleaved block.
  const int32_t fullBytes = CPlugInFilterCommand::BufferRowBytes(image->type, w, g);
  std::vector<uint8_t> block(size_t(fullBytes) * size_t(h));
  const ImgReadRequest request = {image, r.x0, r.bottom, w, h, block.data()};
  if (!ImgReadRect(&request)) return false;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      rows[int64_t(y) * rowBytes + x] = block[size_t(y) * size_t(fullBytes) + size_t(x * g + first)];
  return true;
}

// The rect of a data call relative to the work image, when the planes and the rect fit it.
bool DataRect(const CPlugInFilterCommand* c, const RectL* rect, int first, int last, RectL* out) {
  const ImageHeader* image = c->workImage;
  const int g = ImageTypePlanes(image->type);
  // An extra mask plane goes with the object of filter cases 4 and 5 only.
  if (!rect || !PlanesFit(first, last, g)) return false;
  if (last - first + 1 == g + 1 && (first != 0 || !c->userData.mask)) return false;
  *out = Relative(c, *rect);
  return Inside(*out, image->width, image->height);
}

int AbortTest(void* data) { return *CommandOf(data)->abortFlag; }

void Progress(void* data, int32_t done, int32_t total) {
  CPlugInFilterCommand* c = CommandOf(data);
  DocRecord* record = c->document->record;
  if (done == -3) {
    DocSetProgressMode(record, 3);
  } else if (done == -2 || done == -1) {
    DocSetProgressMode(record, done == -2 ? 2 : 1);
    *c->abortFlag = 0;
  } else if (total > 0) {
    const uint32_t part = uint32_t(std::clamp(done, 0, total));
    *c->abortFlag = DocProgressCallbackPart(part, uint32_t(total), record) ? 0 : 1;
  }
}

int HostExtension(void* data, int32_t selector, void* blockData) {
  CPlugInFilterCommand* c = CommandOf(data);
  auto* block = static_cast<PlugInHostBlock*>(blockData);
  if (!block || block->signature != PLUGIN_HOST_SIGNATURE) {
    if (!c->extensionWarned) Warn(c, PLUGIN_MSG_NO_SIGNATURE);
    c->extensionWarned = 1;
    return ERROR_BAD;
  }
  switch (selector) {
    case 1:
      block->image = c->inputCopy ? c->inputCopy : c->workImage;
      block->hostValues[0] = block->hostValues[1] = 0;
      block->filters = PlugInFilter(0);
      block->filterCount = PlugInFilterCount();
      block->firstCommand = PLUGIN_FIRST_COMMAND;
      if (block->version > 1) {
        const DocRecord* record = c->document->record;
        block->mask = c->maskCopy ? c->maskCopy : record->mask;
        block->layered = record->floating || record->mask ? 1 : 0;
        block->flags = c->flags;
      }
      if (block->version > 3) block->hostText = "";
      return 0;
    case 2:
      c->flags = block->flags;
      return 0;
    case 3:
      c->request.commandValue = block->flags;
      return 0;
    default:
      return ERROR_BAD;
  }
}

// The pixels of a data call into the buffer: read from `source` when `read` (the rows then
// converted for a top-down call); with `reuse` a call that repeats the last one gets the same
// rows back.
int PixelData(CPlugInFilterCommand* c, PlugInBuffer& buffer, ImageHeader* source, bool read,
              bool reuse, uint8_t** out, int32_t* rowBytes, const RectL* rect, int first,
              int last, int topDown) {
  ImageHeader* image = c->workImage;
  const int g = ImageTypePlanes(image->type), n = last - first + 1;
  RectL r;
  if (!DataRect(c, rect, first, last, &r))
    return Fail(c, &buffer, out, rowBytes, PLUGIN_MSG_BAD_RECT);
  const int32_t w = RectWidth(r), h = RectHeight(r);
  const int32_t bytes = CPlugInFilterCommand::BufferRowBytes(image->type, w, n);
  if (reuse && buffer.rows && std::memcmp(&buffer.rect, rect, sizeof *rect) == 0 &&
      buffer.planes == n && buffer.first == first) {
    *out = buffer.rows;
    *rowBytes = bytes;
    return 0;
  }
  uint8_t* rows = Sized(&buffer, bytes, h, topDown);
  if (!rows) return Fail(c, &buffer, out, rowBytes, 0), ERROR_MEMORY;
  if (read && n == g + 1) {
    // The pixels with the object's mask, the flipped form for top-down rows.
    if (!ImgReadRectWithAlpha(rows, bytes, h, r.x0, r.bottom, source, c->userData.mask, 0, 0, &r,
                              topDown))
      return Fail(c, &buffer, out, rowBytes, 0);
  } else if (read) {
    if (!ReadPixels(source, r, rows, bytes, first, n, g)) return Fail(c, &buffer, out, rowBytes, 0);
    if (topDown) FlipRowsAndOrder(rows, bytes, h, w, image->type, n);
  }
  buffer.rect = *rect;
  buffer.planes = n;
  buffer.first = first;
  buffer.rows = rows;
  *out = rows;
  *rowBytes = bytes;
  return 0;
}

// The interface's bytes of a pixel of the mode in the program's order: RGB blue first, CMYK as
// inks; grey, indices and Lab as they are.
void PixelToProgram(int mode, const uint8_t* in, uint8_t* out) {
  switch (mode) {
    case 3:
      out[0] = in[2], out[1] = in[1], out[2] = in[0];
      break;
    case 4:
      for (int i = 0; i < 4; ++i) out[i] = uint8_t(~in[i]);
      break;
    case 9:
      out[0] = in[0], out[1] = in[1], out[2] = in[2];
      break;
    default:
      out[0] = in[0];
      break;
  }
}

// The rect of an interleaved pixel map copied into a bottom-up image of the program and drawn
// 1:1 at (column, row) of the device.
int DisplayPixels(void* data, const PlugInPixelMap* map, const RectL* rect, int32_t row,
                  int32_t column, HDC device) {
  CPlugInFilterCommand* c = CommandOf(data);
  if (!map || !rect || !map->baseAddr || map->planeBytes != 1) return ERROR_BAD;
  const int mode = map->imageMode;
  const int type = ImageTypeFromPsMode(mode);
  if (!type || (mode != 0 && mode != 1 && mode != 2 && mode != 3 && mode != 4 && mode != 9))
    return ERROR_BAD;
  const int bytes = mode == 0 ? 0 : ImageTypePlanes(type);
  if (mode != 0 && map->colBytes != bytes && map->colBytes != bytes + 1) return ERROR_BAD;
  const RectL& b = map->bounds;
  if (rect->x0 < b.x0 || rect->top < b.top || rect->x1 > b.x1 || rect->bottom > b.bottom ||
      rect->x0 >= rect->x1 || rect->top >= rect->bottom)
    return ERROR_BAD;
  const int32_t w = rect->x1 - rect->x0, h = rect->bottom - rect->top;
  DocRecord* record = c->document->record;
  ImageHeader* image = ImgCreate(type, w, h, 0, 0, IMG_STORE_STRIP, nullptr,
                                 type == IMG_PALETTED ? record->palette : nullptr);
  if (!image) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return ERROR_MEMORY;
  }
  const int32_t stride = CPlugInFilterCommand::BufferRowBytes(type, w, bytes ? bytes : 1);
  std::vector<uint8_t> line(static_cast<size_t>(stride));
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* in = map->baseAddr + int64_t(rect->top - b.top + y) * map->rowBytes;
    std::fill(line.begin(), line.end(), 0);
    for (int32_t x = 0; x < w; ++x) {
      const int32_t at = rect->x0 - b.x0 + x;
      if (mode == 0) {
        if (in[at >> 3] & (0x80 >> (at & 7))) line[size_t(x >> 3)] |= uint8_t(0x80 >> (x & 7));
      } else {
        PixelToProgram(mode, in + int64_t(at) * map->colBytes, &line[size_t(x * bytes)]);
      }
    }
    // The map's rows go top-down, the image's bottom-up.
    ImgWriteRect(image, 0, h - 1 - y, w, 1, stride, line.data(), 0);
  }
  DisplayContext* display = ImgDisplayCreate();
  const RECT dest = {column, row, column + w - 1, row + h - 1};
  const int drawn = display ? ImgDisplayDraw(display, device, image, &dest, nullptr) : 0;
  ImgDisplayFree(display);
  ImgFree(image);
  return drawn ? 0 : ERROR_MEMORY;
}

int InputData(void* data, uint8_t** out, int32_t* rowBytes, const RectL* rect, int first,
              int last, int topDown, int release) {
  CPlugInFilterCommand* c = CommandOf(data);
  PlugInBuffer& buffer = c->userData.input;
  if (release) return Fail(c, &buffer, nullptr, nullptr, 0), 0;
  return PixelData(c, buffer, c->inputCopy ? c->inputCopy : c->workImage, true, true, out,
                   rowBytes, rect, first, last, topDown);
}

// Top-down rows start as the present pixels unless the filter writes every one.
int OutputData(void* data, uint8_t** out, int32_t* rowBytes, const RectL* rect, int first,
               int last, int topDown, int release) {
  CPlugInFilterCommand* c = CommandOf(data);
  PlugInBuffer& buffer = c->userData.output;
  if (release) return Fail(c, &buffer, nullptr, nullptr, 0), 0;
  const bool present = topDown && !(c->userData.caseEntry.bytes[2] & 1);
  return PixelData(c, buffer, c->workImage, present, false, out, rowBytes, rect, first, last,
                   topDown);
}

int MaskData(void* data, uint8_t** out, int32_t* rowBytes, const RectL* rect, int topDown,
             int release) {
  CPlugInFilterCommand* c = CommandOf(data);
  PlugInBuffer& buffer = c->userData.mask8;
  if (release) return Fail(c, &buffer, nullptr, nullptr, 0), 0;
  DocRecord* record = c->document->record;
  if (!record->mask || !rect) return Fail(c, &buffer, out, rowBytes, 0);
  const RectL r = Relative(c, *rect);
  if (!Inside(r, c->workImage->width, c->workImage->height))
    return Fail(c, &buffer, out, rowBytes, PLUGIN_MSG_BAD_RECT);
  const int32_t w = RectWidth(r), h = RectHeight(r);
  const int32_t bytes = (w + 3) & ~3;
  if (buffer.rows && std::memcmp(&buffer.rect, rect, sizeof *rect) == 0) {
    *out = buffer.rows;
    *rowBytes = bytes;
    return 0;
  }
  uint8_t* rows = Sized(&buffer, bytes, h, topDown);
  if (!rows) return Fail(c, &buffer, out, rowBytes, 0), ERROR_MEMORY;
  // The mask in document coordinates.
  const ImgReadRequest request = {record->mask, r.x0 + c->area.x0, r.bottom + c->area.bottom, w, h,
                                  rows};
  if (!ImgReadRect(&request)) return Fail(c, &buffer, out, rowBytes, 0);
  if (topDown) FlipRowsAndOrder(rows, bytes, h, w, IMG_MASK8, 1);
  buffer.rect = *rect;
  buffer.rows = rows;
  *out = rows;
  *rowBytes = bytes;
  return 0;
}

int WriteOutput(void* data, uint8_t* rows, int32_t rowBytes, const RectL* rect, int first,
                int last, int topDown, int release) {
  if (release) return 0;
  CPlugInFilterCommand* c = CommandOf(data);
  ImageHeader* image = c->workImage;
  const int g = ImageTypePlanes(image->type), n = last - first + 1;
  RectL r;
  const bool fits = rows && DataRect(c, rect, first, last, &r);
  const int32_t w = fits ? RectWidth(r) : 0, h = fits ? RectHeight(r) : 0;
  if (!fits || rowBytes < CPlugInFilterCommand::BufferRowBytes(image->type, w, n)) {
    Warn(c, PLUGIN_MSG_BAD_RECT);
    return ERROR_BAD;
  }
  int ok;
  if (n == g + 1) {
    ok = ImgWriteRectWithAlpha(image, &r, c->userData.mask, rows, rowBytes, h, r.x0, r.bottom, 0,
                               0, topDown);
  } else if (n == g || g == 1) {
    if (topDown) FlipRowsAndOrder(rows, rowBytes, h, w, image->type, n);
    ok = ImgWriteRect(image, r.x0, r.bottom, w, h, rowBytes, rows, 0);
  } else {
    if (topDown) FlipRowsAndOrder(rows, rowBytes, h, w, image->type, n);
    const ImgChannelRequest request = {image, r.x0, r.bottom, w, h, rowBytes, rows, first};
    ok = ImgPutChannel(&request);
  }
  if (!ok) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return ERROR_MEMORY;
  }
  return 0;
}

}  // namespace

PlugInCallbacks PlugInFilterCallbacks() {
  return {AbortTest,  Progress,   HostExtension, DisplayPixels,
          InputData,  OutputData, MaskData,      WriteOutput};
}
