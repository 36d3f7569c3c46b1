/*
 * Queues a repaint of the job's preview window without erasing its background.
 */
#include "print/ui/preview_repaint.h"

#include "platform/user/paint.h"
#include "print/print_job.h"

void PrnPreviewInvalidate(HWND, PrintJob* job, int) {
  if (job && job->previewWindow) InvalidateRect(job->previewWindow, nullptr, FALSE);
}
