// Spreading a mask by colour similarity: every pixel next to a fully selected pixel of an 8-bit
// mask (along a row, a column or a diagonal) is raised towards 255 by how like that pixel's
// colour in a source image its own colour is. The magic wand smooths its selections with it.
// The mask changes in place; nothing is kept.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;
struct MaskRec;

// Over the area (x, y, width, height) of both images, cut to them: first the record (when
// given) stamped into the mask at 255 over the cleared area; then every row (upwards), every
// column (rightwards) and the diagonals of both directions (each line from its lowest x, the
// lines in order of the sum, then of the difference, of their coordinates). Along a line each
// pixel at 255 gives its neighbours on the line the similarity of their source colours for the
// strength d (held to 255): grey (d - difference) x 255 / d below d; RGB or Lab (3d - the three
// differences) x 255 / 3d, CMYK (4d - the four) x 255 / 4d, when none exceeds d. After each
// line its pixels rise to the largest similarity given them. Progress in steps over
// 3 width + 3 height - 2 lines. 1, also for a strength of 0 or less (nothing read); 0 for a
// missing image, a mask not of type 99, an area under 3 pixels wide or high, a source type
// other than RGB, CMYK, grey, Lab or mask, no memory, a failed lock or a cancel.
int ImgMaskEdgeSimilarity(DrawContext* ctx, ImageHeader* mask, const MaskRec* record,
                          ImageHeader* source, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t strength);
