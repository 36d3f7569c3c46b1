// The printer marks as PostScript commands of the job's stream (output mode 1): each mark one
// command that a procedure of the marks prolog draws, in page coordinates. A failed write
// cancels the job, and every later write does nothing.
#pragma once
#include <cstdint>

struct PrintJob;

inline constexpr int MARK_PROC_NAME_BYTES = 12;

void PsWriteCropMarks(PrintJob* job);
void PsWritePageNumber(PrintJob* job);
// The sheet marks of plate pass `pass` (from 0).
void PsWriteSheetMarks(PrintJob* job, int32_t pass);
void PsWriteRegistrationMarks(PrintJob* job);
void PsWriteFileInfo(PrintJob* job, int32_t pass);
void PsWriteColorBar(PrintJob* job, int plate);
void PsWriteDensityPatches(PrintJob* job);
// The prolog procedure of the job's registration mark kind into `out`; 1 for the centre marks
// of kind 3, which come in an upright and a side orientation.
int PrnRegMarkProc(const PrintJob* job, char* out);
