// The ink description of a multi-ink (monotone to quadtone) image: up to four inks, each with
// its colour and a curve of control points turned into a 256-entry coverage table, and the
// overprint colours of their overlaps; and the display colours of the 256 grey levels. A set
// is one allocation owning its point nodes; whoever creates or copies one frees it with
// ToneCurvesFree. The two file forms and the flat block are in color/tone_curve_files.h.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

inline constexpr int TONE_MAX_INKS = 4;
inline constexpr int TONE_OVERPRINTS = 11;
inline constexpr int TONE_LEVELS = 256;
inline constexpr int TONE_MAX_X = 255;
inline constexpr int TONE_MAX_Y = 100;
inline constexpr int TONE_MAX_POINTS = 255;  // the count is one byte
inline constexpr int TONE_NEAR_X = 7;        // how near a point counts as at a place in x
inline constexpr int TONE_NEAR_Y = 2;        // and in y

// One control point: an ink level 0..255 and its coverage in percent 0..100.
struct ToneCurvePoint {
  int16_t x;
  int16_t y;
  ToneCurvePoint* next;
  ToneCurvePoint* prev;
};

// One ink: a list of points sorted by x between two end points that are never removed, the
// coverage percent of every ink level, and the ink's colour.
struct ToneCurveChannel {
  uint8_t pointCount;
  ToneCurvePoint* first;
  ToneCurvePoint* last;
  int32_t table[TONE_LEVELS];
  ColorRec inkColor;
};

// Cyan, magenta, yellow and black in percent; sums of ink percentages that may pass 100.
struct InkOverprint {
  int32_t cmyk[4];
};

// Overprints of the ink combinations, inks numbered from 0 in channel order: 0 = 0+1, 1 = 0+2,
// 2 = 0+3, 3 = 1+2, 4 = 1+3, 5 = 2+3, 6 = 0+1+2, 7 = 0+1+3, 8 = 0+2+3, 9 = 1+2+3, 10 = all four.
struct ToneCurveSet {
  ToneCurveChannel channels[TONE_MAX_INKS];
  InkOverprint overprints[TONE_OVERPRINTS];
  uint8_t inkCount;       // 1..4; the channels beyond it keep their data but take no part
  int32_t useOverprints;  // 1: overlaps coloured by the table; 0: inks simply add
};

// The inks of overprint entry e as bits (bit i: ink i).
int ToneOverprintInks(int entry);

// A new set: every channel from (0, 0) to (255, 100) with its linear table, the inks spot
// colours 4, 1, 2 and 3 of the catalogue, one ink, overprints on and at their defaults. Null
// when memory runs out (reported, code 1000).
ToneCurveSet* ToneCurvesCreate();
// Frees the points and the set and clears the pointer; 1.
int ToneCurvesFree(ToneCurveSet*& set);
// A new set equal to `set`, or null (reported).
ToneCurveSet* ToneCurvesCopy(const ToneCurveSet* set);

// Rebuilds the channel's table from its points; 1, or 0 when memory runs out (reported).
int ToneCurveBuildTable(ToneCurveChannel* channel);

// Point calls; `point` carries the x and y asked about.
// The new node after the last point of smaller x, or null when x is not strictly between the
// end points or memory runs out (reported). The table is not rebuilt.
ToneCurvePoint* ToneCurveInsertPoint(ToneCurveChannel* channel, const ToneCurvePoint& point);
// 1 when an inner point was unlinked and freed; 0 for an end point.
int ToneCurveRemovePoint(ToneCurveChannel* channel, ToneCurvePoint* node);
// The first point within 7 in x, or also within 2 in y; null when none.
ToneCurvePoint* ToneCurveFindPointX(const ToneCurveChannel* channel, const ToneCurvePoint& point);
ToneCurvePoint* ToneCurveFindPoint(const ToneCurveChannel* channel, const ToneCurvePoint& point);
// Whether a point may be placed there: x 7..248, y 0..100, at least 7 from both neighbours.
bool ToneCurveCanInsert(const ToneCurveChannel* channel, const ToneCurvePoint& point);

// Recomputes default overprints as the sums of the inks' CMYK percentages: those with ink
// `changedInk` (0..3; 4 all of them), and entry `entry` (0..10; -1 none).
void ToneCurvesResetOverprints(ToneCurveSet* set, int changedInk, int entry);
// The overprint as a CMYK percent colour, each part held to 100.
void ToneCurveOverprintToColor(const InkOverprint& entry, ColorRec* color);
void ToneCurveColorToOverprint(const ColorRec& color, InkOverprint* entry);
// The ink's cyan, magenta, yellow and black percentages for mixing, in out's components.
void ToneCurveInkToCmyk(const ColorRec& ink, ColorRec* out);

// The display colour of every palette entry (entry 255 - p shows ink level p) as red, green,
// blue bytes.
void ToneCurvesDisplayColors(const ToneCurveSet* set, uint8_t rgb[TONE_LEVELS][3]);
