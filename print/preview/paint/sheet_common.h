// What the sheet painter's files share: the job's options as the painter reads them, the
// mappings it sets and a pen selected for a scope.
#pragma once
#include <cstdint>

#include "platform/gdi/objects.h"
#include "print/preview/paint/sheet_paint.h"
#include "print/preview/placed_items.h"
#include "print/print_job.h"
#include "render/dev/dev_calls.h"
#include "render/targets/gdi_target_data.h"

inline constexpr int PREVIEW_MAP_TEXT = 1;
inline constexpr int PREVIEW_MAP_ANISOTROPIC = 8;
inline constexpr int32_t PREVIEW_ALL_PLATES = 11;

inline bool PreviewMirrored(const PrintJob* job) { return job->outputFlags & OUT_MIRROR; }
inline bool PreviewTiling(const PrintJob* job) { return job->outputFlags & OUT_TILING; }
inline bool PreviewSeveralTiles(const PrintJob* job) {
  return PreviewTiling(job) && job->tileCount > 1;
}
inline bool PreviewOwnRects(const PrintJob* job) {
  return job->request && (job->request->callerOptions & CALLER_OWN_RECTS);
}
inline int PreviewPlateFilter(const PrintJob* job) {
  return int((job->deviceFlags & DEV_PLATE_FILTER_MASK) >> DEV_PLATE_FILTER_SHIFT);
}
inline PreviewEditState* PreviewEdit(const PreviewPainter* p) { return p->job->previewEdit; }
inline bool PreviewTracking(const PreviewPainter* p) {
  return PreviewEdit(p) && PreviewEdit(p)->tracking;
}
// The job's printer target data, through which its page and mark drawing reach a device.
inline GdiTargetData* PreviewTarget(PrintJob* job) {
  return job->outputState ? reinterpret_cast<GdiTargetData*>(job->outputState->targetData)
                          : nullptr;
}

// A pen selected for a scope and deleted after it.
class PreviewPen {
 public:
  PreviewPen(DevRecord* dev, int style, int width, COLORREF color)
      : dev_(dev), pen_(DevCreatePen(dev, style, width, color)),
        old_(pen_ ? SelectObject(dev->dc, pen_) : 0) {}
  ~PreviewPen() {
    if (!pen_) return;
    SelectObject(dev_->dc, old_);
    DeleteObject(pen_);
  }
  PreviewPen(const PreviewPen&) = delete;
  PreviewPen& operator=(const PreviewPen&) = delete;

 private:
  DevRecord* dev_;
  HPEN pen_;
  HGDIOBJ old_;
};
