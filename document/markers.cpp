/*
 * Keeps guides in an owning list and converts them to and from a flat block of bytes. Packing
 * writes a count byte, padding up to the head size, fixed-size records and one closing zero.
 * Unpacking checks the count against the block's length before it reads a record, then appends to
 * whatever the list already holds. Coordinates go through the two byte helpers, so the block does
 * not depend on the machine's byte order.
 */
#include "document/markers.h"

#include <algorithm>
#include <new>

#include "foundation/memory/mem_helpers.h"

IMPLEMENT_DYNAMIC(CMarker, CFwObject)
IMPLEMENT_DYNAMIC(CMarkerList, CFwObject)

namespace {

// Lowest byte first: 258 is stored as 2, 1, 0, 0. The unsigned copy keeps the shifts well defined
// for negative values.
void PutI32(uint8_t* at, int32_t value) {
  const uint32_t v = uint32_t(value);
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

int32_t GetI32(const uint8_t* at) {
  return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 |
                 uint32_t(at[3]) << 24);
}

}  // namespace

void CMarker::CopyFrom(const CMarker& other) {
  tag = other.tag;
  x = other.x;
  y = other.y;
  horizontal = other.horizontal;
}

CMarkerList::CMarkerList(const CMarkerList& other) : CFwObject() { CopyFrom(other); }

CMarkerList::~CMarkerList() { RemoveAll(); }

// Guides already in this list stay. The editing pointer is not taken over, since it refers to a
// guide of the other list.
void CMarkerList::CopyFrom(const CMarkerList& other) {
  pickTolerance = other.pickTolerance;
  for (POSITION pos = other.list.GetHeadPosition(); pos;)
    Append(new CMarker(*other.list.GetNext(pos)));
}

bool CMarkerList::Append(CMarker* marker) {
  list.AddTail(marker);
  return true;
}

void CMarkerList::RemoveAll() {
  while (!list.IsEmpty()) delete list.RemoveHead();
  // The dragged guide was in the list and is now deleted, so the pointer must not outlive the
  // loop.
  editing = nullptr;
}

int MarkerPackCount(const CMarkerList& list) {
  return int(std::min<INT_PTR>(list.GetCount(), MARKER_PACK_MAX));
}

uint32_t CMarkerList::Pack(uint8_t** out) const {
  const int n = MarkerPackCount(*this);
  // Three guides take 4 + 16 * 3 + 1 = 53 bytes.
  const uint32_t size = MARKER_PACK_HEAD_BYTES + MARKER_PACK_RECORD_BYTES * uint32_t(n) + 1;
  auto* block = static_cast<uint8_t*>(MemAllocZero(size));
  *out = block;
  if (block == nullptr) return 0;
  block[0] = uint8_t(n);
  uint8_t* at = block + MARKER_PACK_HEAD_BYTES;
  POSITION pos = list.GetHeadPosition();
  for (int i = 0; i < n; ++i, at += MARKER_PACK_RECORD_BYTES) {
    const CMarker* m = list.GetNext(pos);
    // Only the low byte of the tag is kept, and Unpack reads it as signed: a tag of 200 comes back
    // as -56.
    at[0] = uint8_t(m->tag);
    at[4] = uint8_t(m->horizontal);
    PutI32(at + 8, m->x);
    PutI32(at + 12, m->y);
  }
  return size;
}

bool CMarkerList::Unpack(const uint8_t* block, uint32_t length) {
  // The count is a signed byte; the records and the closing byte must lie inside the block.
  if (block == nullptr || length < MARKER_PACK_HEAD_BYTES + 1) return false;
  const int n = int8_t(block[0]);
  // A count of 2 needs at least 4 + 32 + 1 = 37 bytes; a longer block is accepted and its rest
  // ignored.
  if (n < 0 || MARKER_PACK_HEAD_BYTES + MARKER_PACK_RECORD_BYTES * uint32_t(n) + 1 > length)
    return false;
  const uint8_t* at = block + MARKER_PACK_HEAD_BYTES;
  for (int i = 0; i < n; ++i, at += MARKER_PACK_RECORD_BYTES) {
    auto* m = new (std::nothrow) CMarker;
    if (m == nullptr) return false;
    m->tag = int8_t(at[0]);
    m->horizontal = int8_t(at[4]);
    m->x = GetI32(at + 8);
    m->y = GetI32(at + 12);
    Append(m);
  }
  return true;
}
