/*
 * Builds a print job from the input, runs the PostScript writers on it and returns what they sent
 * to the printer; a separate scan judges that text. Input bytes are taken in a fixed order and
 * read as 0 once they run out, so an input of any length makes a full job. The output arrives
 * through a printer escape hook that is installed for the run, put back on both ways out, and
 * collects into one global string, so two runs must not overlap.
 */
#include "fuzz/print/ps_writers_input.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "color/color_rec.h"
#include "geometry/geo_types.h"
#include "geometry/matrix.h"
#include "foundation/memory/mem_block.h"
#include "platform/base/bytes.h"
#include "platform/gdi/escape.h"
#include "platform/kernel/memory.h"
#include "print/postscript/ps_fill.h"
#include "print/postscript/ps_image.h"
#include "print/postscript/ps_job.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_path.h"
#include "print/postscript/ps_state.h"
#include "print/print_job.h"
#include "raster/image.h"
#include "render/fill_desc.h"
#include "render/image_ref.h"
#include "render/style_rec.h"

namespace {

constexpr HDC kDc = 5;
std::string g_out;

// The data starts behind a two-byte length word, so the buffer must hold inBytes + 2 bytes: for 5,
// in[2] to in[6] are kept. Returning the count reports success; another device or escape code gets
// 0 and leaves no trace.
int Capture(HDC dc, int code, int inBytes, LPCSTR in, LPVOID) {
  if (dc != kDc || code != PASSTHROUGH) return 0;
  g_out.append(in + 2, size_t(inBytes));
  return inBytes;
}

struct Bytes {
  const uint8_t* data;
  size_t size, at = 0;
  // The first byte taken ends up highest: 01 02 gives 258 for n = 2, and a lone 01 at the end of
  // the input gives 256. Four bytes are the most the result can hold.
  uint32_t Take(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | (at < size ? data[at++] : 0);
    return v;
  }
};

}  // namespace

// Walks the text once, keeping whether it is in a string, in a comment or at the start of a line.
// Only a % at the start of a line opens a comment, and parentheses in one are ignored. "(a\)b)"
// passes, because the escaped parenthesis is skipped and the last one closes the string; "(a(b))"
// fails at its second opening one. A string still open at the end fails too.
bool PsStreamWellFormed(const std::string& text) {
  bool inString = false, comment = false, lineStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    // ASCII85 image data may hold any of its characters; it runs to its end mark.
    if (!inString && !(comment || (lineStart && text[i] == '%')) &&
        text.compare(i, 3, "Ia\n") == 0) {
      const size_t end = text.find("~>", i);
      if (end == std::string::npos) return false;
      // This is the index of the '>'; the loop's own step then moves past it.
      i = end + 1;
      continue;
    }
    const char c = text[i];
    if (c == '\r') return false;
    if (inString) {
      // Skips the escaped character, so that \) does not close the string and \( is not taken for
      // a bare one.
      if (c == '\\') ++i;
      else if (c == '(') return false;  // every parenthesis inside a string is escaped
      else if (c == ')') inString = false;
      else if (c == '\n') return false;
      continue;
    }
    if (lineStart && c == '%') comment = true;
    // The cast keeps bytes from 128 up from counting as negative where char is signed; they are
    // allowed. A tab is refused like other control characters.
    if (comment && c != '\n' && static_cast<unsigned char>(c) < 32) return false;
    if (c == '\n') comment = false;
    if (!comment && c == '(') inString = true;
    lineStart = c == '\n';
  }
  return !inString;
}

