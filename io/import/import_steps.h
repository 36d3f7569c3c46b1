// The steps of the import driver that its readers share: the state of one import, the read of
// the current page's image and the progress step after a page.
#pragma once
#include <cstdint>

struct DocRecord;
struct FilterRequest;
struct ImageHeader;
struct ToneCurveSet;

struct ImportState {
  DocRecord* owner;  // the record of the document the file is read for, or null
  FilterRequest* request;
  ToneCurveSet* toneCurves;  // the set an object block carried (owned), or null
};

// Begins another page of the file; what the module left of the page before (its block and an
// untaken sub-item list) goes first. False (the code set) when the begin failed.
bool ImportBeginPage(FilterRequest* r, int32_t page);
// The module's image of the current page (a 1-bit image black first, as plain 1-bit), after
// which the progress moves on; null with the code set (out of memory unless the module or a
// cancel gave one).
ImageHeader* ImportReadImage(ImportState* s);
// One page done: the phase moves on; false (cancelled, the code set) when the user asked to
// stop.
bool ImportProgressStep(const ImportState* s);
