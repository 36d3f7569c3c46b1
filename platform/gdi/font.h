// Fonts: logical fonts mapped to the installed scalable faces through fontconfig (the
// platform's face names go through a table to the metric-compatible families), metrics,
// character widths, ABC widths, glyph outlines and the list of font families. One engine
// (FreeType) measures and draws, so what is measured is what is drawn. Text is UTF-8.
#pragma once
#include "platform/gdi/gdi_types.h"

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_LH_ANGLES 16
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4  // grey edges; every other quality draws whole pixels

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable-pitch font)
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

#define TRUETYPE_FONTTYPE 0x004

// lfHeight < 0: the character height (em) in logical units; > 0: the cell height (ascent
// plus descent); 0: a default cell height. lfEscapement turns the baseline (tenths of a degree,
// counter-clockwise).
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  LPCSTR face);

// Metrics of the selected font in logical units.
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
// The family name of the face in use; returns its length (copied up to count - 1 bytes).
int GetTextFaceA(HDC dc, int count, LPSTR face);
BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, LPINT widths);
BOOL GetCharWidthA(HDC dc, UINT first, UINT last, LPINT widths);
BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths);

// Glyph outlines and bitmaps in device pixels, transformed by a 2 x 2 matrix of 16.16 values.
struct FIXED {
  WORD fract;
  short value;
};
struct MAT2 {
  FIXED eM11, eM12, eM21, eM22;
};
struct POINTFX {
  FIXED x, y;
};
struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  short gmCellIncX;
  short gmCellIncY;
};
struct TTPOLYGONHEADER {
  DWORD cb;  // bytes of the contour, this header included
  DWORD dwType;
  POINTFX pfxStart;
};
struct TTPOLYCURVE {
  WORD wType;
  WORD cpfx;
  POINTFX apfx[1];
};
#define TT_POLYGON_TYPE 24
#define TT_PRIM_LINE 1
#define TT_PRIM_QSPLINE 2
#define TT_PRIM_CSPLINE 3

#define GGO_METRICS 0
#define GGO_BITMAP 1       // 1 bit a pixel, rows of whole 32-bit words, top row first
#define GGO_NATIVE 2       // contours of lines and quadratic splines, y upwards
#define GGO_BEZIER 3       // contours of lines and cubic curves
#define GGO_GRAY8_BITMAP 6 // one byte a pixel, 0 to 64, rows of whole 32-bit words
#define GGO_GLYPH_INDEX 0x0080

// The bytes the buffer needs (buffer null or size 0) or the bytes written; GDI_ERROR when
// the character has no outline or the buffer is too small.
DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics,
                       DWORD bufferBytes, LPVOID buffer, const MAT2* matrix);

// Calls `proc` for each installed scalable family in name order (a null `family`), or for
// each style of one family; stops when it returns 0 and returns its last answer.
typedef int(CALLBACK* FONTENUMPROCA)(const LOGFONTA* font, const TEXTMETRICA* metrics,
                                     DWORD fontType, LPARAM data);
int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM data);
