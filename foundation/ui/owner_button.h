// Owner-drawn buttons with a glyph of a drawing kit's bitmap: the kit's button face in the
// item's state and the focus rectangle. GUI thread only.
#pragma once
#include "foundation/ui/ui_kit.h"

struct DRAWITEMSTRUCT;

// The button face of the kit with the glyph (bitmap `id`, srcX, srcY, width, height) in the
// item's state (mode 1 latched), and the focus rectangle 3 pixels inside (its dots in the
// highlight colour on a dark-latched face, where inverted ones would not show); 0 for a kit
// that is not usable, else 1.
int DrawOwnerButton(UiKit* kit, const DRAWITEMSTRUCT* item, UINT id, int srcX, int srcY,
                    int width, int height, int mode);
