// The host service table and the drawing table that the manager builds at start-up and hands
// to modules in every request, with the drawing table's forwarders to a request's client.
#include <cstring>
#include <type_traits>

#include "color/catalog.h"
#include "color/cms_convert.h"
#include "color/pairwise.h"
#include "color/presets.h"
#include "foundation/file_path.h"
#include "foundation/install.h"
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/res_module.h"
#include "foundation/sys_util.h"
#include "foundation/temp_storage.h"
#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "io/filter/filter_state.h"
#include "io/filter/host_pipeline.h"
#include "io/filter/read_ahead.h"
#include "io/metafile/metafile_import.h"
#include "io/metafile/stream_desc.h"
#include "platform/resource/resource.h"
#include "platform/base/dib_expand.h"
#include "raster/cache/tile_codec.h"
#include "raster/cache/tile_form.h"
#include "raster/composite/composite.h"
#include "raster/display/dib_image.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/range_bits.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/rect.h"
#include "raster/transfer.h"
#include "raster/workers.h"

namespace {

// Modules call the pool's runs through their own declaration of it.
static_assert(std::is_same_v<decltype(&ImgWorkersRun), HostWorkersRunProc>);
// Slot drops a function's type when it stores the address, so nothing checks a module's
// declaration against the real one at run time. An exact type match here turns any change of
// parameters or result into a build error instead of a call with the wrong arguments.
static_assert(std::is_same_v<decltype(&ImgBitsFromColorRanges), HostImgBitsFromRangesProc>);
static_assert(std::is_same_v<decltype(&FltReadAheadPng), HostPngReadAheadProc>);

// The cast loses the signature and the calling convention, so a caller has to convert the entry
// back to the function's exact type before calling it.
template <typename Fn>
HostProc Slot(Fn* fn) {
  return reinterpret_cast<HostProc>(fn);
}

// A module frees what the host allocated, such as the block DibPlain returns, through HostMemFree.
// Blocks from these four must stay with this allocator and not reach the module's own runtime
// heap.
void* HostMemAlloc(size_t bytes) { return MemAlloc(bytes); }
void HostMemFree(void* block) { MemFree(block); }
void* HostMemCalloc(size_t count, size_t size) { return MemCalloc(count, size); }
void* HostMemRealloc(void* block, size_t bytes) { return MemRealloc(block, bytes); }
// Strings come from g_resModule, not from the calling module's resources. The result is the length
// copied without the terminating zero, and 0 when the id has no string; a text too long for the
// buffer is cut and still terminated.
int HostResString(uint32_t id, char* buffer, int size) {
  return LoadStringA(g_resModule, id, buffer, size);
}

// The forwarders of the drawing table: a client's hook, or the call the slot stands for.
FilterClient* Client() {
  // The client is looked up afresh for every drawing call, so one shared table serves whichever
  // request is current. The state pointer is tested first because FltStateRecord is asked only for
  // a request that has its state.
  FilterRequest* request = FltCurrentRequest();
  return request && request->state ? FltStateRecord(request)->client : nullptr;
}

// Hooks count from 0 while slots do not: hooks 0 to 5 serve slots 1 to 6, hooks 6 to 9 serve slots
// 13 to 16, and hook 10 serves slot 57. A missing client and a missing hook both give 0, which a
// caller cannot tell from a hook that answered 0.
intptr_t Forward(int hook, intptr_t a, intptr_t b, intptr_t c) {
  const FilterClient* client = Client();
  return client && client->hook[hook] ? client->hook[hook](client->user, a, b, c) : 0;
}

// Without a client, the call of drawing slot `slot` with one argument, 0 when it is empty.
intptr_t DrawingCall(int slot, intptr_t a) {
  // The forwarders use this for slots 7, 8, 11 and 12, which BuildServiceTables leaves null, so
  // the table as built there answers 0. An entry put into one of them must take exactly one
  // intptr_t, because the cast below assumes that.
  FilterRequest* request = FltCurrentRequest();
  const DrawingTable* table = request ? request->drawingTable : nullptr;
  auto call = table ? reinterpret_cast<intptr_t (*)(intptr_t)>(table->slot[slot]) : nullptr;
  return call ? call(a) : 0;
}

// The unnamed first argument is dropped: a hook receives the client's own user value in its place.
intptr_t Fwd1(intptr_t, intptr_t a) { return Forward(0, a, 0, 0); }
intptr_t Fwd2(intptr_t) { return Forward(1, 0, 0, 0); }
// The two routes take different arguments. Fwd3(10, 20) calls hook 2 with 20 when there is a
// client, and slot 7 with 10 when there is none. A client that lacks the hook gets 0 and does not
// fall back to the slot.
intptr_t Fwd3(intptr_t a, intptr_t b) { return Client() ? Forward(2, b, 0, 0) : DrawingCall(7, a); }
intptr_t Fwd4(intptr_t a) { return Client() ? Forward(3, 0, 0, 0) : DrawingCall(8, a); }
intptr_t Fwd5(intptr_t a, intptr_t b) { return Client() ? Forward(4, b, 0, 0) : DrawingCall(11, a); }
intptr_t Fwd6(intptr_t a) { return Client() ? Forward(5, 0, 0, 0) : DrawingCall(12, a); }
intptr_t Fwd13(intptr_t, intptr_t a) { return Forward(6, a, 0, 0); }
intptr_t Fwd14(intptr_t, intptr_t a) { return Forward(7, a, 0, 0); }
intptr_t Fwd15(intptr_t, intptr_t a) { return Forward(8, a, 0, 0); }
intptr_t Fwd16(intptr_t, intptr_t a, intptr_t b, intptr_t c) { return Forward(9, a, b, c); }
// This slot answers 1 when nobody handles it, unlike the other forwarders. Forward cannot serve
// here, since its 0 for a missing hook would look like a hook's own 0.
intptr_t Fwd57(intptr_t, intptr_t a, intptr_t b) {
  const FilterClient* client = Client();
  if (!client) return 1;
  return client->hook[10] ? client->hook[10](client->user, a, b, 0) : 1;
}

template <typename Fn>
void* Draw(Fn* fn) {
  return reinterpret_cast<void*>(fn);
}

// On success the caller owns the returned block and frees it with MemFree or its host slot. The
// refusal code is written on every path, but plainBytes only on success, so it must not be read
// after a null result.
void* DibPlain(const void* dib, size_t bytes, size_t rowsOffset, size_t* plainBytes, int* refusal) {
  DibSource source;
  *refusal = DibReadAny(dib, bytes, rowsOffset, &source);
  if (*refusal != DIB_OK) return nullptr;
  auto* plain = static_cast<uint8_t*>(MemAlloc(source.plainBytes));
  // A null result has to come with a code other than DIB_OK, so a failed allocation is reported as
  // DIB_DAMAGED too.
  if (plain == nullptr) {
    *refusal = DIB_DAMAGED;
    return nullptr;
  }
  *refusal = DibExpand(source, plain);
  // The expansion may stop part-way, so the block is released here and no half-filled rows reach
  // the caller.
  if (*refusal != DIB_OK) {
    MemFree(plain);
    return nullptr;
  }
  *plainBytes = source.plainBytes;
  return plain;
}

// A metafile a module plays for a read reports to the read's progress; an answer of 0 stops the
// play and marks the read cancelled.
int32_t RequestProgress(int32_t percent, void* request) {
  // The pointer is the request PlayMetafile registered. Its progress callback needs no test here,
  // because PlayMetafile installs this function only when the callback is set.
  auto* r = static_cast<FilterRequest*>(request);
  if (r->progress(percent, r->document) != 0) return 1;
  r->errorCode = FLT_ERR_CANCEL;
  return 0;
}

int32_t PlayMetafile(COutputDevice* chain, const char* path, const RectL* destination,
                     int32_t keepAspect) {
  FilterRequest* request = FltCurrentRequest();
  // With no request, or one without progress, there is nothing to report to, and the metafile is
  // played directly.
  if (request == nullptr || request->progress == nullptr)
    return MetafileImport(chain, path, destination, keepAspect);
  // The display holds a bare pointer to the request, so it is set just before the play and cleared
  // straight after. Keep any early return out of this stretch, or a later play could report to a
  // request that is gone.
  MetafileSetProgressDisplay(RequestProgress, request);
  const int32_t played = MetafileImport(chain, path, destination, keepAspect);
  MetafileSetProgressDisplay(nullptr, nullptr);
  return played;
}
static_assert(std::is_same_v<decltype(&PlayMetafile), HostMfImportProc>);

}  // namespace

