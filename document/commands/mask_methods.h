// The automation methods of the mask commands: everything, invert, remove, the shaping
// commands, the colour-similarity commands, edit mode, the transforms, clear, the deletes of
// the masked area and the floating object and the discard of a pending paste, the saved
// channels and their files, and the colour list, staged call by call. Each takes the arguments
// its command records, in the same order, so that a recorded call replays.
#pragma once

class CColorListCommand;
class CImageDocument;

// Registers their rows in the dispatch map.
void MaskRegisterMethods();
// A colour-list command (the mask's or the channel's, as the first call was) on the document
// from what the calls of a recorded colour list staged so far (its words, then its slots); null
// when memory runs out.
CColorListCommand* MaskStagedColorList(CImageDocument* document);
