/*
 * Stores named papers, each a section of the print settings file, and applies them to the job:
 * rows, columns, gaps, margins and layout flags, but not the paper's own size. PaperSave and
 * PaperLoad must use the same key for each field, or a paper would not come back as it was stored.
 * PaperSelectByName handles a choice by name: it loads that paper or resets the job to the
 * printer's own.
 */
#include "print/paper_store.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"

namespace {

// Upper limit for lengths read from the store. Two margins at this limit add up to 914400000, so
// PaperAutoGaps can subtract both from a paper size of 0 or more within 32 bits.
constexpr int32_t kLengthMax = 457200000;

// Reads `key` into `field` held to `low`..`high`; whether it was there.
bool ReadHeld(const std::string& section, UINT key, int32_t low, int32_t high, int32_t* field) {
  // A missing key leaves the field as it is; a stored 0 for rows comes back as 1.
  int32_t value = 0;
  if (!PrnStyleGetInt(PrnSettingsPath(), section.c_str(), key, &value)) return false;
  *field = std::clamp(value, low, high);
  return true;
}

void ReadBit(const std::string& section, UINT key, uint32_t bit, uint32_t* flags) {
  int32_t value = 0;
  if (PrnStyleGetInt(PrnSettingsPath(), section.c_str(), key, &value))
    *flags = value ? (*flags | bit) : (*flags & ~bit);
}

}  // namespace

int PaperEnum(PrintJob*, void* context, PaperProc proc) {
  return PrnStyleEnumSections(PrnSettingsPath(), ResLoadString(PRN_STR_PAPER_SECTION), context, proc);
}

int PaperExists(PrintJob*, const char* name) {
  return PrnStyleSectionExists(PrnSettingsPath(), ResLoadString(PRN_STR_PAPER_SECTION), name);
}

int PaperLoad(PrintJob* job, const char* name) {
  // Checked before any field is written, so an unknown name leaves the job unchanged.
  if (!PaperExists(job, name)) return 0;
  const std::string section = std::string(ResLoadString(PRN_STR_PAPER_SECTION)) + name;
  ReadHeld(section, PRN_KEY_PAPER_ROWS, 1, PRN_PAPER_MAX_CELLS, &job->rows);
  ReadHeld(section, PRN_KEY_PAPER_COLUMNS, 1, PRN_PAPER_MAX_CELLS, &job->columns);
  ReadHeld(section, PRN_KEY_PAPER_GAP_X, 0, kLengthMax, &job->gapX);
  ReadHeld(section, PRN_KEY_PAPER_GAP_Y, 0, kLengthMax, &job->gapY);
  ReadHeld(section, PRN_KEY_PAPER_MARGIN_LEFT, 0, kLengthMax, &job->marginLeft);
  ReadHeld(section, PRN_KEY_PAPER_MARGIN_RIGHT, 0, kLengthMax, &job->marginRight);
  ReadHeld(section, PRN_KEY_PAPER_MARGIN_TOP, 0, kLengthMax, &job->marginTop);
  ReadHeld(section, PRN_KEY_PAPER_MARGIN_BOTTOM, 0, kLengthMax, &job->marginBottom);
  ReadBit(section, PRN_KEY_PAPER_CENTRE, DEV_CENTRE, &job->deviceFlags);
  ReadBit(section, PRN_KEY_PAPER_EQUAL_MARGINS, DEV_EQUAL_MARGINS, &job->deviceFlags);
  ReadBit(section, PRN_KEY_PAPER_EVEN_GAPS, DEV_LAYOUT_OPTION, &job->deviceFlags);
  ReadBit(section, PRN_KEY_PAPER_SAME_PAGES, OUT_SAME_PAGES, &job->outputFlags);
  ReadBit(section, PRN_KEY_PAPER_NO_SHRINK, DEV_NO_SHRINK, &job->deviceFlags);
  if (job->deviceFlags & DEV_CENTRE) PrnCentreContent(job);
  // Runs last, as it works from the rows, columns and margins loaded above; its results replace
  // the gaps read from the store.
  if (job->deviceFlags & DEV_LAYOUT_OPTION) PaperAutoGaps(job);
  return 1;
}

