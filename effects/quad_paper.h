// The paper colour over a result image before a run draws into it: every pixel the drawing may
// leave gets the paper, while around a quad that the four-corner mapping is about to draw into
// the tiles that lie wholly inside it are left alone, since the drawing writes each of their
// pixels. The tiles painted in place are shared among the worker pool.
#pragma once
#include "platform/base/types.h"

struct ColorRec;
struct DrawContext;
struct ImageHeader;

// Paints `paper` over the destination except the tiles lying at least two pixels inside the
// strictly convex quad (destination pixels): tiles wholly away from it are made solid unless
// their pixels lie in memory; those and the tiles its edges cross or come near are painted in
// place. A quad that is not strictly convex, or a destination that is not plain tiles over its
// whole clip rect, is painted whole. 1, or 0 when painting fails.
int FxPaperAroundQuad(DrawContext* ctx, ImageHeader* destination, const POINT* quad,
                      const ColorRec* paper);
// Paints `paper` over the whole destination, for a run that may leave any of its pixels: as
// around a quad that no tile lies inside, or, with one worker thread, as ImgPaintRect does.
int FxPaperOver(DrawContext* ctx, ImageHeader* destination, const ColorRec* paper);
