// What of a record is edited and shown, changed with everything that follows: the image (edit
// mode 2), the mask edited as an image (1, through a temporary one-node list), the shown saved
// mask channel edited as an image (4, the same way); one colour channel shown
// alone as grey. The stored modes and their plain setters are doc_modes.h's, included here.
#pragma once
#include "document/doc_modes.h"

// Leaves the current mode (flattening what the temporary list got into the mask, when the mask
// was edited) and enters the new one (making a mask of 255 first when there is none), showing
// what it edits besides what is shown; then the mask, the outlines, the views and the current
// tool follow. 1; 0 when memory runs out (reported) and for mode 4 without a shown channel.
int DocSetEditMode(DocRecord* record, int mode);

// Shows one colour channel (numbered as the channel copies take them) alone as grey, or every
// channel (-1): the node bitmaps become grey images of the channel while their colour bitmaps
// wait aside, and come back with the edited channel written into them. 1; 0 when memory runs
// out (reported).
int DocShowChannel(DocRecord* record, int channel);
