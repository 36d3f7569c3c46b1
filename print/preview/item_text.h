// The texts of a preview entry, as the status bar and printing's preview drawing show them:
// the sheet's (or page's) label, the side, the plate and the pages, and the whole line. Each
// appends to `out`.
#pragma once

#include "framework/core/fw_string.h"

class CPreviewItem;
struct PrintJob;

void PreviewItemLabel(const PrintJob* job, const CPreviewItem& item, CString* out);
void PreviewItemSideText(const CPreviewItem& item, CString* out);
void PreviewItemPlateText(const PrintJob* job, const CPreviewItem& item, CString* out);
void PreviewItemPagesText(const PrintJob* job, const CPreviewItem& item, CString* out);
// The label, the side of a two-sided job and the plate of an entry that is not composite.
void PreviewItemText(const PrintJob* job, const CPreviewItem& item, CString* out);