// Restores one tile into pixels, which must have room for `bytes` bytes. The length alone tells
// the two kinds of form apart: with 4096 bytes of pixels, a 4096-byte form is copied as it is,
// while a 1500-byte form is read as a header followed by coded data. It follows that a coded form
// must always be shorter than its pixels. The result is 0 for unusable arguments or a form that
// does not decode.
int32_t FltTileDecodeForm(TileCodecState* state, uint8_t* pixels, int32_t rowBytes, int32_t type,
                          const uint8_t* form, int32_t formLength, int32_t bytes) {
  if (state == nullptr || pixels == nullptr || form == nullptr || bytes <= 0 || formLength <= 0)
    return 0;
  // A form as long as the pixels is their raw bytes.
  if (formLength >= bytes) {
    // The copy is bounded by the pixel size, so the tail of a longer form is ignored.
    std::memcpy(pixels, form, size_t(bytes));
    return 1;
  }
  // The kind and mode are read from the header, so a form too short to hold it plus at least one
  // data byte is refused first.
  if (formLength <= TILE_CODE_HEADER_BYTES) return 0;
  const int kind = TileFormKind(form);
  const int16_t mode = TileFormMode(form);
  if (kind == TILE_CODE_NONE || mode < TILE_PREDICT_NONE || mode > TILE_PREDICT_COMBINED) return 0;
  const int decoded = TileDecode(state, pixels, form + TILE_CODE_HEADER_BYTES,
                                 formLength - TILE_CODE_HEADER_BYTES, bytes, type, rowBytes, kind);
  // LZW data has to fill the tile exactly: 4000 bytes decoded for a 4096-byte tile is a failure.
  // For the other kinds any count but 0 is accepted.
  if (decoded == 0 || (kind == TILE_CODE_LZW && decoded != bytes)) return 0;
  // Prediction works in place on the decoded pixels, so it has to come last, and its result
  // becomes the answer.
  return TilePredict(pixels, rowBytes, type, bytes, mode);
}

