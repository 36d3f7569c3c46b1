// The Windows metafile record interpreter: its own copy of the graphics state the records
// change (mapping, colours, modes, pens, brushes, fonts, the current position and the saved
// states), and the records turned into paths, text runs, images and clips through the output
// functions. It never asks the platform to draw.
#pragma once
#include <cstdint>

#include "io/metafile/mf_records.h"

struct WmfDcState {
  int32_t relAbs;
  int32_t textAlign;
  int32_t breakExtra, breakRemainder;
  int32_t rop2;
  int32_t mapMode;
  int32_t backgroundMode;
  int32_t polyFillMode;
  int32_t stretchMode;
  int32_t charExtra;
  int32_t matrixValid;
  MfBrushRec brush;
  MfFontRec font;
  MfPenRec pen;
  COLORREF textColor;
  COLORREF backgroundColor;
  int32_t positionX, positionY;
  MfMapping mapping;
  Matrix2D matrix;
  int32_t keepAspect;
  int32_t xorClip;  // 0..3
};

struct WmfPlayState {
  MfObjectEntry* objects;
  int32_t objectCount, objectCapacity;
  MfPenRec* pens;
  int32_t penCount, penCapacity;
  MfBrushRec* brushes;
  int32_t brushCount, brushCapacity;
  MfFontRec* fonts;
  int32_t fontCount, fontCapacity;
  WmfDcState* saved;
  int32_t savedCount, savedCapacity;
  MfPath shape;
  MfPath polyline;
  WmfDcState dc;
  FillDesc fill;
  PenDesc pen;
  MfOutput output;
};

// Function numbers of the records the interpreter knows.
enum : uint16_t {
  META_EOF = 0x0000,
  META_SAVEDC = 0x001E,
  META_CREATEPALETTE = 0x00F7,
  META_SETBKMODE = 0x0102,
  META_SETMAPMODE = 0x0103,
  META_SETROP2 = 0x0104,
  META_SETRELABS = 0x0105,
  META_SETPOLYFILLMODE = 0x0106,
  META_SETSTRETCHBLTMODE = 0x0107,
  META_SETTEXTCHAREXTRA = 0x0108,
  META_RESTOREDC = 0x0127,
  META_SELECTOBJECT = 0x012D,
  META_SETTEXTALIGN = 0x012E,
  META_DIBCREATEPATTERNBRUSH = 0x0142,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPATTERNBRUSH = 0x01F9,
  META_SETBKCOLOR = 0x0201,
  META_SETTEXTCOLOR = 0x0209,
  META_SETTEXTJUSTIFICATION = 0x020A,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_SETVIEWPORTORG = 0x020D,
  META_SETVIEWPORTEXT = 0x020E,
  META_OFFSETWINDOWORG = 0x020F,
  META_OFFSETVIEWPORTORG = 0x0211,
  META_LINETO = 0x0213,
  META_MOVETO = 0x0214,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_SCALEWINDOWEXT = 0x0410,
  META_SCALEVIEWPORTEXT = 0x0412,
  META_ELLIPSE = 0x0418,
  META_RECTANGLE = 0x041B,
  META_TEXTOUT = 0x0521,
  META_POLYPOLYGON = 0x0538,
  META_ROUNDRECT = 0x061C,
  META_PATBLT = 0x061D,
  META_CREATEREGION = 0x06FF,
  META_ARC = 0x0817,
  META_PIE = 0x081A,
  META_CHORD = 0x0830,
  META_BITBLT = 0x0922,
  META_DIBBITBLT = 0x0940,
  META_EXTTEXTOUT = 0x0A32,
  META_STRETCHBLT = 0x0B23,
  META_DIBSTRETCHBLT = 0x0B41,
  META_SETDIBTODEV = 0x0D33,
  META_STRETCHDIB = 0x0F43,
};

// The start state for a destination rectangle (top the larger y), the tables and buffers
// allocated; 1, or 0 when memory runs out (nothing is left allocated).
int WmfPlayInit(WmfPlayState* state, const RectL* destination, int32_t keepAspect,
                const MfOutput* output);
// One record of `bytes` bytes (its size field is not read again): 0 used or ignored, 1 not
// usable (counts or offsets outside the record among them), 2 out of memory, else the failing
// output function's result.
int32_t WmfPlayRecord(const uint8_t* record, uint32_t bytes, WmfPlayState* state);
// Draws the gathered polyline when the playback ran to the end, then frees everything.
void WmfPlayFinish(WmfPlayState* state, int32_t ranToEnd);

// The screen's dots per inch as MM_TEXT reads them: from the display, 72 without one.
void MfScreenDpi(int32_t* x, int32_t* y);
