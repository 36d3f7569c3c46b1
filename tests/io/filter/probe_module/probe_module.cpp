// A format module for the filter layer's tests. Every entry (indices 0 to 99) logs its calls
// and answers by the bits of the request's option word (probe_abi.h): its begin gives a 3 x 2
// image of 24 bits and two pages, its read an 8-bit grey image of that size whose every pixel
// is the page number (or, for a script file, the pages the script describes), its write puts
// "page N;" through the output and its write end "end". A read with a drawing target paints the
// target in PROBE_DRAWING_GREY instead of making an image, or for a drawing file draws it.
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "io/filter/filter_request.h"
#include "io/filter/host_slots.h"
#include "raster/image_rec.h"
#include "render/output_device.h"
#include "tests/io/filter/probe_module/probe_abi.h"
#include "tests/io/filter/probe_module/probe_drawing.h"

// C linkage keeps the names unmangled and default visibility exports them, so that they can be
// found by name at run time.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Starts zeroed and is only appended to here, so a test can look for its latest calls from the
// end.
ProbeLog g_log;

void Log(int index, int32_t selector, FilterRequest* r, int32_t nested) {
  // A full log drops further calls rather than write past the array.
  if (g_log.count >= PROBE_MAX_CALLS) return;
  g_log.calls[g_log.count++] = {index, selector, r->page, r->formatId, r->view, r->fileHandle,
                                r->fileSize, r->hostServices, r->moduleText, nested};
}

// The copy comes from the host's allocator because it stays in the request after the call returns.
// Null when the slot is empty or the allocation fails.
char* HostText(FilterRequest* r, const char* text) {
  auto alloc = HostService<HostMemAllocProc>(r->hostServices, HOST_MEM_ALLOC);
  char* copy = alloc ? static_cast<char*>(alloc(std::strlen(text) + 1)) : nullptr;
  if (copy) std::strcpy(copy, text);
  return copy;
}

// Gives the 0 that callers return directly. A null text leaves errorText as it was, which the
// cancel option uses.
int Fail(FilterRequest* r, uint32_t code, const char* text) {
  r->errorCode = code;
  if (text) r->errorText = HostText(r, text);
  return 0;
}

void* HostBlock(FilterRequest* r, const uint8_t* bytes, uint32_t count) {
  auto alloc = HostService<HostMemAllocProc>(r->hostServices, HOST_MEM_ALLOC);
  void* copy = alloc ? alloc(count) : nullptr;
  if (copy) std::memcpy(copy, bytes, count);
  return copy;
}

// Low byte first: 08 01 00 00 is 264. The top byte is widened before the shift, since 0x80 or more
// would not fit a signed int.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// One page of a script file, found within the file's bytes.
struct ScriptPage {
  // The count belongs to the whole file, the rest to one page. The two pointers lead into the
  // request's view and last only as long as it does.
  uint32_t count, kind, width, height, value, blockBytes, subCount;
  const uint8_t* block;
  const uint8_t* subs;
};

// Pages vary in length, so the walk starts at the first and passes over each until the wanted one.
// The bytes left are checked before each read, which keeps the position from passing the size and
// the subtraction from wrapping.
bool FindScriptPage(const FilterRequest* r, ScriptPage* out) {
  const auto* bytes = static_cast<const uint8_t*>(r->view);
  const uint64_t size = r->view ? r->fileSize : 0;
  if (size < PROBE_SCRIPT_BYTES + 4 || std::memcmp(bytes, PROBE_SCRIPT, PROBE_SCRIPT_BYTES) != 0)
    return false;
  uint64_t at = PROBE_SCRIPT_BYTES;
  out->count = U32(bytes + at);
  at += 4;
  const uint32_t wanted = r->page > 0 ? uint32_t(r->page) : 1;
  for (uint32_t p = 1; p <= out->count; ++p) {
    if (size - at < 20) return false;
    ScriptPage& s = *out;
    s.kind = U32(bytes + at);
    s.width = U32(bytes + at + 4);
    s.height = U32(bytes + at + 8);
    s.value = U32(bytes + at + 12);
    s.blockBytes = U32(bytes + at + 16);
    at += 20;
    // Added in 64 bits: a block length of 0xFFFFFFFF plus 4 would wrap to 3 in 32 bits and pass.
    if (size - at < uint64_t(s.blockBytes) + 4) return false;
    s.block = bytes + at;
    at += s.blockBytes;
    s.subCount = U32(bytes + at);
    at += 4;
    if ((size - at) / 8 < s.subCount) return false;
    s.subs = bytes + at;
    at += uint64_t(s.subCount) * 8;
    // ReadScript relies on the width limit for its row buffer of 4096 bytes.
    if (p == wanted) return s.width > 0 && s.width <= 4096 && s.height > 0 && s.height <= 4096;
  }
  return false;
}

// Only the marker is checked, with its closing zero as the twelfth byte. A script damaged further
// on therefore fails in BeginScript instead of getting the fixed pages.
bool IsScript(const FilterRequest* r) {
  return r->view && r->fileSize >= PROBE_SCRIPT_BYTES &&
         std::memcmp(r->view, PROBE_SCRIPT, PROBE_SCRIPT_BYTES) == 0;
}

