// Small pictures of object nodes: the thumbnail a node keeps for the objects panel (at most 50
// pixels on each side, with the node's mask scaled and attached), and the preview of a node
// and every node above it for file previews.
#pragma once
#include <cstdint>

struct DocRecord;
struct ImageHeader;
struct ObjectNode;

inline constexpr int32_t NODE_THUMBNAIL_SIDE = 50;
inline constexpr int32_t NODE_LIST_PREVIEW_SIDE = 160;

// The node's thumbnail, made or redrawn as needed; the node keeps it. Sources of more than
// 15,000,000 pixels are drawn only when forced (or with no record, or for a record whose base
// is all it has and whose preview exists); a thumbnail of the right type is redrawn only with
// `refresh` and at most 1,000,000 pixels. Null when out of memory (reported).
ImageHeader* NodeMakeThumbnail(DocRecord* record, ObjectNode* node, int refresh, int force);
void NodeFreeThumbnail(ObjectNode* node);

// A new image of the node and every node above it over the paper colour, scaled to 160
// pixels on the side the first bitmap is longer on; the caller frees it. Null when out of
// memory (reported).
ImageHeader* NodeListPreview(ObjectNode* node);
