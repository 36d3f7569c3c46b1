/*
 * Turns the job's page-range choice into job->pageList, the page numbers that measuring walks.
 * PrnJobBuildPageList picks the source by the range bits in outputFlags; for a typed range it
 * calls PrnParsePageRange, which splits the text with PrnRangeToken and collects the pages in a
 * growing buffer. A finished rebuild ends by fitting the page table's placements to the new list.
 * The functions at the end only read the list and the job's cursors.
 */
#include "print/page_list.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/user/msgbox.h"
#include "print/page_table.h"
#include "print/print_job.h"
#include "print/print_strings.h"
#include "print/sheet_layout.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The pages found so far; grows past its first 1000 entries as a text names more.
struct PageBuffer {
  int32_t* pages = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;

  // `capacity` must be set with the first block before Add is called: growth doubles it, and twice
  // 0 would leave no room. From 1000 it goes to 2000, then 4000.
  bool Add(int32_t page) {
    if (count == capacity) {
      const int32_t grown = capacity * 2;
      auto* more = static_cast<int32_t*>(MemRealloc(pages, sizeof(int32_t) * size_t(grown)));
      if (!more) return false;
      pages = more;
      capacity = grown;
    }
    pages[count++] = page;
    return true;
  }
};

void NoMemory(HWND owner, const PrintJob* job, UINT style) {
  ReportMessageBox(owner, ResLoadString(PRN_STR_NO_MEMORY), job->title, style);
}

}  // namespace

// `digits` needs room for maxDigits + 1 characters. "3 - 7" comes apart as 3 with '-', then 7 with
// 0; "3 5" gives 3 with 0, as the 5 starts the next token. Each call on unfinished text consumes
// something, so the parser's loop ends.
const char* PrnRangeToken(const char* text, char* digits, int maxDigits, char* separator) {
  while (IsBlank(*text)) ++text;
  int n = 0;
  while (n < maxDigits && IsDigit(*text)) digits[n++] = *text++;
  digits[n] = 0;
  while (IsBlank(*text)) ++text;
  *separator = 0;
  if (*text && !IsDigit(*text)) *separator = *text++;
  return text;
}

int PrnPageParityOk(int32_t page, int32_t parity) {
  if (parity == 1) return page % 2 == 1;
  if (parity == 2) return page % 2 == 0;
  return 1;
}

int32_t* PrnParsePageRange(HWND owner, PrintJob* job, const char* text, int32_t* count,
                           int32_t parity) {
  if (!text) return nullptr;
  const int32_t pageCount = *count;
  PageBuffer found;
  found.pages = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * PRN_RANGE_FIRST_LIST));
  if (!found.pages) {
    NoMemory(owner, job, MB_OK);
    return nullptr;
  }
  found.capacity = PRN_RANGE_FIRST_LIST;
  auto fail = [&]() -> int32_t* {
    MemFree(found.pages);
    *count = 0;
    return nullptr;
  };

  char pending = 0;  // '-' or '~' while a range waits for its end
  // Number of the last token, the start of a range once '-' or '~' follows; -1 when that token had
  // no digits.
  int32_t previous = -1;
  const char* p = text;
  // Runs once more at the end of the text while a range is open, so "5-" still gets closed: with 8
  // pages it gives 5, 6, 7, 8.
  while (*p || pending) {
    char digits[PRN_RANGE_DIGITS + 1];
    char separator = 0;
    p = PrnRangeToken(p, digits, PRN_RANGE_DIGITS, &separator);
    int32_t number = -1;
    if (digits[0]) {
      number = 0;
      for (const char* d = digits; *d; ++d) number = number * 10 + (*d - '0');
    }
    if (pending) {
      // The range ends at the number, or without one at the last page (for an alternate
      // range the last of the start's parity).
      const bool alternate = pending == '~';
      const int32_t start = previous >= 0 ? previous : 1;
      int32_t end = number >= 0 ? std::min(number, pageCount) : pageCount;
      // "2~" with 9 pages: 9 - 2 is odd, so the end moves to 8 and the range gives 2, 4, 6, 8.
      if (alternate && number < 0 && (end - start) % 2 != 0) end -= end > start ? 1 : -1;
      // A start above the end counts down: "7-3" gives 7, 6, 5, 4, 3. An alternate range keeps its
      // start's parity and ignores `parity`.
      const int32_t step = (end < start ? -1 : 1) * (alternate ? 2 : 1);
      for (int32_t page = start; step > 0 ? page <= end : page >= end; page += step)
        if (page >= 1 && page <= pageCount && (alternate || PrnPageParityOk(page, parity)))
          if (!found.Add(page)) return fail();
      pending = 0;
      previous = number;
      if (separator == '-' || separator == '~') pending = separator;
      else if (separator && !std::strchr(",.:;", separator)) return fail();
      continue;
    }
    switch (separator) {
      case 0: case ',': case '.': case ':': case ';':
        if (number >= 1 && number <= pageCount && PrnPageParityOk(number, parity))
          if (!found.Add(number)) return fail();
        break;
      case '-': case '~': pending = separator; break;
      default: return fail();
    }
    previous = number;
  }
  if (found.count == 0) return fail();
  auto* pages = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * size_t(found.count)));
  if (!pages) {
    NoMemory(owner, job, MB_OK | MB_ICONSTOP);
    return fail();
  }
  std::memcpy(pages, found.pages, sizeof(int32_t) * size_t(found.count));
  MemFree(found.pages);
  *count = found.count;
  return pages;
}

