// The automation methods of the mask commands: everything, invert, remove, the shaping
// commands, edit mode, the transforms, clear and the deletes of the masked area and the
// floating object, and the colour list, staged call by call. Each takes the arguments its command records, in the same order, so that a
// recorded call replays.
#pragma once

class CColorListMaskCommand;
class CImageDocument;

// Registers their rows in the dispatch map.
void MaskRegisterMethods();
// A colour-list mask command on the document from what the calls of a recorded colour list
// staged so far (its parameters, then its slots); null when memory runs out.
CColorListMaskCommand* MaskStagedColorList(CImageDocument* document);
