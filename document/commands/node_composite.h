// One object drawn into an image as the object commands combine and merge objects.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;
struct ObjectNode;

// The node's source composited into `dst` at (x, y) through the node's own mask, at the node's
// opacity and merge mode; with `alpha` (the destination's mask, of its size) laid over it as
// onto a layer of its own. The mask the source carried before is put back. The composite's
// result.
int CompositeNode(DrawContext* ctx, ImageHeader* dst, ImageHeader* alpha, int32_t x, int32_t y,
                  ImageHeader* src, const ObjectNode* node, uint32_t flags);
