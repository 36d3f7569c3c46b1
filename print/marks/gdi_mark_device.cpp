/*
 * Reaches the printer device through the job's output state and sets the mapping in which a mark
 * is drawn about its own origin.
 */
#include "print/marks/gdi_mark_device.h"

#include "print/marks/mark_geometry.h"
#include "print/print_job.h"
#include "render/dev/dev_calls.h"
#include "render/targets/gdi_target_data.h"

namespace {

constexpr int kMapAnisotropic = 8;

}  // namespace

GdiTargetData* PrnMarkTarget(const PrintJob* job) {
  return job->outputState ? reinterpret_cast<GdiTargetData*>(job->outputState->targetData) : nullptr;
}

DevRecord* PrnMarkDevice(const PrintJob* job) {
  GdiTargetData* target = PrnMarkTarget(job);
  return target ? target->device : nullptr;
}

int PrnMarkNegative(const PrintJob* job) {
  return (job->outputFlags & OUT_NEGATIVE) && !PrnMarksForPreview(job) ? 1 : 0;
}

int PrnMarkMirrored(const PrintJob* job) { return job->outputFlags & OUT_MIRROR ? 1 : 0; }

void PrnMarkMapAround(DevRecord* rec, int32_t x, int32_t y, int windowX, int windowY,
                      int viewportX, int viewportY) {
  POINT at = {x, y};
  // Must come before the mode changes: device pixels are the form of the point that stays valid in
  // the new mapping.
  DevLPtoDP(rec, &at, &at, 1);
  // This mode scales each axis by its own extents, and a negative extent turns an axis round.
  DevSetMapMode(rec, kMapAnisotropic);
  DevSetWindowOrg(rec, 0, 0, nullptr);
  DevSetWindowExt(rec, windowX, windowY, nullptr);
  DevSetViewportExt(rec, viewportX, viewportY, nullptr);
  DevDPtoLP(rec, &at, &at, 1);
  // With the window origin at 0, a point at 600 pixels reads as 2880 in a mapping of 2880 units to
  // 600 pixels; origin -2880 then puts logical 0 there.
  DevSetWindowOrg(rec, -at.x, -at.y, nullptr);
}