int BeginScript(FilterRequest* r) {
  ScriptPage s;
  if (!FindScriptPage(r, &s)) return Fail(r, PROBE_CODE, "bad script");
  r->width = int32_t(s.width);
  r->height = int32_t(s.height);
  r->bitsPerPixel = 8;
  r->outBitsPerPixel = 8;
  r->pageCount = int32_t(s.count);
  r->pageKind = s.kind;
  r->subItemCount = 0;
  r->subItems = nullptr;
  if (s.subCount) {
    r->subItems = static_cast<FilterSubItem*>(HostBlock(r, s.subs, s.subCount * 8));
    r->subItemCount = int32_t(s.subCount);
  }
  return 1;
}

int ReadScript(FilterRequest* r) {
  ScriptPage s;
  if (!FindScriptPage(r, &s)) return Fail(r, PROBE_CODE, "bad script");
  auto create = HostService<HostImgCreateProc>(r->hostServices, HOST_IMG_CREATE);
  auto write = HostService<HostImgWriteRectProc>(r->hostServices, HOST_IMG_WRITE_RECT);
  if (!create || !write) return Fail(r, PROBE_CODE, "no host");
  ImageHeader* image = create(IMG_GRAY8, int32_t(s.width), int32_t(s.height), 0, 0, 2, nullptr, nullptr);
  if (!image) return Fail(r, PROBE_CODE, "no image");
  // Rounds up to a multiple of 4, so width 5 gives 8; the largest width, 4096, still fits the row.
  const int32_t stride = int32_t((s.width + 3) & ~3u);
  for (uint32_t y = 0; y < s.height; ++y) {
    uint8_t row[4096];
    std::memset(row, int(s.value), sizeof row);
    write(image, 0, int32_t(y), int32_t(s.width), 1, stride, row, 0);
  }
  r->resultImage = image;
  r->pageKind = s.kind;
  r->extraBlock = s.blockBytes ? HostBlock(r, s.block, s.blockBytes) : nullptr;
  return 1;
}

// The drawing slots of the layer's table are not filled yet: the probe paints through the
// target chain's own operation (a call through its table, which needs no type information of
// the program's).
__attribute__((no_sanitize("vptr"))) int PaintDrawing(FilterRequest* r) {
  ColorRec grey = {};
  grey.model = CLR_RGB;
  grey.comp[0] = grey.comp[1] = grey.comp[2] = PROBE_DRAWING_GREY;
  return static_cast<COutputDevice*>(r->drawing)->FillTargetColor(0, &grey) == RP_OK;
}

// Both markers are twelve bytes with their closing zero, so one constant serves. The four bytes
// more hold the font id, which DrawThroughSlots reads without a further check.
bool IsDrawScript(const FilterRequest* r) {
  return r->view && r->fileSize >= PROBE_SCRIPT_BYTES + 4 &&
         std::memcmp(r->view, PROBE_DRAW_SCRIPT, PROBE_SCRIPT_BYTES) == 0;
}

int DrawThroughSlots(FilterRequest* r) {
  const HostServiceTable* host = r->hostServices;
  const ProbeDrawCalls calls = {HostService<HostRpIsVisibleProc>(host, HOST_RP_IS_VISIBLE),
                                HostService<HostRpDrawPathProc>(host, HOST_RP_DRAW_PATH),
                                HostService<HostRpPushClipProc>(host, HOST_RP_PUSH_CLIP),
                                HostService<HostRpPopClipProc>(host, HOST_RP_POP_CLIP),
                                HostService<HostRpDrawRasterProc>(host, HOST_RP_DRAW_RASTER),
                                HostService<HostRpDrawTextProc>(host, HOST_RP_DRAW_TEXT),
                                HostService<HostImgCreateProc>(host, HOST_IMG_CREATE),
                                HostService<HostImgFreeProc>(host, HOST_IMG_FREE)};
  // All slots are checked before the first call, so a missing one leaves the target untouched.
  if (!calls.isVisible || !calls.drawPath || !calls.pushClip || !calls.popClip || !calls.drawRaster ||
      !calls.drawText || !calls.imgCreate || !calls.imgFree)
    return Fail(r, PROBE_CODE, "no host");
  const int32_t font = int32_t(U32(static_cast<const uint8_t*>(r->view) + PROBE_SCRIPT_BYTES));
  if (ProbeDraw(calls, static_cast<COutputDevice*>(r->drawing), font) != RP_OK)
    return Fail(r, PROBE_CODE, "drawing failed");
  return 1;
}

int ReadPage(FilterRequest* r) {
  auto create = HostService<HostImgCreateProc>(r->hostServices, HOST_IMG_CREATE);
  auto write = HostService<HostImgWriteRectProc>(r->hostServices, HOST_IMG_WRITE_RECT);
  if (!create || !write) return Fail(r, PROBE_CODE, "no host");
  ImageHeader* image = create(IMG_GRAY8, 3, 2, 0, 0, 2, nullptr, nullptr);
  if (!image) return Fail(r, PROBE_CODE, "no image");
  const int page = r->page > 0 ? r->page : 1;
  uint8_t rows[8];
  std::memset(rows, page, sizeof rows);
  write(image, 0, 0, 3, 2, 4, rows, 0);
  r->resultImage = image;
  r->pageKind = FPK_IMAGE;
  return 1;
}

