// Overprint and trapping decisions for separations and print files: which fills and outlines
// overprint the plates beneath them, and the trap outline that spreads a solid fill. The
// overprint table is process-wide and rebuilt at the start of every plate page.
#pragma once
#include <cstdint>

struct ColorRec;
struct FillDesc;
struct PenDesc;
struct PrintJob;

// PsApplyOverprint's answer.
inline constexpr int PS_OVERPRINT_FILL = 1;
inline constexpr int PS_OVERPRINT_OUTLINE = 2;

void PsPrepareOverprint(const PrintJob* job);
// Which of the fill (solid fills only) and the outline overprint; 0 for jobs that neither
// separate nor write a file.
int PsApplyOverprint(const PrintJob* job, const FillDesc* fill, const PenDesc* pen, int isText);
int PsPlateOverprints(const PrintJob* job, const ColorRec* color, int isText);
int PsBlackOverprints(const PrintJob* job, const ColorRec* color);
// Turns an empty outline of a solid fill into an overprinting trap in the fill's colour; 1 when
// it did. `fillOverprints` is the fill's own decision.
int PsMakeTrapPen(const PrintJob* job, const FillDesc* fill, PenDesc* pen, int fillOverprints,
                  int isText, int32_t textSize);
