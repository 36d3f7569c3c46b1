// The input of a request: its file opened for shared reading and mapped read-only, or the
// caller's handle or memory block. Inside the filter layer only.
#pragma once
#include "io/filter/filter_request.h"

// Opens and maps the request's input into `view` and `fileSize`: 1, or 0 with FLT_ERR_SHARING,
// FLT_ERR_OPEN, FLT_ERR_MAP or FLT_ERR_MEMORY, leaving nothing open.
int FltOpenInput(FilterRequest* request);
// Whether a file the request named still holds every byte of its view: a file cut short by
// another program after it was mapped would fault on the first read of a byte past its end.
bool FltInputStillWhole(const FilterRequest* request);
// Unmaps the view (or unlocks the memory block); clears `view`.
void FltReleaseView(FilterRequest* request);
// Releases the view and closes a file the request named.
void FltCloseInput(FilterRequest* request);
