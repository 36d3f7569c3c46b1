// Similar-colour selection: the colours a selection holds are learnt channel by channel (the
// rarest extremes cut off), widened by the tolerance of a drawing context's fill, and every
// pixel of those colours is selected, across the image or only where it joins the selection.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;
struct MaskRec;

// One table of 256 entries for each byte of a pixel (RGB and Lab in storage order, CMYK; grey,
// mask and paletted images use table 0, 1-bit images its entries 0 and 1): counts while
// learning, then 1 for an accepted value and 0 otherwise. 4096 bytes, allocated by the caller.
struct WandTables {
  uint32_t t[4][256];
};

// Fills the tables from the image's pixels under the selection and widens them by the
// tolerance colours of the context's fill (none without one). Paletted pixels of 1 and 4 bits
// are read as the indices they pack. The tables stay as far as they got when the walk fails.
void ImgWandLearnColors(ImageHeader* image, const MaskRec* selection, DrawContext* ctx,
                        WandTables* tables);

// A new record of the image's size holding every pixel inside its clip rect whose bytes all
// pass the tables; null for another type than 1, 3, 5, 6, 10, 11 or 99, on cancel or when memory
// runs out.
MaskRec* ImgWandGrowBits(DrawContext* ctx, ImageHeader* image, const WandTables* tables);

// Replaces the selection by the similar-colour areas (within the image's mask image, when it
// has one) that join it, four neighbours apart. 1 when done; 0, with the selection unchanged,
// for a missing image or selection, an unsupported type, a selection of another size than the
// image's, or when a step fails.
int ImgWandSelect(DrawContext* ctx, ImageHeader* image, MaskRec* selection);
