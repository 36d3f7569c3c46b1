/*
 * Builds the two plate targets for the chain factory, which passes their data as an untyped
 * pointer: a PrintTargetPair for type 16, the PrintJob itself for type 20. Incomplete data gives
 * no target, and the angle queries then fall back to the default.
 */
#include "print/targets/print_targets.h"

#include "print/print_job.h"
#include "print/targets/print_target.h"
#include "render/pipeline.h"

// CPrintTarget20 treats the job's targetData bytes as a GdiTargetData, so one has to fit.
static_assert(sizeof(GdiTargetData) <= PRN_TARGET_DATA_BYTES, "the job's target data holds a GdiTargetData");

namespace {

COutputDevice* MakePrinterTarget(COutputDevice* owner, void* data) {
  const auto* pair = static_cast<const PrintTargetPair*>(data);
  // The constructor reads the job through the pair at once, so these tests come first.
  if (pair == nullptr || pair->job == nullptr || pair->data == nullptr) return nullptr;
  return new CPrintTarget16(owner, pair);
}

COutputDevice* MakePreviewTarget(COutputDevice* owner, void* data) {
  auto* job = static_cast<PrintJob*>(data);
  if (job == nullptr || job->targetData == nullptr) return nullptr;
  return new CPrintTarget20(owner, job);
}

int32_t PrinterAngle(const void* data) {
  const auto* pair = static_cast<const PrintTargetPair*>(data);
  return pair && pair->data ? GdiTargetAngle(pair->data) : RP_DEFAULT_ANGLE;
}

int32_t PreviewAngle(const void* data) {
  const auto* job = static_cast<const PrintJob*>(data);
  return job && job->targetData ? GdiTargetAngle(job->targetData) : RP_DEFAULT_ANGLE;
}

}  // namespace

int PrnPrintTargetsRegister() {
  // A failed first registration skips the second.
  return RpRegisterTarget(PRN_TARGET_PRINTER, MakePrinterTarget, PrinterAngle) &&
                 RpRegisterTarget(PRN_TARGET_PREVIEW, MakePreviewTarget, PreviewAngle)
             ? 1
             : 0;
}
