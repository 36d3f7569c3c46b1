/*
 * Lists the plates a view shows and switches the print flags when a separation option changes.
 * Turning an option on first saves each plate's print flag in its enabled flag and then raises
 * further plates; turning it off copies the saved flags back. The job's option flag must already
 * have its new value when the switch function is called.
 */
#include "print/plate_options.h"

#include "foundation/memory/mem_block.h"
#include "foundation/report.h"
#include "print/plate_list.h"
#include "print/print_job.h"

namespace {

PlateListData* LockPlates(const PrintJob* job, int line) {
  MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
  auto* d = block ? static_cast<PlateListData*>(MemBlockLock(block)) : nullptr;
  if (!d) ReportError(REPORT_CODE_BLOCK_LOCK, __FILE__, line, nullptr, 1);
  return d;
}

// Call only after LockPlates has returned a list, as the pointers are not tested again.
void Unlock(const PrintJob* job) { MemBlockUnlock(job->outputState->plateList); }

// Overwrites the previously saved choice, so it must run before any flag is raised and only once
// per switch; a second run would save the override as the choice.
void KeepChoices(PlateListData* d) {
  for (uint32_t k = 0; k < d->count; ++k)
    d->entries[k].flags = (d->entries[k].flags & ~PLATE_ENABLED) |
                          ((d->entries[k].flags & PLATE_PRINT) ? PLATE_ENABLED : 0);
}

void RestoreChoices(PlateListData* d) {
  for (uint32_t k = 0; k < d->count; ++k)
    d->entries[k].flags = (d->entries[k].flags & ~PLATE_PRINT) |
                          ((d->entries[k].flags & PLATE_ENABLED) ? PLATE_PRINT : 0);
}

}  // namespace

int PrnListedPlates(const PrintJob* job, const PlateListData* list, int32_t* plates, int capacity) {
  int n = 0;
  auto add = [&](uint32_t from, uint32_t end) {
    for (uint32_t k = from; k < end && k < list->count; ++k)
      if (n < capacity) plates[n++] = int32_t(k);
  };
  if (job->markFlags & MARK_SIX_COLOUR) {
    add(PLATE_FIRST_INK, PLATE_FIRST_SPOT);
  } else if (job->outputFlags & OUT_PROCESS_PLATES) {
    add(0, PLATE_FIRST_INK);
  } else if (job->deviceFlags & DEV_SPOT_PLATES_ONLY) {
    add(PLATE_FIRST_SPOT, list->count);
  } else {
    // Twelve plates with no option set give 0 to 3, 10 and 11, and the result is 6.
    add(0, PLATE_FIRST_INK);
    add(PLATE_FIRST_SPOT, list->count);
  }
  return n;
}

void PrnPlatesSpotToProcess(PrintJob* job) {
  PlateListData* d = LockPlates(job, __LINE__);
  if (!d) return;
  if (job->outputFlags & OUT_PROCESS_PLATES) {
    KeepChoices(d);
    for (uint32_t s = PLATE_FIRST_SPOT; s < d->count; ++s) {
      const ColorRec cmyk = PrnPlateCmyk(job->colorContext, &d->entries[s].color);
      for (int k = 0; k < 4; ++k)
        if (cmyk.comp[k]) d->entries[k].flags |= PLATE_PRINT;
    }
  } else {
    RestoreChoices(d);
  }
  Unlock(job);
}

void PrnPlatesSixColour(PrintJob* job) {
  PlateListData* d = LockPlates(job, __LINE__);
  if (!d) return;
  if (job->markFlags & MARK_SIX_COLOUR) {
    KeepChoices(d);
    for (uint32_t k = PLATE_FIRST_INK; k < PLATE_FIRST_SPOT && k < d->count; ++k)
      d->entries[k].flags |= PLATE_PRINT;
  } else {
    RestoreChoices(d);
  }
  Unlock(job);
}
