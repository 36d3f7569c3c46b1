// Path and shape output of the PostScript stream: a shape's set-up, its nodes with one letter
// each, and the one paint operator that fills, strokes, does both or neither. Paths over the
// job's path limit are split into runs and subpaths.
#pragma once
#include <cstdint>

struct FillDesc;
struct GeoPoint;
struct PenDesc;
struct PrintJob;
struct RectL;

struct PsShape {
  int32_t count;
  GeoPoint* points;
  uint8_t* types;
  const FillDesc* fill;
  const PenDesc* pen;
};

inline constexpr uint32_t PS_STR_SHAPE_NOTE = 13074;

int PsWriteShape(PrintJob* job, int count, GeoPoint* points, uint8_t* types, const FillDesc* fill,
                 const PenDesc* pen, const RectL* bounds, int skipSetup);
// 1 when the path has a closed figure; 0 when the path kernel is busy.
int PsWritePath(PrintJob* job, const PsShape* shape);
int PsWritePathPoints(PrintJob* job, int count, const GeoPoint* points, const uint8_t* types,
                      int rawIntegers, int allowFigurePaints, const FillDesc* fill,
                      const PenDesc* pen);
// "N", "S", "F", "B" or "@B" (variant 0), "o", "r", "e", "a" or "@a" (variant 1).
const char* PsPaintOperator(const FillDesc* fill, const PenDesc* pen, int closed, int variant);
// The nodes after every subpath has been turned to one orientation.
int PsWritePathNormalized(PrintJob* job, int count, const GeoPoint* points, const uint8_t* types,
                          const FillDesc* fill, const PenDesc* pen, int rawIntegers);
double PathSignedArea(const GeoPoint* points, const uint8_t* types, int count);
void PathReverseSubpaths(GeoPoint* points, uint8_t* types, int count);
