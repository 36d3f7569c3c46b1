// A colour context's screen palette on palette screens: prepared from the module's cached
// palettes (or attached by a colour dialog), selected into device contexts before colours are
// drawn, detached when the correction changes. Every change is written into the context's
// display context too. The context never deletes a palette: cached ones are the module's,
// attached ones their attacher's. A null context gives 0 or null and changes nothing.
#pragma once
#include "platform/base/types.h"

struct ColorContext;

// Prepares the screen palette in dc (null: the screen's); the palette entries realised.
int CmsPrepareScreenPalette(ColorContext* context, HDC dc);
// Selects the screen palette into dc (preparing it first); the palette selected before, or null
// when the context has none.
HPALETTE CmsSelectScreenPalette(ColorContext* context, HDC dc);
// The screen palette when prepared, else null.
HPALETTE CmsGetScreenPalette(const ColorContext* context);
// Forgets the screen palette; the one it had when prepared, else null.
HPALETTE CmsDetachScreenPalette(ColorContext* context);
// Makes palette the screen palette; in force is inForce, or with inForceFromPalette and no
// inForce, whether palette is non-null. The previous one when prepared, else null.
HPALETTE CmsAttachScreenPalette(ColorContext* context, HPALETTE palette, int inForce,
                                int inForceFromPalette);
// After a correction change: detached, then prepared again when the screen allows fast
// correction.
void CmsRenewScreenPalette(ColorContext* context);
