// Framing of a PostScript job: the header comments, prolog, setup and job parameters, the page
// and tile framing, the page transform and the trailer with the document's colour comments.
// Output modes 1 (printer by pass-through) and 2 (a file); every write cancels on failure.
#pragma once
#include <cstdint>

struct PrintJob;
struct RectL;

// 1 when header, prolog and setup went out.
int PsBeginJob(PrintJob* job);
int PsEndJob(PrintJob* job);
int PsBeginPage(PrintJob* job);
int PsEndPage(PrintJob* job);
// `out` (may be null) receives the page area in job units.
int PsBeginTile(PrintJob* job, int tile, RectL* out);
int PsEndTile(PrintJob* job, int tile);
// Scales in percent, negative for a mirrored axis; nothing in mode 2.
int PsWritePageTransform(PrintJob* job, int32_t offsetX, int32_t offsetY, double scaleX,
                         double scaleY);
// Exchanges the job's portrait and landscape geometry.
void PrnJobSwapOrientation(PrintJob* job);
int PsWriteColorComments(PrintJob* job);
// The trailer's resource lines of the fonts, each name once: the supplied ones continue the
// supplied-resources line, the needed ones get a line of their own.
int PsWriteFontComments(PrintJob* job);
