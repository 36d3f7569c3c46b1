// Graphics-state writers of the PostScript stream: colours as the current plate sees them,
// halftone screens, pens and transformations, each as numbers and a prolog procedure.
#pragma once
#include <cstdint>

struct ColorRec;
struct Matrix2D;
struct PenDesc;
struct PrintJob;
struct ScreenSpec;

// Screen kinds: the printer's own, two built-in spot functions, one of the texture file.
enum : int { PS_SCREEN_PRINTER = 0, PS_SCREEN_ROUND = 1, PS_SCREEN_LINE = 2, PS_SCREEN_FILE = 3 };

struct PsScreenSpec {
  uint8_t kindFlag;  // kind in the low 7 bits, the flag in the top bit
  double angle;      // degrees
  double frequency;  // lines per inch
  int16_t definition;
};

// The record's kind (wordA), flag (wordB bit 0), angle in tenths of a degree and frequency.
void PsScreenFromSettings(const ScreenSpec* settings, PsScreenSpec* spec);
// The job's screen with the angle and frequency of the plate that prints `color`.
void PsScreenForColor(const PrintJob* job, const ColorRec* color, PsScreenSpec* spec);
// `letter` "D" sets the page's screen, "G" and "g" those of strokes and fills.
int PsWriteScreen(PrintJob* job, const PsScreenSpec* spec, char letter);
// `which` 0 stroke ("K", "X"), 1 fill ("k", "x").
int PsWriteColor(PrintJob* job, const ColorRec* color, int withOperator, int which);
// The plate being printed with separations, else the registration colour (all four inks).
int PsCurrentPlateColor(const PrintJob* job, ColorRec* out);
int PsWritePen(PrintJob* job, const PenDesc* pen);
// [a b c d tx ty]; `toPoints` converts all six from 1/254000 inch.
int PsWriteMatrix(PrintJob* job, const Matrix2D* matrix, int toPoints);
int PsWriteLinear(PrintJob* job, const Matrix2D* matrix);
