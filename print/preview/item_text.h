// The texts of a preview entry, as the status bar and printing's preview drawing show them:
// the sheet's (or page's) label, the side, the plate and the pages, and the whole line. Each
// appends to `out`.
#pragma once

#include <cstdint>

#include "framework/core/fw_string.h"

class CPreviewItem;
struct PrintJob;

// The name of the page `page` (a number of the job's page list): its file's name when the job
// prints a list of files, else its number after the word for the request's kind of pages.
void PreviewPageName(const PrintJob* job, int32_t page, CString* out);
void PreviewItemLabel(const PrintJob* job, const CPreviewItem& item, CString* out);
void PreviewItemSideText(const CPreviewItem& item, CString* out);
void PreviewItemPlateText(const PrintJob* job, const CPreviewItem& item, CString* out);
void PreviewItemPagesText(const PrintJob* job, const CPreviewItem& item, CString* out);
// The label, the side of a two-sided job and the plate of an entry that is not composite.
void PreviewItemText(const PrintJob* job, const CPreviewItem& item, CString* out);