void PrnJobBuildPageList(PrintJob* job) {
  MemFree(job->pageList);
  job->pageList = nullptr;
  const PrintRequest* request = job->request;
  if (!request) return;
  // Kept to see below whether the count changed; with the same count OUT_SAME_PAGES keeps its
  // present value.
  const int32_t before = job->pageListCount;
  const uint32_t kind = (job->outputFlags & OUT_RANGE_MASK) >> OUT_RANGE_SHIFT;
  auto make = [&](int32_t n) {
    // At least one entry, so an empty selection still has a list and a null pointer means that
    // memory ran out.
    job->pageList = static_cast<int32_t*>(MemCalloc(size_t(std::max(n, 1)), sizeof(int32_t)));
    return job->pageList != nullptr;
  };
  if (request->callerOptions & CALLER_DOCUMENTS) {
    job->pageListCount = 1;
    if (make(1))
      job->pageList[0] = request->currentIndex < 0 || request->currentIndex >= request->documentCount
                             ? 0
                             : request->currentIndex;
  } else if (kind == 1) {
    job->pageListCount = std::max(request->selectedCount, 0);
    if (make(job->pageListCount))
      for (int32_t i = 0; i < job->pageListCount; ++i)
        job->pageList[i] = request->selectedPages ? request->selectedPages[i] : i + 1;
  } else if (kind == 2) {
    job->pageListCount = 1;
    if (make(1)) job->pageList[0] = request->currentIndex;
  } else if (kind == 3 && job->pageRangeText) {
    // The count goes in as the highest page allowed and comes back as the number of pages found.
    job->pageListCount = job->lastPage - job->firstPage + 1;
    job->pageList = PrnParsePageRange(request->ownerWindow, job, job->pageRangeText,
                                      &job->pageListCount, job->pageParity);
  } else {
    // A typed range without a text falls back to the whole document, and its range bits are
    // cleared to match.
    if (kind == 3)
      job->outputFlags = (job->outputFlags & ~(OUT_RANGE_MASK | OUT_DEVICE_OPTION)) | OUT_DIALOG;
    job->pageListCount = request->pageCount;
    const int32_t n = std::max(request->pageCount, job->lastPage - job->firstPage + 1);
    if (make(n))
      for (int32_t i = 0; i < n; ++i) job->pageList[i] = job->firstPage + i;
  }
  if (!job->pageList) job->pageListCount = 0;
  if (job->pageListCount != before)
    job->outputFlags = (job->outputFlags & ~OUT_SAME_PAGES) |
                       (job->pageListCount == 1 ? OUT_SAME_PAGES : 0);
  // Needs the final list, since a page gets one placement for each time the list names it.
  PrnPageTableResize(job);
}

int32_t PrnCurrentPagePosition(const PrintJob* job) {
  if (PrnJobIsSinglePage(job) && job->sheetCursor) return job->sheetCursor->sheet;
  return 0;
}

// A listed page without a record gets the first record, as PrnPageIndexOf answers 0 for it.
PrintPageRec* PrnCurrentPageRec(PrintJob* job) {
  if (!job->pageList || !job->sheetCursor || !job->pageRecs) return nullptr;
  const int32_t position = PrnCurrentPagePosition(job);
  if (position < 0 || position >= job->pageListCount) return nullptr;
  return &job->pageRecs[PrnPageIndexOf(job, job->pageList[position])];
}

// With the list 3, 7 and markPage 1 the answer is 7; for a documents job it is 2, the position
// counted from 1.
int32_t PrnCellPageNumber(const PrintJob* job) {
  if (!job->cellCursor) return -1;
  const int32_t k = job->cellCursor->markPage;
  if (k < 0) return -1;
  if (job->request && (job->request->callerOptions & CALLER_DOCUMENTS)) return k + 1;
  return job->pageList && k < job->pageListCount ? job->pageList[k] : -1;
}
