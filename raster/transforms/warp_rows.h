// The scan conversion of one piece of a four-corner mapping: the destination rows the piece
// covers are walked from its lowest corner up, each row's span between the piece's two
// boundary edges (reaching one pixel past the right one, clipped to the destination) handed to
// the job's row kernel. Bands of rows, each a destination tile row, run on the shared workers;
// every pixel depends on the source alone, so the bytes never depend on the thread count.
#pragma once

#include "raster/transforms/warp_rec.h"

// Draws the piece of the job's quads: 1 (also for a piece of no area, which leaves progressDone
// as it is; otherwise progressDone grows by progressShare); 0 when a boundary edge is horizontal
// where it must give an x, a row kernel or a tile lock fails, or the progress callback answers
// 0. Progress goes to the context's callback after each row as (progressDone + progressShare x
// rows done / rows, progressTotal).
int ImgWarpRows(WarpJob* job);
