// Where the printer marks of the current cell go, in job units (y up, origin at the paper's
// centre): the crop-mark lines, the registration-mark points, the page-number point and the
// lines of the file-information block with their texts. Both renderings of the marks draw
// from these lists, so the PostScript and the printer marks have one geometry.
#pragma once
#include <cstdint>

struct PrintJob;

// Directions of a crop-mark line, as the printer rendering names them.
enum : int32_t { MARK_DOWN = 0, MARK_RIGHT = 90, MARK_UP = 180, MARK_LEFT = 270 };

// Style bits of one registration mark.
inline constexpr uint32_t MARK_STYLE_SIDE = 1;      // the side orientation of kind 3
inline constexpr uint32_t MARK_STYLE_NEGATIVE = 2;  // white on black
inline constexpr uint32_t MARK_STYLE_MIRRORED = 4;

// Registration mark kinds of markFlags bits 12-16; any other value draws the default kind.
enum : int32_t { MARK_KIND_DEFAULT = 0, MARK_KIND_TARGET = 1, MARK_KIND_SQUARE = 2,
                 MARK_KIND_CENTRE = 3, MARK_KIND_STAR = 4 };

inline constexpr int32_t MARK_REG_DISTANCE = 50800;  // 0.2 inch outside the cell
inline constexpr int32_t MARK_LABEL_LINE = 25400;    // 0.1 inch between label lines
// Below the cell, where the file-information block starts in each rendering.
inline constexpr int32_t MARK_LABEL_BELOW_PS = 71120;
inline constexpr int32_t MARK_LABEL_BELOW_GDI = 50880;
inline constexpr int MARK_LABEL_BYTES = 256;
inline constexpr int MARK_PLATE_LABEL_BYTES = 132;
inline constexpr int MARK_FILE_INFO_LINES = 5;

struct MarkCropLine {
  int32_t x, y;       // the end nearest the cell
  int32_t direction;  // MARK_DOWN ... MARK_LEFT
};

struct MarkRegPoint {
  int32_t x, y;
  uint32_t style;  // MARK_STYLE_* as the printer draws it (the negative bit before negative output)
};

struct MarkLabelLine {
  int32_t x, y;  // the text's baseline start
  int32_t room;  // how far right of x the line may run and still print (0 for none)
  char text[MARK_LABEL_BYTES];
};

// A label line longer than its room is narrowed to fit, down to this factor; beyond it the
// characters that do not fit are left out.
inline constexpr double MARK_LABEL_NARROWEST = 0.5;

// 1 while the marks are drawn for the print preview rather than the printer.
int PrnMarksForPreview(const PrintJob* job);
// 1 when the sheet grid has more than one column or row: the crop marks are small.
int PrnSmallCropMarks(const PrintJob* job);
// The gap between a crop mark and its cell, and the mark's length.
int32_t PrnCropMarkGap(const PrintJob* job);
int32_t PrnCropMarkLength(const PrintJob* job);
// The crop-mark lines of the current cell (eight, or those of the outer edges only); the count.
int PrnCropMarkLines(const PrintJob* job, MarkCropLine out[8]);

// The registration mark kind of the job.
int32_t PrnRegMarkKind(const PrintJob* job);
// The registration marks of the current cell: the four side centres for kind 3, otherwise
// four diagonal corner points in the positive form and four side points in the negative one;
// the count. The mirror bit is set on every mark of a mirrored job.
int PrnRegMarkPoints(const PrintJob* job, MarkRegPoint out[8]);

// Where the page number (PrnCellPageNumber) of the current cell starts.
void PrnPageNumberPoint(const PrintJob* job, int32_t* x, int32_t* y);

// The plate label of the current plate (at least MARK_PLATE_LABEL_BYTES).
void PrnPlateLabelText(const PrintJob* job, char* out, int bytes);
// The colour-management label, or an empty text when no profile is set up.
void PrnColorMgmtLabel(const PrintJob* job, char* out, int bytes);
// The lines of the file-information block of plate pass `pass`, the block starting `below`
// under the cell unless the labels stay inside the printable area; the count. Each line's room
// ends at the printable area's right edge and, unless the labels stay inside the printable
// area, half an inch right of the cell, the room the sheet keeps for marks beside it.
int PrnFileInfoLines(const PrintJob* job, int32_t pass, int32_t below,
                     MarkLabelLine out[MARK_FILE_INFO_LINES]);
// How much of a label line of `count` characters, `width` long in all, fits its `room`: the
// factor its characters are narrowed by (1 when it fits), and the number of characters shown
// at that factor, given the width of each (`advance` of the character at an index).
template <typename Advance>
int PrnLabelFit(int count, int64_t width, int32_t room, Advance advance, double* narrowed) {
  *narrowed = 1.0;
  if (width <= room) return count;
  *narrowed = room > 0 ? double(room) / double(width) : 0.0;
  if (*narrowed >= MARK_LABEL_NARROWEST) return count;
  *narrowed = MARK_LABEL_NARROWEST;
  double used = 0;
  int n = 0;
  for (; n < count && (used + advance(n)) * MARK_LABEL_NARROWEST <= room; ++n) used += advance(n);
  return n;
}
