// Colours as one separation plate carries them: the plate colour of any colour, and fill and
// pen copies whose colours are turned into their plate colours, for the targets that print a
// job once per plate on a plain printer.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct ColorContext;
struct FillDesc;
struct PenDesc;
struct PrintJob;

// The plate being printed: its colour, the job's separation flags and colour context, and
// whether every plate prints as black at its percentage (else in its own ink colour).
struct PlateInks {
  ColorRec plate;
  const ColorContext* context;
  uint32_t outputFlags;
  uint32_t markFlags;
  int32_t blackPlates;
};

// Component 0 gets this share of a six-ink plate's orange (on magenta) or green (on yellow).
inline constexpr double PLATE_MIX_FACTOR = 0.5;

// The colour `color` prints with on the plate: a percentage colour (model 2) of the plate's
// ink share, or white when the plate carries nothing of it.
ColorRec PrnPlateColor(const PlateInks& inks, const ColorRec& color);
// The colours of a fill (uniform, fountain stops, the two pattern colours) and of a pen turned
// into their plate colours in place.
void PrnPlateFill(const PlateInks& inks, FillDesc* fill);
void PrnPlatePen(const PlateInks& inks, PenDesc* pen);