int Answer(int index, int32_t selector, FilterRequest* r) {
  const int32_t option = r->formatOption;
  // With 3 in bits 16 to 23, option 0x30001 throws on selector 3 alone; with 0 there, option 1
  // throws on every selector.
  const int only = (option >> PROBE_SELECTOR_SHIFT) & 0xFF;
  const bool applies = only == 0 || only == selector;
  // Stays -1 when no nested begin ran; -2 means the host had no begin slot.
  int32_t nested = -1;
  if (applies && (option & PROBE_NESTED) && selector == FLT_SEL_BEGIN && r->document) {
    auto* inner = static_cast<FilterRequest*>(r->document);
    auto begin = HostService<HostFltCallProc>(r->hostServices, HOST_FLT_BEGIN_WITH_FORMAT);
    auto end = HostService<HostFltCallProc>(r->hostServices, HOST_FLT_END);
    nested = begin ? begin(inner) : -2;
    // The end runs whatever the begin gave, also after a failure.
    if (end) end(inner);
  }
  // Logged after the nested request, whose own calls therefore come first in the log, and before
  // the options act, so a call that throws or fails is recorded too.
  Log(index, selector, r, nested);
  if (applies) {
    if (option & PROBE_THROW) throw std::runtime_error("probe");
    if (option & PROBE_THROW_MEMORY) throw std::bad_alloc();
    if (option & PROBE_MODULE_CODE) return Fail(r, PROBE_CODE, PROBE_TEXT);
    if (option & PROBE_LAYER_CODE) return Fail(r, 0x6114, PROBE_TEXT);
    if (option & PROBE_CANCEL) return Fail(r, 0x611e, nullptr);
    if ((option & PROBE_FAIL_WRITE_END) && selector == FLT_SEL_WRITE_END) return 0;
  }
  char text[32];
  switch (selector) {
    case FLT_SEL_BEGIN:
      if (IsScript(r)) return BeginScript(r);
      r->width = 3;
      r->height = 2;
      r->bitsPerPixel = 24;
      r->outBitsPerPixel = 24;
      r->pageCount = 2;
      r->pageKind = FPK_IMAGE;
      return 1;
    case FLT_SEL_READ:
      // A drawing target is looked at first, so a page script read with one is painted grey and no
      // image is made.
      if (r->drawing) return IsDrawScript(r) ? DrawThroughSlots(r) : PaintDrawing(r);
      return IsScript(r) ? ReadScript(r) : ReadPage(r);
    case FLT_SEL_WRITE_BEGIN:
      r->flags2 = FWC_RGB | FWC_GREY;
      return 1;
    case FLT_SEL_WRITE:
      std::snprintf(text, sizeof text, "page %d;", r->page);
      // The output's answer becomes the probe's own, so a refused write fails the call.
      return r->output.write(text, r, uint32_t(std::strlen(text)), 50, r->state);
    case FLT_SEL_WRITE_END:
      return r->output.write ? r->output.write("end", r, 3, 100, r->state) : 1;
    default:
      return 1;
  }
}

}  // namespace

PROBE_EXPORT ProbeLog* ProbeGetLog() { return &g_log; }

// Each entry passes its own index, by which the log tells apart calls to one module.
#define PROBE_ENTRY(name, index) \
  PROBE_EXPORT int32_t name(int32_t selector, FilterRequest* r) { return Answer(index, selector, r); }
// Index 0 has the bare name, 1 to 9 follow an underscore and 10 to 99 do not, as in FltModEntry_7
// and FltModEntry12. The tens begin at 1, so no pasted number has a leading zero, which would make
// it octal.
PROBE_ENTRY(FltModEntry, 0)
#define PROBE_ONE(d) PROBE_ENTRY(FltModEntry_##d, d)
PROBE_ONE(1) PROBE_ONE(2) PROBE_ONE(3) PROBE_ONE(4) PROBE_ONE(5) PROBE_ONE(6) PROBE_ONE(7)
PROBE_ONE(8) PROBE_ONE(9)
#define PROBE_TWO(t, d) PROBE_ENTRY(FltModEntry##t##d, t##d)
#define PROBE_TENS(t)                                                                      \
  PROBE_TWO(t, 0) PROBE_TWO(t, 1) PROBE_TWO(t, 2) PROBE_TWO(t, 3) PROBE_TWO(t, 4)           \
  PROBE_TWO(t, 5) PROBE_TWO(t, 6) PROBE_TWO(t, 7) PROBE_TWO(t, 8) PROBE_TWO(t, 9)
PROBE_TENS(1) PROBE_TENS(2) PROBE_TENS(3) PROBE_TENS(4) PROBE_TENS(5) PROBE_TENS(6)
PROBE_TENS(7) PROBE_TENS(8) PROBE_TENS(9)
