// The clipping path that format 804 hands over beside its image: a path record in the request's
// block, made the record's only path collection and its clipping path.
#pragma once
#include <cstdint>

struct DocRecord;

// The path record, little-endian: its size in bytes (32-bit), the node count n (32-bit), n
// points of two 32-bit coordinates, then n node-type bytes.
inline constexpr uint32_t PATH_RECORD_HEAD_BYTES = 8;
inline constexpr uint32_t PATH_RECORD_NODE_BYTES = 9;

// Gives the record the path of the block, split at its subpath starts, as its one collection
// and its clipping path. 1, also with nothing done for no block or a record whose count does
// not fit its size; 0 when memory runs out (reported).
int ImportApplyPathRecord(DocRecord* record, const void* block);
