/*
 * Turns a preview entry into words by joining string resources with names looked up in the job.
 * The label falls to a page name or a sheet number by the kind of job, and the whole line adds the
 * side and then the plate, reworded so that its ending comes first. The pages text is built
 * separately and is no part of that line.
 */
#include "print/preview/item_text.h"

#include <cstring>

#include "foundation/memory/mem_block.h"
#include "foundation/res_string.h"
#include "platform/base/paths.h"
#include "print/plate_list.h"
#include "print/postscript/ps_plate_names.h"
#include "print/preview/preview_items.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"

namespace {

enum : UINT {
  STR_PAGE_LABEL = 13264,  // then one format for each page-naming kind, to 13268
  STR_SHEET_LABEL = 13565,
  STR_FRONT = 13566,
  STR_BACK = 13567,
  STR_PLATE_PREFIX = 13568,
  STR_PLATE_ENDING = 13569,
  STR_PLATE_ENDING_FIRST = 13570,
  STR_PLATE_LEADING = 13571,
  STR_COMPOSITE = 13579,
  STR_SIDE_FORMAT = 13580,
  STR_PAGE_SEPARATOR = 13586,
};
constexpr int32_t kPageNamingKinds = 5;

// The file-name part of the request's name for that page, when it has one.
const char* PageFileName(const PrintRequest* request, int32_t page) {
  // The page number indexes the list directly, so 0 is the first file; a number out of range or an
  // empty entry gives null, and callers then add nothing instead of falling back to the number.
  if (!request->documentNames || page < 0 || page >= request->documentCount) return nullptr;
  return request->documentNames[page] ? PathFileName(request->documentNames[page]) : nullptr;
}

bool NamesPagesByFile(const PrintJob* job) {
  return job->request && (job->request->callerOptions & CALLER_DOCUMENTS);
}

}  // namespace

void PreviewPageName(const PrintJob* job, int32_t page, CString* out) {
  if (NamesPagesByFile(job)) {
    if (const char* file = PageFileName(job->request, page)) *out += file;
    return;
  }
  const int32_t kind = job->request ? job->request->sourceKind : 0;
  // An unknown kind uses the first format: kind 3 loads 13267, while kind 5 or -1 loads 13264.
  const UINT format = STR_PAGE_LABEL + UINT(kind >= 0 && kind < kPageNamingKinds ? kind : 0);
  CString text;
  text.Format(ResLoadString(format), page);
  *out += text;
}

void PreviewItemLabel(const PrintJob* job, const CPreviewItem& item, CString* out) {
  if (PrnJobIsSinglePage(job)) {
    const bool indexed = job->pageList && item.sheet >= 0 && item.sheet < job->pageListCount;
    // Without a usable page list entry the zero-based sheet stands for its page, so sheet 0 is
    // named as page 1.
    PreviewPageName(job, indexed ? job->pageList[item.sheet] : item.sheet + 1, out);
    return;
  }
  CString text;
  text.Format(ResLoadString(STR_SHEET_LABEL), item.sheet + 1);
  *out += text;
}

void PreviewItemSideText(const CPreviewItem& item, CString* out) {
  *out += ResLoadString(item.side ? STR_BACK : STR_FRONT);
}

void PreviewItemPlateText(const PrintJob* job, const CPreviewItem& item, CString* out) {
  if (item.plateMode == PVI_COMPOSITE) {
    *out += ResLoadString(STR_COMPOSITE);
    return;
  }
  if (!(job->outputFlags & OUT_SEPARATIONS) || !job->outputState || !job->outputState->plateList)
    return;
  MemBlock* block = job->outputState->plateList;
  const auto* plates = static_cast<const PlateListData*>(MemBlockLock(block));
  if (!plates) return;
  // Starts empty, so a plate number outside the list adds nothing. The label is copied here, which
  // lets the block be unlocked before the text is used.
  char name[PS_PLATE_NAME_BYTES] = "";
  if (item.plateNumber >= 0 && uint32_t(item.plateNumber) < plates->count)
    PrnPlateColorLabel(&plates->entries[item.plateNumber].color, name);
  MemBlockUnlock(block);
  *out += name;
}

void PreviewItemPagesText(const PrintJob* job, const CPreviewItem& item, CString* out) {
  for (INT_PTR i = 0; i < item.pages.GetSize(); ++i) {
    // The separator depends on the position alone, so a page without a file name still gets one.
    if (i) *out += ResLoadString(STR_PAGE_SEPARATOR);
    const int32_t page = item.pages[i];
    if (NamesPagesByFile(job)) {
      if (const char* file = PageFileName(job->request, page)) *out += file;
    } else {
      CString number;
      number.Format("%d", page);
      *out += number;
    }
  }
}

void PreviewItemText(const PrintJob* job, const CPreviewItem& item, CString* out) {
  PreviewItemLabel(job, item, out);
  if (job->sheetLayout && job->sheetLayout->twoSided) {
    CString side, part;
    PreviewItemSideText(item, &side);
    part.Format(ResLoadString(STR_SIDE_FORMAT), side.GetString());
    *out += part;
  }
  if (item.plateMode == PVI_COMPOSITE) return;
  CString plate;
  PreviewItemPlateText(job, item, &plate);
  // A leading word goes; a name with the ending gets the ending's word in front instead.
  CString leading = ResLoadString(STR_PLATE_LEADING);
  // Points into `plate`, which must stay unchanged until `rest` has copied the remainder.
  const char* name = plate.GetString();
  if (leading.GetLength() && std::strncmp(name, leading, size_t(leading.GetLength())) == 0)
    name += leading.GetLength();
  CString rest = name;
  const CString ending = ResLoadString(STR_PLATE_ENDING);
  const int n = rest.GetLength(), e = ending.GetLength();
  *out += ResLoadString(STR_PLATE_PREFIX);
  // An empty ending would match any name, hence the test of `e`. With 12 characters and an ending
  // of 5, the first 7 are kept after the ending's word.
  if (e && n >= e && std::strcmp(rest.GetString() + n - e, ending) == 0) {
    *out += ResLoadString(STR_PLATE_ENDING_FIRST);
    *out += CString(rest.GetString(), n - e);
  } else {
    *out += rest;
  }
}
