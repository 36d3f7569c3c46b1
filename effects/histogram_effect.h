// The base of the in-place effects whose parameters come from histograms of the work area:
// five tables of 256 counts over the composite, within the work mask (or the one editable
// object's mask) and the document mask.
#pragma once
#include <cstdint>

#include "effects/inplace_effect.h"
#include "raster/composite/histogram.h"

class CHistogramEffectCommand : public CInPlaceEffectCommand {
  DECLARE_DYNAMIC(CHistogramEffectCommand)
 public:
  using CInPlaceEffectCommand::CInPlaceEffectCommand;

  // HistogramEffectCheck.
  bool IsEnabled() override;
  // The in-place ask, then the histograms.
  bool AskParameters() override;
  // The in-place prepare, then (without an ask) the histograms; a failure after an ask
  // rebuilds the composite in the command's mode.
  bool Prepare() override;

  // The histograms of the work area over the composite in mode 0 (hue, saturation and
  // brightness with `hsbFlag`); false when there is no composite or they cannot be counted.
  bool ComputeHistograms();
  // The first and last non-zero entries of a channel's table: 0 and 255 when it is all zero.
  int FirstHistogramEntry(int channel) const;
  int LastHistogramEntry(int channel) const;
  // Reverses the 256 entries of the table that begins at `first`, which must be a channel's
  // start (channel x 256, channel 0..4); false, nothing changed, for any other index.
  bool ReverseHistogram(int first);

  uint32_t histogram[HIST_COUNTERS] = {};
  int32_t channel = 0;
  uint32_t pixelCount = 0;
  int32_t hsbFlag = 0;
};