// Returns 1 with both tables built, or 0 with both pointers null. A rebuild frees the previous
// tables first, so no request may still be using them.
int FilterManager::BuildServiceTables() {
  FreeServiceTables();
  // Zeroed memory matters: a slot that is not filled below reads as null, which is how a user of
  // the table recognises a missing service.
  hostServices = static_cast<HostServiceTable*>(MemCalloc(1, sizeof(HostServiceTable)));
  drawingTable = static_cast<DrawingTable*>(MemCalloc(1, sizeof(DrawingTable)));
  // One allocation may have succeeded, so both are dropped and a half-built pair is never left
  // behind.
  if (hostServices == nullptr || drawingTable == nullptr) {
    FreeServiceTables();
    return 0;
  }
  HostProc* s = hostServices->slot;
  s[HOST_FLT_IMPORT] = Slot(FltImport);
  s[HOST_FLT_EXPORT] = Slot(FltExport);
  s[HOST_FLT_BEGIN] = Slot(FltBegin);
  s[HOST_FLT_BEGIN_WITH_FORMAT] = Slot(FltBeginWithFormat);
  s[HOST_FLT_END] = Slot(FltEnd);
  s[HOST_FLT_WRITE_END] = Slot(FltWriteEnd);
  // This call fills its slots in the same table, so an assignment below would replace its entry if
  // the two ever shared a slot.
  FltFillPipelineSlots(hostServices);
  // The wrapper goes in, not MetafileImport itself, so that a module's play reports progress and
  // can be cancelled.
  s[HOST_MF_IMPORT] = Slot(PlayMetafile);
  s[HOST_QXF_STREAM_OPEN] = Slot(QxfStreamOpen);
  s[HOST_QXF_STREAM_CLOSE] = Slot(QxfStreamClose);
  s[HOST_TEMP_BLOCK_OPEN] = Slot(TempBlockOpen);
  s[HOST_TEMP_FILE_CREATE] = Slot(TempFileCreate);
  s[HOST_TEMP_FILE_CLOSE] = Slot(TempFileClose);
  s[HOST_TEMP_BLOCK_GET_NAME] = Slot(TempBlockGetName);
  s[HOST_TEMP_BLOCK_FREE] = Slot(TempBlockFree);
  s[HOST_TEMP_FILE_SEEK] = Slot(TempFileSeek);
  s[HOST_TEMP_BLOCK_SIZE] = Slot(TempBlockSize);
  s[HOST_TEMP_FILE_WRITE] = Slot(TempFileWrite);
  s[HOST_MEM_ALLOC] = Slot(HostMemAlloc);
  s[HOST_MEM_FREE] = Slot(HostMemFree);
  s[HOST_MEM_CALLOC] = Slot(HostMemCalloc);
  s[HOST_MEM_REALLOC] = Slot(HostMemRealloc);
  s[HOST_MEM_IMAGE_TOO_LARGE] = Slot(MemImageTooLarge);
  s[HOST_TILE_ENCODE_FORM] = Slot(TileEncodeForm);
  s[HOST_TILE_DECODE_FORM] = Slot(FltTileDecodeForm);
  s[HOST_DIB_PLAIN] = Slot(DibPlain);
  s[HOST_DIB_READ_ANY] = Slot(DibReadAny);
  s[HOST_WORKERS_RUN] = Slot(ImgWorkersRun);
  s[HOST_PNG_READ_AHEAD] = Slot(FltReadAheadPng);
  s[HOST_RES_STRING] = Slot(HostResString);
  s[HOST_IMG_DIB_FORMAT] = Slot(ImgDibFormat);
  s[HOST_IMG_LOAD_DIB] = Slot(ImgLoadDib);
  s[HOST_IMG_FROM_DIB] = Slot(ImgFromDib);
  s[HOST_FILE_COMBINE] = Slot(FileCombine);
  s[HOST_INST_PROGRAM_DIR] = Slot(InstGetProgramDir);
  s[HOST_INST_SHARED_DIR] = Slot(InstGetSharedDir);
  s[HOST_INST_INSTALL_DIR] = Slot(InstCopyInstallDir);
  s[HOST_INST_FILTER_DIR] = Slot(InstGetFilterDir);
  s[HOST_IMG_BITS_FROM_RANGES] = Slot(ImgBitsFromColorRanges);
  s[HOST_MTX_INVERT] = Slot(MtxInvert);
  s[HOST_MTX_CONCAT] = Slot(MtxConcat);
  s[HOST_MTX_IDENTITY] = Slot(MtxIdentity);
  s[HOST_MTX_GET_SCALE] = Slot(MtxGetScale);
  s[HOST_MTX_GET_ANGLE] = Slot(MtxGetAngle);
  s[HOST_MTX_ROTATE_ABOUT] = Slot(MtxRotateAbout);
  s[HOST_MTX_SCALE_ABOUT] = Slot(MtxScaleAbout);
  s[HOST_MTX_TRANSFORM_POINTS] = Slot(MtxTransformPoints);
  s[HOST_MTX_ROTATE] = Slot(MtxRotate);
  s[HOST_GEO_ANGLE_BETWEEN] = Slot(GeoAngleBetween);
  s[HOST_MTX_SKEW_ABOUT] = Slot(MtxSkewAbout);
  s[HOST_MTX_TRANSLATE] = Slot(MtxTranslate);
  s[HOST_MTX_SET_TRANSLATION] = Slot(MtxSetTranslation);
  s[HOST_MTX_IS_AXIS_ALIGNED] = Slot(MtxIsAxisAligned);
  s[HOST_GEO_RECT_OF_POINTS] = Slot(GeoRectOfPoints);
  s[HOST_MTX_GET_TRANSLATION] = Slot(MtxGetTranslation);
  s[HOST_RECT_OF_IMAGE] = Slot(RectOfImage);
  s[HOST_RECT_INIT] = Slot(RectInit);
  s[HOST_IMG_PIXEL_ADDRESS] = Slot(ImgPixelAddress);
  s[HOST_IMG_READ_RECT] = Slot(ImgReadRect);
  s[HOST_IMG_FREE] = Slot(ImgFree);
  s[HOST_IMG_WRAP_BUFFER] = Slot(ImgWrapBuffer);
  s[HOST_IMG_CREATE] = Slot(ImgCreate);
  s[HOST_IMG_CREATE_PALETTED] = Slot(ImgCreatePaletted);
  s[HOST_CTX_CREATE] = Slot(CtxCreate);
  s[HOST_CTX_FREE] = Slot(CtxFree);
  s[HOST_IMG_COMPOSITE] = Slot(ImgComposite);
  s[HOST_PAL_COPY] = Slot(PalCopy);
  s[HOST_PAL_FREE] = Slot(PalFree);
  s[HOST_IMG_WRITE_RECT] = Slot(ImgWriteRect);
  s[HOST_PAL_NEAREST_INDEX] = Slot(PalNearestIndex);
  s[HOST_CLR_LAB_TO_RGB] = Slot(ClrLabToRgb);
  s[HOST_CLR_RGB_TO_LAB] = Slot(ClrRgbToLab);
  s[HOST_CLR_RGB_TO_CMY] = Slot(ClrRgbToCmy);
  s[HOST_CLR_CMY_TO_RGB] = Slot(ClrCmyToRgb);
  s[HOST_CLR_SET_WHITE] = Slot(ClrSetWhite);
  // The ten block services sit in consecutive slots from HOST_MEM_BLOCK_FIRST. Their order is part
  // of the agreement with the modules, and no other service may be numbered inside this run.
  s[HOST_MEM_BLOCK_FIRST + 0] = Slot(MemBlockSvcStart);
  s[HOST_MEM_BLOCK_FIRST + 1] = Slot(MemBlockSvcStop);
  s[HOST_MEM_BLOCK_FIRST + 2] = Slot(MemBlockSvcAlloc);
  s[HOST_MEM_BLOCK_FIRST + 3] = Slot(MemBlockSvcRealloc);
  s[HOST_MEM_BLOCK_FIRST + 4] = Slot(MemBlockSvcLock);
  s[HOST_MEM_BLOCK_FIRST + 5] = Slot(MemBlockSvcUnlock);
  s[HOST_MEM_BLOCK_FIRST + 6] = Slot(MemBlockSvcFree);
  s[HOST_MEM_BLOCK_FIRST + 7] = Slot(MemBlockSvcAllocLock);
  s[HOST_MEM_BLOCK_FIRST + 8] = Slot(MemBlockSvcReallocLock);
  s[HOST_MEM_BLOCK_FIRST + 9] = Slot(MemBlockSvcRelease);
  s[HOST_PAL_CREATE] = Slot(PalCreate);
  s[HOST_PAL_SET_ENTRY] = Slot(PalSetEntry);
  s[HOST_PAL_CLASSIFY] = Slot(PalClassify);
  s[HOST_IMG_WRAP_BUFFER_PALETTED] = Slot(ImgWrapBufferPaletted);
  s[HOST_FLT_INSTALL_PATH] = Slot(FltInstallPath);
  s[HOST_FLT_EXPORT_OPTIONS] = Slot(FltExportOptions);
  s[HOST_CMS_CONVERT_COLOR] = Slot(CmsConvertColor);
  s[HOST_SPOT_COLOR_NAME] = Slot(SpotColorName);
  s[HOST_IMG_CLONE_HEADER] = Slot(ImgCloneHeader);

  // Each forwarder's number is its slot number. All other slots stay null, including 7, 8, 11 and
  // 12, which DrawingCall tests before calling.
  void** d = drawingTable->slot;
  d[1] = Draw(Fwd1);
  d[2] = Draw(Fwd2);
  d[3] = Draw(Fwd3);
  d[4] = Draw(Fwd4);
  d[5] = Draw(Fwd5);
  d[6] = Draw(Fwd6);
  d[13] = Draw(Fwd13);
  d[14] = Draw(Fwd14);
  d[15] = Draw(Fwd15);
  d[16] = Draw(Fwd16);
  d[57] = Draw(Fwd57);
  return 1;
}

// Clearing the pointers lets BuildServiceTables call this both at its start and after a failed
// allocation without freeing a block twice.
void FilterManager::FreeServiceTables() {
  MemFree(hostServices);
  MemFree(drawingTable);
  hostServices = nullptr;
  drawingTable = nullptr;
}
