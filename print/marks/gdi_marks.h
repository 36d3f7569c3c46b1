// The printer marks drawn on the job's printer (output mode 0) through the device layer, each
// in a mapping of its own about its point, with stock pens and brushes; label text is drawn as
// glyph outlines in the label font. Negative output draws white for black (not in the print
// preview) and a mirrored job draws every mark mirrored. The device's state is as it was
// afterwards, and every pen, brush and font made is deleted.
#pragma once
#include <cstdint>

#include "platform/gdi/gdi_types.h"

struct ColorRec;
struct FsFont;
struct PrintJob;

// Lengths of the crop marks in their mapping of 182880 units an inch: 1/3 and 1/9 inch.
inline constexpr int32_t MARK_GDI_CROP_LONG = 60960;
inline constexpr int32_t MARK_GDI_CROP_SHORT = 20320;
inline constexpr int32_t MARK_LABEL_HEIGHT = 22860;      // 0.09 inch
inline constexpr int32_t MARK_BAR_LABEL_HEIGHT = 19050;  // 0.075 inch

void PrnDrawCropMarks(PrintJob* job);
// One crop-mark line from the job point (x, y) in `direction` (MARK_DOWN ... MARK_LEFT),
// `length` in 1/182880 inch.
void PrnDrawCropMark(PrintJob* job, int32_t x, int32_t y, int32_t direction, int32_t length);
void PrnDrawPageNumber(PrintJob* job);
void PrnDrawSheetMarks(PrintJob* job, int32_t pass);
void PrnDrawRegistrationMarks(PrintJob* job);
// One registration mark of the job's kind centred on the job point, MARK_STYLE_* bits.
void PrnDrawRegistrationMark(PrintJob* job, int32_t x, int32_t y, uint32_t style);
// The box of half-size r about the mark's logical origin, snapped to device pixels and one
// pixel wider and higher so that a figure drawn in it is symmetric on the device.
void PrnMarkBox(const PrintJob* job, int32_t r, RECT* out);
void PrnDrawFileInfo(PrintJob* job, int32_t pass);

// The label font (or the bar labels' smaller one) in job units; null when no face loads.
FsFont* PrnLabelFontCreate(int32_t height);
// One label line with its baseline starting at the logical point (x, y): `color`, or black
// (white with negative output).
void PrnDrawLabelText(PrintJob* job, FsFont* font, int32_t x, int32_t y, const char* text,
                      int length, const ColorRec* color);

// The colour bar of a plate in an ink (MARK_INK_*), and the density strip: through the job's
// device chain when printing, so that colours are converted, or drawn directly.
void PrnDrawColorBar(PrintJob* job, int plate, int32_t ink);
void PrnDrawDensityPatchesChain(PrintJob* job);
void PrnDrawDensityPatchesGdi(PrintJob* job);
