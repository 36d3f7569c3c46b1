// The enhanced metafile record interpreter: the Windows metafile interpreter's scheme for EMR_*
// records, with the header in the mapping, objects at the indices the records name, stock
// objects, rectangle regions as clips, the marked mode in which a region selection makes the
// next path a clip, and the path brackets (moves, lines and Beziers filled or stroked whole).
#pragma once
#include <cstdint>

#include "io/metafile/mf_records.h"
#include "platform/gdi/metafile.h"
#include "render/devices/clip_shape.h"

struct EmfDcState {
  int32_t textAlign;
  int32_t rop2;
  int32_t mapMode;
  int32_t backgroundMode;
  int32_t polyFillMode;
  int32_t stretchMode;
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
  int32_t marked;      // the metafile carries its clips as paths
  int32_t clipPath;    // the next path is a clip
  int32_t regionClip;  // a region clip is to be popped at the next RESTOREDC
};

struct EmfPlayState {
  MfObjectEntry* objects;
  int32_t objectCapacity;
  MfPenRec* pens;
  uint8_t* penUsed;
  int32_t penCapacity;
  MfBrushRec* brushes;
  uint8_t* brushUsed;
  int32_t brushCapacity;
  MfFontRec* fonts;
  uint8_t* fontUsed;
  int32_t fontCapacity;
  EmfDcState* saved;
  int32_t savedCount, savedCapacity;
  MfPath shape;
  MfPath polyline;
  // The path between BEGINPATH and its fill or stroke: its nodes in logical units, the first
  // node of the open figure (-1: none), and whether records go into it.
  MfPath figure;
  int32_t figureStart;
  int32_t inPath;
  ENHMETAHEADER header;
  int32_t hasHeader;
  RectL destination;
  MfPenRec defaultPen;
  MfBrushRec defaultBrush;
  MfFontRec defaultFont;
  ClipShape region;
  EmfDcState dc;
  FillDesc fill;
  PenDesc pen;
  MfOutput output;
};

enum : uint32_t {
  EMR_POLYGON = 3,
  EMR_POLYBEZIERTO = 5,
  EMR_POLYLINE = 4,
  EMR_POLYLINETO = 6,
  EMR_POLYPOLYGON = 8,
  EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTEXTEX = 11,
  EMR_SETVIEWPORTORGEX = 12,
  EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETROP2 = 20,
  EMR_SETSTRETCHBLTMODE = 21,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_SETBKCOLOR = 25,
  EMR_MOVETOEX = 27,
  EMR_SCALEVIEWPORTEXTEX = 31,
  EMR_SCALEWINDOWEXTEX = 32,
  EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_ROUNDRECT = 44,
  EMR_ARC = 45,
  EMR_CHORD = 46,
  EMR_PIE = 47,
  EMR_CREATEPALETTE = 49,
  EMR_LINETO = 54,
  EMR_BEGINPATH = 59,
  EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61,
  EMR_FILLPATH = 62,
  EMR_STROKEANDFILLPATH = 63,
  EMR_STROKEPATH = 64,
  EMR_ABORTPATH = 68,
  EMR_EXTSELECTCLIPRGN = 75,
  EMR_BITBLT = 76,
  EMR_STRETCHBLT = 77,
  EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTA = 83,
  EMR_EXTTEXTOUTW = 84,
  EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87,
  EMR_POLYBEZIERTO16 = 88,
  EMR_POLYLINETO16 = 89,
  EMR_POLYPOLYGON16 = 91,
  EMR_EXTCREATEPEN = 95,
};

// The start state with the stock black pen, white brush and device-default font; 1, or 0 when
// memory runs out (nothing left allocated).
int EmfPlayInit(EmfPlayState* state, const RectL* destination, int32_t keepAspect,
                const MfOutput* output);
// One record of `bytes` bytes: 0 used or ignored, 1 not usable, 2 out of memory.
int32_t EmfPlayRecord(const uint8_t* record, uint32_t bytes, EmfPlayState* state);
void EmfPlayFinish(EmfPlayState* state, int32_t ranToEnd);
