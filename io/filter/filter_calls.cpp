// Reaching a format module from a worker, and the state record of a begun request.
#include "io/filter/filter_calls.h"

#include <cstring>
#include <new>

#include "foundation/memory/memory.h"
#include "io/filter/filter_state.h"
#include "io/filter/raster_options.h"
#include "raster/image.h"
#include "raster/cache/tile_codec.h"

namespace {

// The requests whose module calls run on this thread, innermost last.
thread_local FilterRequest* t_current = nullptr;

}  // namespace

// The three fields are usable only after a true result. On false, the flag and index may already
// have been written while `entry` is null or unchanged.
bool FltLocate(int32_t formatId, LocatedFormat* out) {
  FilterManager& m = g_filterManager;
  if (!m.LocateFormat(formatId, &out->isPrimary, &out->index)) return false;
  out->entry = m.EntryAt(out->isPrimary, out->index);
  return out->entry != nullptr;
}

void FltSetServiceFields(FilterRequest* request) {
  request->hostServices = g_filterManager.hostServices;
  request->displayContext = g_filterManager.displayContext;
  // A path the request brings along wins, while the two fields above are overwritten on every
  // call.
  if (request->settingsPath == nullptr) request->settingsPath = g_filterManager.settingsPath;
}

bool FltBeginOptions(FilterRequest* request, LocatedFormat* format) {
  request->errorCode = 0;
  FltSetServiceFields(request);
  if (FltLocate(request->formatId, format)) return true;
  request->errorCode = FLT_ERR_UNRECOGNISED;
  return false;
}

void FltSetCodecFields(FilterRequest* request) {
  request->tileEncode = TileCodecEncodeCallback;
  request->tileDecode = TileDecodeLoaded;
  request->tileCodecCreate = TileCodecCreate;
  request->tileCodecFree = TileCodecFree;
}

uint32_t FltCaughtCode() {
  try {
    // The bare throw raises the current exception again to sort it by type. With none being
    // handled it would end the program through std::terminate.
    throw;
  } catch (const std::bad_alloc&) {
    return FLT_ERR_EXCEPTION_KIND;
  } catch (...) {
    return FLT_ERR_EXCEPTION;
  }
}

int FltCallFormat(FilterRequest* request, const LocatedFormat& format, int32_t selector) {
  FilterManager& m = g_filterManager;
  ModuleCall call;
  uint32_t error = 0;
  if (!m.LoadFormatModule(format.entry->formatId, format.index, format.isPrimary, &call, &error)) {
    request->errorCode = error;
    return 0;
  }
  if (!format.isPrimary) request->moduleText = format.entry->moduleText;
  // Calls can nest on one thread: if the module of request A starts request B, the current request
  // goes from A to B and back to A. The outer one is therefore kept on the stack and put back
  // after the catch, on success and exception alike.
  FilterRequest* outer = t_current;
  t_current = request;
  int result = 0;
  try {
    result = call.entry(selector, request) != 0;
  } catch (...) {
    // Nothing may leave before the two steps below, or the current request would dangle and the
    // module's slot would stay held.
    request->errorCode = FltCaughtCode();
    result = 0;
  }
  t_current = outer;
  m.ReleaseModule(&call);
  return result;
}

FilterRequest* FltCurrentRequest() { return t_current; }

bool FltMakeState(FilterRequest* request) {
  if (request->state == nullptr) {
    auto* record = static_cast<FilterStateRecord*>(MemCalloc(1, sizeof(FilterStateRecord)));
    if (record == nullptr) return false;
    // The request points at the block inside the record, and FltStateRecord finds the record again
    // from it. Calling this again keeps an existing state and fills in its document only when that
    // is null.
    request->state = &record->block;
  }
  if (request->state->document == nullptr) request->state->document = request->document;
  return true;
}

void FltFreeState(FilterRequest* request) {
  FilterStateRecord* record = FltStateRecord(request);
  if (record == nullptr) return;
  // The lent table lives inside the record, so the request must let go of it before the record is
  // freed.
  if (request->drawingTable == &record->drawing) request->drawingTable = nullptr;
  ImgFree(FltReleaseRasterTarget(request));
  MemFree(record->targetPath);
  MemFree(record->newPath);
  MemFree(record);
  request->state = nullptr;
}

void FltSetClient(FilterClient* client) {
  FilterRequest* request = t_current;
  if (request && request->state) FltStateRecord(request)->client = client;
}

void FltClearClient() { FltSetClient(nullptr); }

void FltLendDrawingTable(FilterRequest* request, const DrawingTable* table) {
  FilterStateRecord* record = FltStateRecord(request);
  if (record == nullptr || table == nullptr) return;
  record->client = nullptr;
  record->drawing = *table;
  // Slot 0 is changed in the record's copy only, so the table passed in stays as it was for other
  // requests. This needs the state made first: without a record nothing is lent.
  record->drawing.slot[0] = request->drawing;
  request->drawingTable = &record->drawing;
}