std::string PsWritersStream(const uint8_t* data, size_t size) {
  const GdiEscapeProc old = GdiSetPrinterEscape(Capture);
  Bytes in{data, size};
  PrintJob* job = PrnJobCreate();
  if (!job || !PrnOutputStateCreate(job)) {
    PrnJobFree(job);
    GdiSetPrinterEscape(old);
    return "";
  }
  PrnSetOutputMode(job, PRN_MODE_PASS_THROUGH);
  job->printerDevice = kDc;
  g_out.clear();
  // The input's own mode bits are masked out first, or they would mix with the pass-through mode
  // put in their place.
  job->outputFlags = (in.Take(4) & ~OUT_MODE_MASK) | (uint32_t(PRN_MODE_PASS_THROUGH) << OUT_MODE_SHIFT);
  job->markFlags = in.Take(4) & ~0x3F80u;  // no marks procedure set: no prolog files here
  job->colorFlags = in.Take(4) & ~((1u << 21) | (1u << 22) | (1u << 23));
  // The remainder is 0 to 19980, so the limit runs from 20 to 20000.
  job->psPathLimit = 20 + int32_t(in.Take(2) % 19981);  // the limits a job can be given
  job->screenAngle = int32_t(in.Take(4));
  job->copies = int32_t(in.Take(2));
  for (size_t i = 0; i < sizeof job->title - 1; ++i) job->title[i] = char(in.Take(1));
  job->outputState->procDepth = int32_t(in.Take(1) % 3);

  // A path of up to 300 nodes.
  const int count = int(in.Take(2) % 300);
  GeoPoint points[300];
  uint8_t types[300];
  for (int i = 0; i < count; ++i) {
    // Three bytes less 0x800000 give coordinates from -8388608 to 8388607.
    points[i] = GeoPoint{int32_t(in.Take(3)) - 0x800000, int32_t(in.Take(3)) - 0x800000};
    types[i] = uint8_t(in.Take(1));
  }
  if (count) types[0] &= 0x3F;  // a path starts with a move
  FillDesc fill{};
  fill.kind = uint16_t(in.Take(1) % 12);
  // The count can exceed the array by up to 9, which tests how the writers treat it; the loop
  // below fills only the stops that exist.
  const int stops = int(in.Take(1) % (FOUNTAIN_MAX_STOPS + 10));
  fill.fountain.stopCount = int16_t(stops);
  fill.fountain.blend = int16_t(in.Take(1) % 4);
  fill.fountain.type = uint16_t(in.Take(1) % 5);
  fill.fountain.steps = int16_t(in.Take(2));
  for (int i = 0; i < stops && i < FOUNTAIN_MAX_STOPS; ++i) {
    fill.fountain.stops[i].color = ClrPlain(int(in.Take(1) % 22), int(in.Take(1)), int(in.Take(1)),
                                            int(in.Take(1)), int(in.Take(1)));
    fill.fountain.stops[i].position = int16_t(in.Take(1));
  }
  if (fill.kind == FILL_DESC_UNIFORM)
    fill.uniform.color = ClrPlain(int(in.Take(1) % 22), int(in.Take(1)), 0, 0, 0);
  // A pattern block of any bytes; its colours and screen are set anew (they share the fountain's
  // bytes).
  MemBlock* patternBits = nullptr;
  if (fill.kind == FILL_DESC_PATTERN || fill.kind == FILL_DESC_PATTERN_FIXED) {
    const size_t n = in.Take(1) % 80;
    patternBits = MemBlockAlloc(n);
    auto* bits = static_cast<uint8_t*>(MemBlockLock(patternBits));
    for (size_t i = 0; bits && i < n; ++i) bits[i] = uint8_t(in.Take(1));
    // A remainder of 0 gives a pattern fill without a pattern. The block is still freed, through
    // patternBits.
    fill.pattern.pattern = in.Take(1) % 8 ? patternBits : nullptr;
    fill.pattern.color0 = ClrPlain(int(in.Take(1) % 22), int(in.Take(1)), 0, 0, int(in.Take(1)));
    fill.pattern.color1 = ClrPlain(int(in.Take(1) % 22), 0, int(in.Take(1)), 0, int(in.Take(1)));
    std::memset(fill.pattern.tail, 0, sizeof fill.pattern.tail);
  }
  PenDesc pen{};
  pen.flags = uint16_t(in.Take(2));
  pen.width = int32_t(in.Take(4));
  pen.stretch = uint16_t(in.Take(2));
  pen.dashCount = uint16_t(in.Take(1));
  for (int i = 0; i < PEN_MAX_DASHES; ++i) pen.dashes[i] = uint16_t(in.Take(2));
  pen.angle = int32_t(in.Take(4));
  // An arrowhead block of any bytes, at the start, the end or both.
  const uint32_t arrowUse = in.Take(1) % 4;
  const SIZE_T arrowSize = in.Take(1) % 96;
  // With no use or a size of 0 there is no block, and the pen's arrow handles stay null.
  const HGLOBAL arrow = arrowUse && arrowSize ? GlobalAlloc(GHND, arrowSize) : 0;
  if (auto* bytes = arrow ? static_cast<uint8_t*>(GlobalLock(arrow)) : nullptr) {
    for (SIZE_T i = 0; i < arrowSize; ++i) bytes[i] = uint8_t(in.Take(1));
    GlobalUnlock(arrow);
  }
  void* const arrowHandle = reinterpret_cast<void*>(uintptr_t(arrow));
  // Bit 0 asks for the start and bit 1 for the end; with 3 both ends share one block, which is
  // freed once.
  if (arrowUse & 1) pen.startArrow = arrowHandle;
  if (arrowUse & 2) pen.endArrow = arrowHandle;
  const RectL bounds{0, 1000, 1000, 0};

  PsBeginPage(job);
  if (count > 0)
    PsWriteShape(job, count, points, types, fill.kind ? &fill : nullptr, &pen, &bounds, 0);
  const int w = int(in.Take(1) % 20), h = int(in.Take(1) % 20);
  if (w > 0 && h > 0) {
    ImageHeader* pixels = ImgCreate(in.Take(1) % 2 ? IMG_RGB24 : IMG_GRAY8, w, h, 72, 72,
                                    IMG_STORE_STRIP, nullptr, nullptr);
    for (int y = 0; pixels && y < h; ++y)
      for (int x = 0; x < w; ++x) ImgPixelAddress(pixels, x, y)[0] = uint8_t(in.Take(1));
    ImageRef* image = pixels ? ImageRefFromImage(pixels) : nullptr;
    // The pixels are freed before the image is written, so the reference must not depend on this
    // pointer.
    ImgFree(pixels);
    const Matrix2D identity{1, 0, 0, 0, 1, 0};
    if (image) PsWriteImage(job, image, w, -h, &bounds, &identity, nullptr, nullptr);
    ImageRefRelease(image);
  }
  PsEndPage(job);
  // Freed only now, because the pen and fill handed to the writers point to these blocks.
  if (arrow) GlobalFree(arrow);
  MemBlockFree(patternBits);
  // Must come before the device is cleared below, since Capture drops anything not sent to kDc.
  PsWriteCommentLine(job, "%%Title:", job->title);
  job->outputState->procDepth = 0;
  job->printerDevice = 0;
  PrnJobFree(job);
  GdiSetPrinterEscape(old);
  // The moved-from string may hold anything, which is why each run clears it before writing.
  return std::move(g_out);
}
