// The automation methods of the floating selection's commands: what the recorded calls 107
// (merge), 114 (float the selection) and 189 (move the pending paste) play on a document. Each
// builds its command with the call's values and runs it with the player's run flags; a command
// whose run ended with 0 is deleted. The run's result.
#pragma once
#include <cstdint>

class CImageDocument;

int AutoMergeFloating(CImageDocument* document, int runFlags);
// `top` is the area's top edge counted from the image's top (as recorded): the command puts the
// area's lower-left corner at (x, height - top - the area's height).
int AutoFloatSelection(CImageDocument* document, int32_t x, int32_t top, int32_t copy,
                       int runFlags);
int AutoMovePaste(CImageDocument* document, int32_t dx, int32_t dy, int runFlags);
