// The new image a rotation or a straightening draws into: the source's type, resolution and
// palette, tiled, and owning its own copy of the palette so that it outlives the source.
#pragma once
#include <cstdint>

struct ImageHeader;

// A paletted source gives a paletted image of its bits per pixel and planes over a copy of its
// palette; any other source an image of its type, with a copy of the palette it carries. Null
// when the size is not that of an image or memory runs out.
ImageHeader* XformNewResult(const ImageHeader* source, int64_t width, int64_t height);
