// The progress of a print job: the units of work counted against the job's total, the modeless
// progress window with its bar, lines and Cancel, and the cancel tests that the drawing code
// asks while a job prints or a preview draws. The window belongs to the job's output state.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct PrintJob;
struct PrintRequest;

inline constexpr int PRN_PROGRESS_DIALOG = 12294;
inline constexpr int PRN_ID_PROGRESS_BAR = 5390;
inline constexpr int PRN_ID_PROGRESS_PERCENT = 5391;
inline constexpr int PRN_ID_PROGRESS_PAGE = 5392;
inline constexpr int PRN_ID_PROGRESS_PLATE = 5393;
inline constexpr int PRN_ID_PROGRESS_TILE = 5394;
inline constexpr int PRN_ID_PROGRESS_PRINTER = 5395;
// Sent to the window with the percentage done in wParam.
inline constexpr UINT PRN_MSG_PROGRESS = 20481;

// Sets up the job's progress and, unless the request's own cancel query decides, opens the
// window over the owner (disabled while it is up); 0 when a window is already up or it cannot
// be made.
int32_t PrnProgressCreate(HWND owner, PrintJob* job);
int32_t PrnProgressDestroy(PrintJob* job);
void PrnProgressTotal(PrintJob* job);
void PrnProgressTotalTiles(PrintJob* job);
// 0..99.
int32_t PrnProgressPercent(PrintJob* job);
// Takes the device chain's unit count into the done units; 1 when the percentage is a multiple
// of 4.
int32_t PrnProgressFromChain(PrintJob* job, int32_t* percentOut);
// Lets the window work and moves its bar; 0 when the job was already cancelled.
int32_t PrnProgressUpdate(PrintJob* job, int32_t percent);
// As PrnProgressUpdate, then the page, plate and tile lines: the texts given, else the job's.
int32_t PrnProgressUpdateTexts(PrintJob* job, int32_t percent, int32_t page, const char* pageText,
                               const char* plateText, const char* tileText);
void PrnProgressLines(PrintJob* job, int32_t page);
// One unit done; non-zero to stop.
int32_t PrnProgressStep(PrintJob* job);
// Asked while the job's chain draws; non-zero to stop.
int32_t PrnQueryCancel(PrintJob* job);
// Asked by the page callback of the print command; non-zero to stop.
int32_t PrnQueryCancelFromRequest(PrintRequest* request);
// The preview's cancel test: a look at the pending messages at most every 100 ms; non-zero to
// stop (the job is then cancelled).
int32_t PrnPreviewPollCancel(PrintJob* job);
INT_PTR PrnProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
