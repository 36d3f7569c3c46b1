// The job's page table: one record per page of the source with its measured rectangle, its
// plates and one placement per occurrence in the page list. Measuring draws each page once
// through a measuring chain; the records and their blocks belong to the job.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "print/print_rect.h"

struct PrintJob;

inline constexpr int32_t PRN_CHAIN_DIALOG_MEASURE = 14;
inline constexpr int32_t PRN_CHAIN_PRINT_MEASURE = 18;

// Records for the request's pages, numbered from its first page; the old ones are freed. 0
// when memory runs out.
int PrnPageTableAlloc(PrintJob* job);
void PrnPageTableFree(PrintJob* job);
// Measures every listed page not yet measured. While more than four pages are measured (not
// into a file), the request's cancel query hears the percentage after each page; its nonzero
// answer cancels the job. 1 on success, 0 on failure or cancel.
int PrnPrepareLayout(PrintJob* job, int forDialog, HWND parent, int recomputeAll);
void PrnReleaseLayout(PrintJob* job);
void PrnReleaseLayoutKeepUsage(PrintJob* job);
int PrnPageTableResize(PrintJob* job);
void PrnPageTableFreeItems(PrintJob* job);
int32_t PrnPageIndexOf(const PrintJob* job, int32_t page);
int32_t PrnPageOccurrence(const PrintJob* job, int32_t position);
void PrnPageGetRect(const PrintJob* job, int32_t page, PrnRect* out);
void PrnPageGetItemRect(const PrintJob* job, int32_t page, int32_t item, PrnRect* out);
void PrnPageSetItemRect(PrintJob* job, int32_t page, int32_t item, const PrnRect* rect);
void PrnPageTableClearItems(PrintJob* job);
void PrnPlacementsUpdate(PrintJob* job);
// A placement's rectangle (from the paper corner, y down) for a page rectangle and its flags.
void PrnPlacementRect(const PrintJob* job, const PrnRect* page, uint32_t flags, PrnRect* out);
// A placement's rectangle (from the paper corner, y down) in paper-centre coordinates, y up.
PrnRect PrnPlacementToCentre(const PrintJob* job, const PrnRect& placement);

// Whether preview images are platform bitmaps (else global memory blocks).
void PrnSetPreviewImagesAreBitmaps(int bitmaps);
int PrnPreviewImagesAreBitmaps();
// Frees one preview image as the flag above says it was made, and clears its handle.
void PrnFreePreviewImage(HANDLE* image);
void PrnFreePreviewImages(PrintJob* job);
void PrnFreePreviewObjects(PrintJob* job);
