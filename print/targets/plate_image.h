// Images as one separation plate prints them: the image's pixels made CMYK and one ink channel
// kept, as grey (the plate printed in black) or as that ink alone.
#pragma once
#include <cstdint>

struct ImageRef;

// A new image object (the caller releases it) of the image's best pixels showing ink `channel`
// (0 cyan to 3 black): an 8-bit grey image, darker for more ink, when `asGrey`, else a CMYK
// image holding only that ink. Null when the pixels cannot be had or memory runs out.
ImageRef* PrnPlateImage(ImageRef* image, int channel, bool asGrey);
