// The steps of the import driver that its readers share: the state of one import, the read of
// the current page's image and the progress step after a page.
#pragma once
#include <cstdint>

#include "io/filter/filter_request.h"
#include "platform/base/types.h"

struct DocRecord;
struct FilterRequest;
struct ImageHeader;
struct OnDemandOpen;
struct ToneCurveSet;

// Request flags every import sets: the options step and the two bits of the layer beside it.
inline constexpr uint32_t IMPORT_FLAGS = FRQ_OPTIONS | 0x200000 | 0x800000;

struct ImportState {
  DocRecord* owner;  // the record of the document the file is read for, or null
  FilterRequest* request;
  ToneCurveSet* toneCurves;  // the set an object block carried (owned), or null
  OnDemandOpen* onDemand;    // the image page loaded on demand, until the run's end
};

// Begins another page of the file; what the module left of the page before (its block and an
// untaken sub-item list) goes first. False (the code set) when the begin failed.
bool ImportBeginPage(FilterRequest* r, int32_t page);
// The module's image of the current page (a 1-bit image black first, as plain 1-bit), after
// which the progress moves on; null with the code set (out of memory unless the module or a
// cancel gave one).
ImageHeader* ImportReadImage(ImportState* s);
// Replaces the stored image the module wrote to the request's store (its file and view in the
// slots) by a copy converted to `type` (type 10 over the image's palette) under the same name:
// the image over the new store, or null (the code set; the slots cleared) when it cannot.
ImageHeader* ImportConvertStored(FilterRequest* r, int32_t type, ImageHeader* image, HANDLE* file,
                                 void** view);
// One page done: the phase moves on; false (cancelled, the code set) when the user asked to
// stop.
bool ImportProgressStep(const ImportState* s);
