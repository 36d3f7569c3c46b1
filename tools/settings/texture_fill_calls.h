// Texture fills as scripts name them: what the current fill's kind-9 record stands for (the
// image file of its pattern and how the tiles lie, or its library texture's names), and the
// fills the automation server rebuilds from those, each with the data it draws with made for it.
#pragma once
#include <cstdint>

#include "document/doc_hooks.h"

struct FillRec;

// TEXTURE_FILL_IMAGE or TEXTURE_FILL_LIBRARY with `out` filled, else TEXTURE_FILL_UNKNOWN.
int32_t TextureFillDescribe(const FillRec* fill, TextureFillCall* out);
// Makes the fill (of any kind, holding nothing of its own) a kind-9 fill of the call: the image
// file read quietly and tiled, or the library's texture with its values loaded. 0, with the
// fill unchanged, when the file cannot be read or its path is PATTERN_NAME_CHARS long or
// longer, when the library holds no such texture, or when memory runs out.
int TextureFillMake(FillRec* fill, const TextureFillCall* call);
// Frees what TextureFillMake made for the fill; the fill no longer draws with it.
void TextureFillDrop(FillRec* fill);
