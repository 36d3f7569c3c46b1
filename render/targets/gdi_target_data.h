// The target data of the GDI targets: the device record drawn on and the settings the caller
// (a view, the print job) gives them. The caller owns it; a target never frees it.
#pragma once
#include <cstdint>

#include "render/dev/dev_table.h"
#include "render/output_device.h"

struct ColorContext;
struct PrintJob;

struct GdiTargetData {
  DevRecord* device;
  int32_t postscriptRestricted;  // fills of kind 6 are declined
  ColorContext* colorContext;
  int32_t printerVisibility;  // on raster printers polygons skip the clip-box test
  int32_t flatness;           // 1 the finest
  int32_t defaultAngle;       // millionths of a degree, for the devices put in front
  int32_t deviceValue;
  int32_t fillRule;  // 1 alternate, 2 winding
  int32_t greekingSize;
  int32_t colorMode;  // 2: palette-relative device colours
  int32_t outlineText;
  int32_t subChain;
  CallbackBlock callbacks;
  COutputDevice* cachedHead;
  // Print jobs only: the page's rectangle in logical units (one without area: none), outside
  // which the printer target draws nothing, and the job's cancel query that it asks while it
  // draws text (null: none).
  RectL pageRect;
  int32_t (*queryCancel)(PrintJob* job);
};

