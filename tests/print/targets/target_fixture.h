// A print job for the separation targets: separations on, an output state whose target data
// draws on a given device, the plate being printed and the shapes a page is made of.
#pragma once
#include <gtest/gtest.h>

#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/targets/print_target.h"
#include "render/targets/gdi_target_data.h"

inline ColorRec ProcessPlate(int channel) {
  return ClrPlain(CLR_CMYK_PERCENT, channel == 0 ? 100 : 0, channel == 1 ? 100 : 0,
                  channel == 2 ? 100 : 0, channel == 3 ? 100 : 0);
}

inline ColorRec Spot(int index, int tint) {
  ColorRec c = {CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
  ClrSetWord(&c, 0, index);
  ClrSetWord(&c, 2, tint);
  return c;
}

inline ColorRec Registration() { return ClrPlain(CLR_REGISTRATION, 100, 100, 100, 100); }

inline FillDesc Uniform(const ColorRec& color) {
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = color;
  return fill;
}

class SeparationJob {
 public:
  explicit SeparationJob(DevRecord* device) : job_(PrnJobCreate()) {
    PrnOutputStateCreate(job_);
    job_->outputFlags |= OUT_SEPARATIONS;
    data_ = reinterpret_cast<GdiTargetData*>(job_->targetData);
    data_->device = device;
    data_->flatness = 1;
    pair_ = {job_, data_};
  }
  ~SeparationJob() { PrnJobFree(job_); }
  SeparationJob(const SeparationJob&) = delete;
  SeparationJob& operator=(const SeparationJob&) = delete;

  PrintJob* job() { return job_; }
  GdiTargetData* data() { return data_; }
  const PrintTargetPair* pair() { return &pair_; }
  void SetPlate(const ColorRec& plate) { job_->outputState->plateColor = plate; }

 private:
  PrintJob* job_;
  GdiTargetData* data_;
  PrintTargetPair pair_;
};

// Fills the device rectangle [x0, x1) x [y0, y1) with `fill` through the target.
inline int32_t FillBox(COutputDevice* target, int x0, int y0, int x1, int y1, FillDesc* fill) {
  const PointL points[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  const uint8_t types[] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};
  StyleRec style = {fill, nullptr, nullptr, 0, nullptr, nullptr};
  return target->DrawPath(&style, 5, points, types, nullptr, 0);
}