int PaperSave(PrintJob* job, const char* name) {
  const std::string section = std::string(ResLoadString(PRN_STR_PAPER_SECTION)) + name;
  const char* file = PrnSettingsPath();
  const auto put = [&](UINT key, int32_t value) {
    // Negative values are stored as 0, since the key is written as unsigned.
    PrnStyleSetUInt(file, section.c_str(), key, uint32_t(std::max(value, 0)));
  };
  const auto bit = [](uint32_t flags, uint32_t mask) { return (flags & mask) ? 1 : 0; };
  put(PRN_KEY_PAPER_ROWS, job->rows);
  put(PRN_KEY_PAPER_COLUMNS, job->columns);
  put(PRN_KEY_PAPER_GAP_X, job->gapX);
  put(PRN_KEY_PAPER_GAP_Y, job->gapY);
  put(PRN_KEY_PAPER_MARGIN_LEFT, job->marginLeft);
  put(PRN_KEY_PAPER_MARGIN_RIGHT, job->marginRight);
  put(PRN_KEY_PAPER_MARGIN_TOP, job->marginTop);
  put(PRN_KEY_PAPER_MARGIN_BOTTOM, job->marginBottom);
  put(PRN_KEY_PAPER_CENTRE, bit(job->deviceFlags, DEV_CENTRE));
  put(PRN_KEY_PAPER_EQUAL_MARGINS, bit(job->deviceFlags, DEV_EQUAL_MARGINS));
  put(PRN_KEY_PAPER_EVEN_GAPS, bit(job->deviceFlags, DEV_LAYOUT_OPTION));
  put(PRN_KEY_PAPER_SAME_PAGES, bit(job->outputFlags, OUT_SAME_PAGES));
  put(PRN_KEY_PAPER_NO_SHRINK, bit(job->deviceFlags, DEV_NO_SHRINK));
  return 1;
}

// Only the store changes; the job keeps its values, paperName and paperIndex.
int PaperDelete(PrintJob*, const char* name) {
  const std::string section = std::string(ResLoadString(PRN_STR_PAPER_SECTION)) + name;
  return PrnStyleDeleteSection(PrnSettingsPath(), section.c_str()) ? 1 : 0;
}

int PaperSelectByName(PrintJob* job, const char* name) {
  if (!name || !name[0]) return 0;
  if (std::strcmp(name, ResLoadString(PRN_STR_PRINTER_PAPER)) == 0) {
    PrnPaperReset(job);
    job->paperIndex = 0;
  } else {
    // Fails before paperIndex or paperName change, so the former choice stays.
    if (!PaperLoad(job, name)) return 0;
    // The paper list shows the printer's own paper first, then the store's in its order.
    struct Place {
      const char* name;
      int32_t index, found;
    } place = {name, 1, 0};
    // With stored papers A, B, C, choosing B gives 2. The first match counts, and the index stays
    // 0 if no name matches.
    PaperEnum(job, &place, [](void* context, const char* stored) {
      auto* p = static_cast<Place*>(context);
      if (!p->found && std::strcmp(stored, p->name) == 0) p->found = p->index;
      ++p->index;
      return 1;
    });
    job->paperIndex = place.found;
  }
  lstrcpynA(job->paperName, name, sizeof job->paperName);
  return 1;
}

void PaperAutoGaps(PrintJob* job) {
  const int32_t across = job->paperWidth - job->marginLeft - job->marginRight;
  const int32_t down = job->paperHeight - job->marginTop - job->marginBottom;
  // Taken once before either gap changes, so both gaps are worked out from the same state.
  const ImposeSize size = PrnContentFitted(job, across, down);
  job->gapY = PrnEvenGap(job->gapY, job->rows, size.height, down);
  job->gapX = PrnEvenGap(job->gapX, job->columns, size.width, across);
}

// Back to one page cell without margins. The gaps and the centring flag keep their values, and
// OUT_SAME_PAGES again follows from whether the list has a single page.
void PrnPaperReset(PrintJob* job) {
  job->columns = job->rows = 1;
  job->marginLeft = job->marginTop = job->marginRight = job->marginBottom = 0;
  job->deviceFlags &= ~DEV_NO_SHRINK;
  job->outputFlags = (job->outputFlags & ~OUT_SAME_PAGES) | (job->pageListCount == 1 ? OUT_SAME_PAGES : 0);
}
