// Helpers of the GDI targets on a device record: bounding rectangles of point lists, polygons
// and polylines drawn when they can show, polygons filled with a brush or a fill description,
// the pattern brushes of the resource module, and clip regions made from polygons and
// intersected into a device's clip.
#pragma once
#include "render/dev/dev_table.h"
#include "render/output_device.h"

struct ColorContext;
struct GdiTargetData;

// Bounds of n >= 1 points: top the larger y (DevRectOfPoints) or the smaller (...Down).
void DevRectOfPoints(const PointL* points, int32_t n, RectL* out);
void DevRectOfPointsDown(const PointL* points, int32_t n, RECT* out);
// One polygon or several (counts per polygon) when they can show; 1 also when none is drawn.
int DevPolygonIfVisible(const GdiTargetData* data, const PointL* points, const int32_t* counts,
                        int32_t polygons, int32_t pointCount, const RECT* bounds);
int DevPolylineIfVisible(DevRecord* device, const PointL* points, int32_t n);
// Polygons filled with the brush and the null pen; the previous pen and brush come back.
int DevFillPolygonsWithBrush(const GdiTargetData* data, HBRUSH brush, const PointL* points,
                             const int32_t* counts, int32_t polygons, const RECT* bounds);
// A uniform fill through a brush of its colour; other kinds draw nothing. 0 when no brush.
int DevFillPolygonsWithFill(const GdiTargetData* data, const PointL* points,
                            const int32_t* counts, int32_t polygons, const FillDesc* fill,
                            const RECT* bounds);
int DevAlwaysTrue();

// The brush every target fills kind-6 fills with, made from bitmap 12300 on first use and kept
// until the rendering engine stops (DevSharedPatternBrushFree); 0 when it cannot be made.
HBRUSH DevSharedPatternBrush();
void DevSharedPatternBrushFree();
// A new pattern brush from a bitmap of the resource module, or 0; the caller deletes it.
HBRUSH DevPatternBrush(int bitmapId);

// A region of the polygons in device coordinates under the data's fill rule, or 0.
HRGN ClipRegionFromPolygons(const GdiTargetData* data, const PointL* points,
                            const int32_t* counts, int32_t polygons);
// Narrows the device's clip to the polygons; 0 when no region can be made.
int ClipRegionIntersectPolygons(const GdiTargetData* data, const PointL* points,
                                const int32_t* counts, int32_t polygons);
void ClipRegionFree(const GdiTargetData* data, HRGN region);
