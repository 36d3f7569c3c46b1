// Printing's side of the preview: a preview of the request's job, or of the print dialog's
// working job, run modally until the user closes it or chooses Print; and the hook that lets
// the print dialog offer its Preview button. The preview object lives only while it runs.
#pragma once
#include <cstdint>

struct PrintJob;
struct PrintRequest;

inline constexpr unsigned PRV_ACCELERATORS = 12289;

// Lets the print dialog's Preview button run PrnPreviewFromDialog, and the options page's marks
// button the marks and sheet dialog.
void PrvInstallPreview();
// Previews a begun working copy of the request's job, then takes its settings into the
// request's job and ends it.
void PrnRunPreview(PrintRequest* request);
// Previews the print dialog's working job: PRV_RESULT_PRINT when the user chose Print,
// PRV_RESULT_CLOSED when the preview was closed or could not open.
int32_t PrnPreviewFromDialog(PrintRequest* request, PrintJob* job);
// Lays the job's sheets out, opens the preview and runs it modally; its answer. The loop ends
// on the end message posted to the preview's own windows, or on a quit message (0, the quit
// posted again for the program's own loop).
int32_t PrnPreviewLoop(PrintRequest* request, PrintJob* job);
// The job's preview object, opened; false when it could not open (nothing is left then).
bool PrnPreviewCreate(PrintJob* job);
void PrnPreviewDestroy(PrintJob* job);
void PrnPreviewHide(PrintJob* job);
