// Beginning a request: opening its file, identifying its format and letting the format's
// module read the header.
#include <algorithm>
#include <cstring>

#include "io/filter/filter_calls.h"
#include "io/filter/filter_files.h"
#include "io/filter/filter_state.h"
#include "io/filter/format_entry.h"
#include "io/filter/raster_options.h"

namespace {

// Ids taken as given, never tested.
bool Untested(int32_t id) {
  return id == 805 || id == 806 || id == 1292 || (id >= 1340 && id <= 1342) ||
         (id >= 2128 && id <= 2137) || (id >= 2139 && id <= 2158) || id > 0x2fff;
}

FormatProbe ProbeOf(const FilterRequest* request) {
  FormatProbe probe{};
  probe.data = static_cast<const uint8_t*>(request->view);
  probe.length = request->view ? int32_t(std::min<uint32_t>(request->fileSize, FLT_PROBE_MAX)) : 0;
  probe.fileName = request->fileName;
  std::memcpy(probe.classId, FLT_PROBE_CLASS_ID, sizeof probe.classId);
  return probe;
}

// The header call on a begun request, after the caller changed `page`.
int BeginAgain(FilterRequest* request) {
  LocatedFormat format;
  if (!FltLocate(request->formatId, &format)) {
    request->errorCode = FLT_ERR_UNRECOGNISED;
    return 0;
  }
  return FltCallFormat(request, format, FLT_SEL_BEGIN);
}

// Gives back what a failed begin opened.
int Abandon(FilterRequest* request, uint32_t code) {
  if (code) request->errorCode = code;
  FltFreeState(request);
  FltCloseInput(request);
  return 0;
}

}  // namespace

int FilterManager::TestFormat(const FormatProbe* probe, int32_t formatId) {
  const FltRecogniserRow* rows = recogniserCopy ? recogniserCopy : FltRecogniserTable;
  for (int i = 0; i < recogniserCount; ++i)
    if (int32_t(rows[i].formatId) == formatId) return rows[i].test(probe) ? 1 : 0;
  return 0;
}

int32_t FilterManager::ScanFormats(const FormatProbe* probe) {
  const FltRecogniserRow* rows = recogniserCopy ? recogniserCopy : FltRecogniserTable;
  for (int i = 0; i < recogniserCount; ++i)
    if (rows[i].test(probe)) return int32_t(rows[i].formatId);
  return 0;
}

int FilterManager::IdentifyFormat(FilterRequest* request) {
  if (Untested(request->formatId)) return 1;
  const FormatProbe probe = ProbeOf(request);
  bool passed = request->formatId != 0 && TestFormat(&probe, request->formatId);
  if (!passed) {
    const int32_t found = ScanFormats(&probe);
    if (found != 0) {
      request->formatId = found;
      passed = true;
    }
  }
  if (passed) return 1;
  if (request->identify) request->formatId = request->identify(request->fileName);
  return request->formatId > 0 ? 1 : 0;
}

int FilterManager::Begin(FilterRequest* request) {
  FltSetServiceFields(request);
  if (request->state != nullptr) return BeginAgain(request);
  if (!FltOpenInput(request)) return 0;
  if (request->formatId == 0 && request->fileName)
    request->formatId = FormatFromExtension(request->fileName);
  if (request->formatId == 0 && !IdentifyFormat(request)) return Abandon(request, FLT_ERR_UNRECOGNISED);
  LocatedFormat format;
  // Identifying again verifies a given or guessed id by its own test.
  if (!IdentifyFormat(request) || !FltLocate(request->formatId, &format))
    return Abandon(request, FLT_ERR_UNRECOGNISED);
  if (!FltMakeState(request)) return Abandon(request, FLT_ERR_MEMORY);
  if (!FltCallFormat(request, format, FLT_SEL_BEGIN)) return Abandon(request, 0);
  if (!FltRasterBeginStep(request, format.entry)) return Abandon(request, 0);
  FltSetCodecFields(request);
  return 1;
}

int FilterManager::BeginWithFormat(FilterRequest* request) {
  if (hostServices == nullptr) {
    request->errorCode = FLT_ERR_MODULE;
    return 0;
  }
  FltSetServiceFields(request);
  if (request->state != nullptr) return BeginAgain(request);
  if (request->formatId == 0 && request->fileName)
    request->formatId = FormatFromExtension(request->fileName);
  if (request->formatId == 0) return Begin(request);
  if (!FltOpenInput(request)) return 0;
  LocatedFormat format;
  if (!FltLocate(request->formatId, &format) || request->formatId > 0x2fff)
    return Abandon(request, FLT_ERR_UNRECOGNISED);
  if (!FltMakeState(request)) return Abandon(request, FLT_ERR_MEMORY);
  if (!FltCallFormat(request, format, FLT_SEL_BEGIN)) return Abandon(request, 0);
  FltSetCodecFields(request);
  return 1;
}
