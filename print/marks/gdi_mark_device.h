// The printer the GDI marks draw on and what they share: the job's printer target data and
// device record, whether black and white change places or x runs mirrored, and the mapping
// that puts a mark's point at its own logical origin.
#pragma once
#include <cstdint>

struct DevRecord;
struct GdiTargetData;
struct PrintJob;

GdiTargetData* PrnMarkTarget(const PrintJob* job);
// Null when the job has no printer device.
DevRecord* PrnMarkDevice(const PrintJob* job);
// Negative output, outside the print preview.
int PrnMarkNegative(const PrintJob* job);
int PrnMarkMirrored(const PrintJob* job);
// Maps `windowX` x `windowY` logical units to `viewportX` x `viewportY` device pixels with
// the job point (x, y) of the mapping in use at the logical origin.
void PrnMarkMapAround(DevRecord* rec, int32_t x, int32_t y, int windowX, int windowY,
                      int viewportX, int viewportY);
