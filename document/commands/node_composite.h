// One object drawn into an image as the object commands combine and merge objects.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;
struct ObjectNode;

// The node's opacity cut to a drawing opacity, as objects combined into one take it.
uint8_t NodeOpacityCut(const ObjectNode* node);

// The node's source composited into `dst` at (x, y) through the node's own mask, at the given
// drawing opacity and the node's merge mode; with `alpha` (the destination's mask, of its size)
// laid over it as onto a layer of its own. The mask the source carried before is put back. The
// composite's result.
int CompositeNode(DrawContext* ctx, ImageHeader* dst, ImageHeader* alpha, int32_t x, int32_t y,
                  ImageHeader* src, const ObjectNode* node, uint8_t opacity, uint32_t flags);
