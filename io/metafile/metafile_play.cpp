/*
 * Walks enhanced metafiles and plays both kinds onto GDI devices, with file conversions and a bare
 * polygon call beside that. The platform's players and the pipeline's device entries all end in
 * PlayOnDevice, which opens a temporary chain on the device, runs the walk for the kind and closes
 * the chain again. Callers convert their corners to device pixels beforehand, because the chain
 * replaces the device's mapping while it lives. MetafileInstallPlayers registers the players with
 * the platform and the pipeline.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "io/metafile/metafile_output.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "render/dev/dev_calls.h"
#include "render/metafile_players.h"
#include "render/rp_calls.h"
#include "render/targets/gdi_target_data.h"

namespace {

// The record's size in bytes is its second 32-bit field. Unlike WmfRecord, a failing record does
// not end this walk; only a cancelled progress report does.
int EmfRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
  auto* state = reinterpret_cast<MetafileImportState*>(data);
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  const uint32_t size = MfU32(bytes + 4);
  state->running += size;
  state->result = EmfPlayRecord(bytes, size, &state->emf);
  // Kept apart because the next record overwrites result; MetafilePlayEmf looks at it after the
  // walk.
  if (state->result == 2) state->noMemory = 1;
  if (state->total == 0) return 1;
  return MetafileReportProgress(state) ? 1 : 0;
}

// The marking test: the description's first characters name this application.
bool IsMarked(HENHMETAFILE metafile) {
  ENHMETAHEADER header;
  // An nDescription of 0 means the metafile carries no description at all.
  if (GetEnhMetaFileHeader(metafile, 100, &header) < 100 || header.nDescription == 0) return false;
  char text[10] = {};
  const UINT got = GetEnhMetaFileDescriptionA(metafile, 10, text);
  if (got == 0 || got == GDI_ERROR) return false;
  // Ends the text at the characters received, or at index 9 when the buffer is full. A description
  // holds the application name, a null and then the title, so the comparison sees the name alone.
  text[got < 10 ? got : 9] = 0;
  return std::strcmp(text, METAFILE_MARKING_NAME) == 0;
}

// A chain of the GDI target on a device, its units device pixels with y up while it lives.
struct DcChain {
  DevRecord* device;
  GdiTargetData data;
  COutputDevice* chain;
};

// The context is saved first, so that CloseChain can bring back the caller's mapping whatever is
// set here.
bool OpenChain(DevRecord* device, DcChain* c) {
  *c = {};
  c->device = device;
  DevSaveDC(device);
  // GDI ignores extent changes in the fixed mapping modes, so the mode has to come before the
  // extents.
  DevSetMapMode(device, MM_ANISOTROPIC);
  DevSetWindowOrg(device, 0, 0, nullptr);
  // A window extent of 1 by -1 on a viewport of 1 by 1 keeps one unit per pixel and turns y
  // around: logical y -20 lands on pixel row 20.
  DevSetWindowExt(device, 1, -1, nullptr);
  DevSetViewportOrg(device, 0, 0, nullptr);
  DevSetViewportExt(device, 1, 1, nullptr);
  c->data.device = device;
  c->data.flatness = 1;
  c->data.fillRule = 1;
  // The chain is given the address of c->data, so the DcChain must stay in place until CloseChain.
  c->chain = RpCreate(1, &c->data);
  return c->chain != nullptr;
}

void CloseChain(DcChain* c) {
  // The chain goes first, while the mapping it was opened with is still in force; -1 then restores
  // the most recently saved state.
  RpDestroy(c->chain);
  DevRestoreDC(c->device, -1);
}

// The metafile played onto the device between two corners in device pixels.
BOOL PlayOnDevice(DevRecord* device, HANDLE metafile, bool enhanced, POINT from, POINT to) {
  // The y values are negated to match the chain's upward axis: pixel corner (10, 20) becomes (10,
  // -20), which the mapping takes back to row 20.
  const RectL destination = {from.x, -from.y, to.x, -to.y};
  DcChain c;
  int32_t result = METAFILE_STOPPED;
  if (OpenChain(device, &c)) {
    MetafileImportState state = {};
    state.chain = c.chain;
    state.targetType = 1;
    result = enhanced ? MetafilePlayEmf(&state, metafile, &destination, 0)
                      : MetafilePlayWmf(&state, metafile, &destination, 0);
  }
  // Also due after a failed open, since the context was saved before the chain was created.
  CloseChain(&c);
  return result == METAFILE_DONE;
}

// The platform's players: a Windows metafile onto the context's viewport, an enhanced one into
// the rectangle (logical units).
BOOL PlayWindows(HDC dc, const BYTE* bytes, UINT size, const RECT*) {
  // The viewport is read before the device is attached and OpenChain sets a mapping of its own.
  // Origin (5, 5) with extent (100, 50) gives the corners (5, 5) and (105, 55).
  POINT origin = {0, 0};
  SIZE extent = {0, 0};
  GetViewportOrgEx(dc, &origin);
  GetViewportExtEx(dc, &extent);
  const HMETAFILE metafile = SetMetaFileBitsEx(size, bytes);
  DevRecord* device = metafile != 0 ? DevAttachDC(dc) : nullptr;
  BOOL played = FALSE;
  if (device != nullptr) {
    played = PlayOnDevice(device, metafile, false, origin, {origin.x + extent.cx, origin.y + extent.cy});
    DevDetachDC(device);
  }
  DeleteMetaFile(metafile);
  return played;
}

BOOL PlayEnhanced(HDC dc, const BYTE* bytes, UINT size, const RECT* rect) {
  if (rect == nullptr) return FALSE;
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  // Converted while the context still has its own mapping; the chain takes only device pixels.
  LPtoDP(dc, corners, 2);
  const HENHMETAFILE metafile = SetEnhMetaFileBits(size, bytes);
  DevRecord* device = metafile != 0 ? DevAttachDC(dc) : nullptr;
  BOOL played = FALSE;
  if (device != nullptr) {
    played = PlayOnDevice(device, metafile, true, corners[0], corners[1]);
    DevDetachDC(device);
  }
  DeleteEnhMetaFile(metafile);
  return played;
}

// Passes the handle on to WmfPlayToDevice, which deletes it.
int32_t PlayWindowsOnDevice(DevRecord* device, const char* path, uint32_t handle, const RectL* rect) {
  const POINT corners[2] = {{rect->x0, rect->top}, {rect->x1, rect->bottom}};
  return WmfPlayToDevice(device, path, handle, corners);
}

int32_t PlayEnhancedOnDevice(DevRecord* device, const char* path, uint32_t handle, const RectL* rect) {
  // The corners go on as they are; EmfPlayToDevice does the division by 100.
  const RECT onto = {rect->x0, rect->top, rect->x1, rect->bottom};
  return EmfPlayToDevice(device, path, handle, &onto);
}

}  // namespace

int32_t MetafilePlayEmf(MetafileImportState* state, HENHMETAFILE metafile,
                        const RectL* destination, int32_t keepAspect) {
  ENHMETAHEADER header;
  // 88 bytes are the shortest form of the enhanced header; a smaller answer, 0 included, means no
  // usable header.
  if (GetEnhMetaFileHeader(metafile, 100, &header) < 88) return METAFILE_UNREADABLE;
  // Total and running both count bytes here, matching the record sizes EmfRecord adds.
  state->total = header.nBytes;
  state->running = 0;
  state->enhanced = 1;
  MfOutput output;
  MetafileOutputTable(state, &output);
  if (!EmfPlayInit(&state->emf, destination, keepAspect, &output)) return METAFILE_STOPPED;
  // Set before the walk, so that the first record already finds it.
  state->emf.dc.marked = IsMarked(metafile);
  const BOOL ran = EnumEnhMetaFile(0, metafile, EmfRecord, state, nullptr);
  EmfPlayFinish(&state->emf, ran);
  // A walk that ran to its end still counts as stopped if a record ran out of memory; other record
  // failures leave it METAFILE_DONE.
  return ran && !state->noMemory ? METAFILE_DONE : METAFILE_STOPPED;
}

void MetafileInstallPlayers() {
  MetaFileSetPlayers(PlayWindows, PlayEnhanced);
  // Static, because its address is handed to the pipeline and must outlast this call.
  static const RpMetafilePlayers players = {MetafileImport, PlayWindowsOnDevice, PlayEnhancedOnDevice};
  RpSetMetafilePlayers(&players);
}

int32_t WmfPlayToDevice(DevRecord* device, const char* path, HMETAFILE metafile,
                        const POINT corners[2]) {
  if (path != nullptr) {
    METAHEADER header;
    int32_t result;
    metafile = MetafileLoadWmf(path, &header, &result);
  }
  if (device == nullptr || corners == nullptr || metafile == 0) {
    DeleteMetaFile(metafile);
    return 0;
  }
  // The device record keeps its own mapping: the corners become device pixels here and the
  // interpreter draws onto them directly.
  POINT at[2] = {corners[0], corners[1]};
  // Works on a copy, as the caller's corners are const.
  DevLPtoDP(device, at, at, 2);
  const BOOL played = PlayOnDevice(device, metafile, false, at[0], at[1]);
  DeleteMetaFile(metafile);
  return played;
}

int32_t EmfPlayToDevice(DevRecord* device, const char* path, HENHMETAFILE metafile,
                        const RECT* rect) {
  if (path != nullptr) metafile = GetEnhMetaFileA(path);
  if (device == nullptr || rect == nullptr || metafile == 0) {
    DeleteEnhMetaFile(metafile);
    return 0;
  }
  // Corners are sorted, then divided with truncation: left 250 and right 50 become 0 and 2. The
  // results are still logical units until the next call.
  POINT at[2] = {{std::min(rect->left, rect->right) / 100, std::min(rect->top, rect->bottom) / 100},
                 {std::max(rect->left, rect->right) / 100, std::max(rect->top, rect->bottom) / 100}};
  DevLPtoDP(device, at, at, 2);
  const BOOL played = PlayOnDevice(device, metafile, true, at[0], at[1]);
  DeleteEnhMetaFile(metafile);
  return played;
}

int32_t WmfToEmfFile(HMETAFILE metafile, const char* path) {
  // The first call only asks for the size; the second must deliver exactly that many bytes or
  // nothing is written.
  const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
  if (size == 0) return 0;
  auto* bits = static_cast<BYTE*>(std::calloc(size, 1));
  if (bits == nullptr) return 0;
  int32_t written = 0;
  if (GetMetaFileBitsEx(metafile, size, bits) == size) {
    const HENHMETAFILE enhanced = SetWinMetaFileBits(size, bits, 0, nullptr);
    const HENHMETAFILE copy = enhanced != 0 ? CopyEnhMetaFileA(enhanced, path) : 0;
    written = copy != 0;
    // Deleting the copy's handle leaves the file on disk, which is the result wanted here.
    DeleteEnhMetaFile(copy);
    DeleteEnhMetaFile(enhanced);
  }
  std::free(bits);
  return written;
}

int32_t EmfToWmfFile(HDC reference, HENHMETAFILE metafile, const char* path) {
  // Both calls need the same mapping mode and reference context, since the converted size depends
  // on them.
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

// A single polygon uses pointCount and ignores counts; two or more use counts and ignore
// pointCount.
int DevPolygonsNoPenNoBrush(DevRecord* device, const POINT* points, int pointCount,
                            const INT* counts, int polygons) {
  if (device == nullptr || points == nullptr || polygons < 1) return 0;
  const HGDIOBJ pen = SelectObject(device->dc, GetStockObject(NULL_PEN));
  const HGDIOBJ brush = SelectObject(device->dc, GetStockObject(NULL_BRUSH));
  const int drawn = polygons == 1 ? DevPolygon(device, points, pointCount)
                                  : DevPolyPolygon(device, points, counts, polygons);
  // The previous objects are selected back after the drawing call, whose result was kept
  // beforehand.
  SelectObject(device->dc, pen);
  SelectObject(device->dc, brush);
  return drawn;
}
