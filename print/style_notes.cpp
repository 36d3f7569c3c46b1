/*
 * Raises a job's modified-style flag when the changed setting's bit is set in its style mask.
 */
#include "print/style_notes.h"

#include "print/print_job.h"

void PrnNoteSettingChanged(PrintJob* job, HWND, int32_t setting) {
  if (!job || setting < 0 || setting >= PRN_STYLE_SETTINGS) return;
  // Setting 10 is bit 2 of byte 1.
  if (!(job->styleMask[setting / 8] & (1u << (setting % 8)))) return;
  job->deviceFlags |= DEV_STYLE_MODIFIED;
}
