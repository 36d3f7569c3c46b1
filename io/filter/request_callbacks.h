// The callbacks the layer places in a request: the export byte writer and seek over the
// request's file or target object, the engine-image and temporary-image row readers, and the
// row resampler.
#pragma once
#include "io/filter/filter_request.h"

// The target object of an export to one, else null.
inline FltStreamTarget* FltExportTarget(const FilterRequest* request) {
  return request && (request->flags & FRQ_BY_HANDLE) && (request->flags & FRQ_EXPORT)
             ? static_cast<FltStreamTarget*>(const_cast<void*>(request->view))
             : nullptr;
}
int32_t FltOutputWrite(const void* bytes, FilterRequest* request, uint32_t count, int32_t percent,
                       FilterStateBlock* state);
int32_t FltOutputSeek(int64_t offset, int32_t origin, FilterRequest* request);
// Rows of `sourceImage`.
int32_t FltRowSourceImage(FilterRequest* request, int32_t row, int32_t count, uint8_t* buffer,
                          int32_t stride);
// Rows of the mapped temporary image of an area export (`resultImage`, rows as stored).
int32_t FltRowSourceArea(FilterRequest* request, int32_t row, int32_t count, uint8_t* buffer,
                         int32_t stride);
void FltRowScaler(const uint8_t* source, uint8_t* target, int32_t sourceCount,
                  int32_t targetCount, int32_t bitsPerPixel);
