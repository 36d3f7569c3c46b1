#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "io/metafile/metafile_output.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "render/dev/dev_calls.h"
#include "render/rp_calls.h"
#include "render/targets/gdi_target_data.h"

namespace {

int EmfRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
  auto* state = reinterpret_cast<MetafileImportState*>(data);
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  const uint32_t size = MfU32(bytes + 4);
  state->running += size;
  state->result = EmfPlayRecord(bytes, size, &state->emf);
  if (state->result == 2) state->noMemory = 1;
  if (state->total == 0) return 1;
  return MetafileReportProgress(state) ? 1 : 0;
}

// The marking test: the description's first characters name this application.
bool IsMarked(HENHMETAFILE metafile) {
  ENHMETAHEADER header;
  if (GetEnhMetaFileHeader(metafile, 100, &header) < 100 || header.nDescription == 0) return false;
  char text[10] = {};
  const UINT got = GetEnhMetaFileDescriptionA(metafile, 10, text);
  if (got == 0 || got == GDI_ERROR) return false;
  text[got < 10 ? got : 9] = 0;
  return std::strcmp(text, METAFILE_MARKING_NAME) == 0;
}

// A chain of the GDI target on the context, its units device pixels with y up.
struct DcChain {
  DevRecord* device;
  GdiTargetData data;
  COutputDevice* chain;
};

bool OpenChain(HDC dc, DcChain* c) {
  *c = {};
  c->device = DevAttachDC(dc);
  if (c->device == nullptr) return false;
  DevSaveDC(c->device);
  DevSetMapMode(c->device, MM_ANISOTROPIC);
  DevSetWindowOrg(c->device, 0, 0, nullptr);
  DevSetWindowExt(c->device, 1, -1, nullptr);
  DevSetViewportOrg(c->device, 0, 0, nullptr);
  DevSetViewportExt(c->device, 1, 1, nullptr);
  c->data.device = c->device;
  c->data.flatness = 1;
  c->data.fillRule = 1;
  c->chain = RpCreate(1, &c->data);
  return c->chain != nullptr;
}

void CloseChain(DcChain* c) {
  if (c->chain != nullptr) RpDestroy(c->chain);
  if (c->device != nullptr) {
    DevRestoreDC(c->device, -1);
    DevDetachDC(c->device);
  }
}

// The context's viewport, in device pixels, as a destination in the chain's units.
RectL ViewportDestination(HDC dc) {
  POINT origin = {0, 0};
  SIZE extent = {0, 0};
  GetViewportOrgEx(dc, &origin);
  GetViewportExtEx(dc, &extent);
  return {origin.x, -origin.y, origin.x + extent.cx, -(origin.y + extent.cy)};
}

BOOL PlayWindows(HDC dc, const BYTE* bytes, UINT size, const RECT*) {
  const RectL destination = ViewportDestination(dc);
  const HMETAFILE metafile = SetMetaFileBitsEx(size, bytes);
  DcChain c;
  const bool open = metafile != 0 && OpenChain(dc, &c);
  int32_t result = METAFILE_STOPPED;
  if (open) {
    MetafileImportState state = {};
    state.chain = c.chain;
    state.targetType = 1;
    result = MetafilePlayWmf(&state, metafile, &destination, 0);
  }
  if (metafile != 0) CloseChain(&c);
  DeleteMetaFile(metafile);
  return result == METAFILE_DONE;
}

BOOL PlayEnhanced(HDC dc, const BYTE* bytes, UINT size, const RECT* rect) {
  if (rect == nullptr) return FALSE;
  const RectL destination = {rect->left, -rect->top, rect->right, -rect->bottom};
  const HENHMETAFILE metafile = SetEnhMetaFileBits(size, bytes);
  DcChain c;
  const bool open = metafile != 0 && OpenChain(dc, &c);
  int32_t result = METAFILE_STOPPED;
  if (open) {
    MetafileImportState state = {};
    state.chain = c.chain;
    state.targetType = 1;
    result = MetafilePlayEmf(&state, metafile, &destination, 0);
  }
  if (metafile != 0) CloseChain(&c);
  DeleteEnhMetaFile(metafile);
  return result == METAFILE_DONE;
}

}  // namespace

