// Converted copies of fills and pens for the processing devices: their colours through a colour
// filter chain, or their sizes and directions through a coordinate transformation.
#pragma once
#include "color/filter_chain.h"
#include "geometry/matrix.h"
#include "render/fill_desc.h"
#include "render/style_rec.h"

// The steps of the ramp a fountain is resampled into when its colours cannot be filtered stop by
// stop.
inline constexpr int FILL_FILTER_RAMP_STEPS = 20;

// The fill with its colours through the chain; kinds without colours are copied, unknown kinds
// become kind 0. 0 when the ramp of a resampled fountain cannot be made.
int FillDescFiltered(const FillDesc* fill, FillDesc* out, ClrFilterChain* chain);
int PenDescFiltered(const PenDesc* pen, PenDesc* out, ClrFilterChain* chain);
// The fill's tiles, fountain angle and centre, and the pen's width, stretch and angle carried
// through the matrix. 1.
int FillDescMapped(const FillDesc* fill, FillDesc* out, const Matrix2D* matrix);
int PenDescMapped(const PenDesc* pen, PenDesc* out, const Matrix2D* matrix);
