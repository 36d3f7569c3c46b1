// How the workers reach a format: the located table entry, the service fields every call puts
// into the request, and the module call itself with its cache slot held and exceptions caught.
// Inside the filter layer only.
#pragma once
#include <cstdint>

#include "io/filter/filter_manager.h"

struct LocatedFormat {
  int isPrimary = 0;
  int index = -1;
  FormatEntry* entry = nullptr;
};

// The listed entry of the request's format id; false when there is none.
bool FltLocate(int32_t formatId, LocatedFormat* out);

// hostServices and displayContext, and settingsPath when it is null.
void FltSetServiceFields(FilterRequest* request);
// Starts an options call: clears the error code, sets the service fields and locates the
// request's format; false with FLT_ERR_UNRECOGNISED when it is not listed.
bool FltBeginOptions(FilterRequest* request, LocatedFormat* format);
// The tile codec callbacks.
void FltSetCodecFields(FilterRequest* request);

// Calls the located format with `selector`: 1, or 0 with the module's own code, FLT_ERR_MODULE
// when its module cannot be loaded, or an exception code when the call raised.
int FltCallFormat(FilterRequest* request, const LocatedFormat& format, int32_t selector);

// The code of the exception being handled (call inside a catch block).
uint32_t FltCaughtCode();