int32_t MetafilePlayEmf(MetafileImportState* state, HENHMETAFILE metafile,
                        const RectL* destination, int32_t keepAspect) {
  ENHMETAHEADER header;
  if (GetEnhMetaFileHeader(metafile, 100, &header) < 88) return METAFILE_UNREADABLE;
  state->total = header.nBytes;
  state->running = 0;
  state->enhanced = 1;
  MfOutput output;
  MetafileOutputTable(state, &output);
  if (!EmfPlayInit(&state->emf, destination, keepAspect, &output)) return METAFILE_STOPPED;
  state->emf.dc.marked = IsMarked(metafile);
  const BOOL ran = EnumEnhMetaFile(0, metafile, EmfRecord, state, nullptr);
  EmfPlayFinish(&state->emf, ran);
  return ran && !state->noMemory ? METAFILE_DONE : METAFILE_STOPPED;
}

void MetafileInstallPlayers() { MetaFileSetPlayers(PlayWindows, PlayEnhanced); }

int32_t WmfPlayToDevice(DevRecord* device, const char* path, HMETAFILE metafile,
                        const POINT corners[2]) {
  if (device == nullptr || corners == nullptr) return 0;
  if (path != nullptr) {
    METAHEADER header;
    int32_t result;
    metafile = MetafileLoadWmf(path, &header, &result);
    if (metafile == 0) return 0;
  }
  POINT at[2] = {corners[0], corners[1]};
  DevLPtoDP(device, at, at, 2);
  DevSaveDC(device);
  DevSetViewportOrg(device, at[0].x, at[0].y, nullptr);
  DevSetViewportExt(device, at[1].x - at[0].x, at[1].y - at[0].y, nullptr);
  MetafileInstallPlayers();
  const BOOL played = PlayMetaFile(device->dc, metafile);
  DeleteMetaFile(metafile);
  DevRestoreDC(device, -1);
  return played;
}

int32_t EmfPlayToDevice(DevRecord* device, const char* path, HENHMETAFILE metafile,
                        const RECT* rect) {
  if (path != nullptr) metafile = GetEnhMetaFileA(path);
  if (device == nullptr || rect == nullptr || metafile == 0) {
    DeleteEnhMetaFile(metafile);
    return 0;
  }
  const RECT onto = {std::min(rect->left, rect->right) / 100, std::min(rect->top, rect->bottom) / 100,
                     std::max(rect->left, rect->right) / 100, std::max(rect->top, rect->bottom) / 100};
  MetafileInstallPlayers();
  const BOOL played = PlayEnhMetaFile(device->dc, metafile, &onto);
  DeleteEnhMetaFile(metafile);
  return played;
}

int32_t WmfToEmfFile(HMETAFILE metafile, const char* path) {
  const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
  if (size == 0) return 0;
  auto* bits = static_cast<BYTE*>(std::calloc(size, 1));
  if (bits == nullptr) return 0;
  int32_t written = 0;
  if (GetMetaFileBitsEx(metafile, size, bits) == size) {
    const HENHMETAFILE enhanced = SetWinMetaFileBits(size, bits, 0, nullptr);
    const HENHMETAFILE copy = enhanced != 0 ? CopyEnhMetaFileA(enhanced, path) : 0;
    written = copy != 0;
    DeleteEnhMetaFile(copy);
    DeleteEnhMetaFile(enhanced);
  }
  std::free(bits);
  return written;
}

int32_t EmfToWmfFile(HDC reference, HENHMETAFILE metafile, const char* path) {
  const UINT size = GetWinMetaFileBits(metafile, 0, nullptr, MM_TEXT, reference);
  if (size == 0) return 0;
  auto* bits = static_cast<BYTE*>(std::calloc(size, 1));
  if (bits == nullptr) return 0;
  int32_t written = 0;
  if (GetWinMetaFileBits(metafile, size, bits, MM_TEXT, reference) == size) {
    const HMETAFILE windows = SetMetaFileBitsEx(size, bits);
    const HMETAFILE copy = windows != 0 ? CopyMetaFileA(windows, path) : 0;
    written = copy != 0;
    DeleteMetaFile(copy);
    DeleteMetaFile(windows);
  }
  std::free(bits);
  return written;
}

int DevPolygonsNoPenNoBrush(DevRecord* device, const POINT* points, int pointCount,
                            const INT* counts, int polygons) {
  if (device == nullptr || points == nullptr || polygons < 1) return 0;
  const HGDIOBJ pen = SelectObject(device->dc, GetStockObject(NULL_PEN));
  const HGDIOBJ brush = SelectObject(device->dc, GetStockObject(NULL_BRUSH));
  const int drawn = polygons == 1 ? DevPolygon(device, points, pointCount)
                                  : DevPolyPolygon(device, points, counts, polygons);
  SelectObject(device->dc, pen);
  SelectObject(device->dc, brush);
  return drawn;
}
