// The histogram graph of the histogram effects' dialogs: a window subclassed onto a dialog item
// that draws a series of counts as black bars and an optional second series as a red line over
// the same axis, whose top is chosen so that a few very tall bars do not flatten the rest. The
// series belong to the caller; the graph keeps only their address.
#pragma once
#include <cstdint>

#include "framework/wnd/wnd.h"

// The two ways the top of the graph is chosen.
enum : int32_t {
  HGRAPH_CLIP_PERCENT = 0,  // about `percent` % of the bars' area is cut off at the top
  HGRAPH_MEAN_SD = 1,       // the mean height plus two standard deviations
};
inline constexpr int32_t HGRAPH_DEFAULT_MODE = HGRAPH_MEAN_SD;
inline constexpr int32_t HGRAPH_DEFAULT_PERCENT = 5;
// The settings keys of the mode and the percent in the effects' section.
inline constexpr unsigned HGRAPH_KEY_MODE = 2585, HGRAPH_KEY_PERCENT = 2586;

// The count shown at the top of the graph for `count` bars whose largest is `barsMax` and whose
// sum is `total`: 0 when every bar is 0. Products are 64-bit, so a histogram of a very large
// image scales as a small one does.
int32_t HistogramScaleTop(const uint32_t* bars, int32_t count, uint32_t barsMax, int64_t total,
                          int32_t mode, int32_t percent);

class CHistogramGraph : public CWnd {
 public:
  // Mode and percent from the settings.
  CHistogramGraph();

  // The series stored (curve may be null), their sum and largest bar taken: the new top.
  // The caller repaints.
  int32_t SetData(const uint32_t* bars, const uint32_t* curve, int32_t count);
  void SetMode(int32_t mode);
  int32_t GetMode() const { return mode; }
  int32_t GetPercent() const { return percent; }
  void SetPercent(int32_t percent);
  // The default mode and percent; false when they were set already.
  bool ResetScaling();
  void SaveSettings() const;
  int32_t ComputeScale() const;

  const uint32_t* bars = nullptr;
  const uint32_t* curve = nullptr;
  uint32_t barsMax = 0;
  int32_t scaleTop = 0;
  int32_t count = 0;
  int64_t total = 0;
  int32_t mode;
  int32_t percent;

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()
};
