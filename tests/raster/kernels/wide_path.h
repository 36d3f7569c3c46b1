// The kernels' 256-bit path on or off for the scope of a test.
#pragma once
#include "raster/kernels/blend_wide.h"

class WidePath {
 public:
  explicit WidePath(bool on) : saved_(g_krnWideBlends) { g_krnWideBlends = on; }
  ~WidePath() { g_krnWideBlends = saved_; }
  WidePath(const WidePath&) = delete;
  WidePath& operator=(const WidePath&) = delete;

 private:
  bool saved_;
};
