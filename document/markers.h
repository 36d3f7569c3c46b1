// Guides of a document: horizontal lines at image rows and vertical lines at image columns, in
// list order, and their packed form in files (a count byte, 16 bytes a guide, a closing 0).
// The list owns its guides; a packed block belongs to the caller (MemFree).
#pragma once
#include <cstdint>

#include "framework/core/list.h"
#include "framework/core/object.h"

inline constexpr int MARKER_PICK_TOLERANCE = 2;  // device pixels
// The packed count is read back as a signed byte: a block holds at most this many guides.
inline constexpr int MARKER_PACK_MAX = 127;
inline constexpr uint32_t MARKER_PACK_HEAD_BYTES = 4;
inline constexpr uint32_t MARKER_PACK_RECORD_BYTES = 16;

class CMarker : public CFwObject {
  DECLARE_DYNAMIC(CMarker)
 public:
  CMarker() = default;
  CMarker(const CMarker& other) : CFwObject() { CopyFrom(other); }
  CMarker& operator=(const CMarker&) = delete;
  void CopyFrom(const CMarker& other);

  int32_t tag = 0;         // a byte-sized tag, kept through moves and files
  int32_t x = 0;           // the column of a vertical guide
  int32_t y = 0;           // the row of a horizontal guide, counted from the bottom row
  int32_t horizontal = 1;  // 0: a vertical line at x
};

class CMarkerList : public CFwObject {
  DECLARE_DYNAMIC(CMarkerList)
 public:
  CMarkerList() = default;
  CMarkerList(const CMarkerList& other);
  CMarkerList& operator=(const CMarkerList&) = delete;
  ~CMarkerList() override;

  // Takes the other's tolerance and appends a copy of each of its guides.
  void CopyFrom(const CMarkerList& other);
  // Adds at the tail, which takes the guide; true.
  bool Append(CMarker* marker);
  // Deletes every guide.
  void RemoveAll();
  INT_PTR GetCount() const { return list.GetCount(); }
  CMarker* MarkerAt(POSITION position) const { return position ? list.GetAt(position) : nullptr; }

  // The block of the first MARKER_PACK_MAX guides, zero-filled where the layout has no data, in
  // `*out`; its size, 16 n + 5 (0 and a null block when memory runs out).
  uint32_t Pack(uint8_t** out) const;
  // Appends the guides of a block of `length` bytes; false, with nothing appended, when the
  // block is shorter than its count says or the count is negative, and false when a guide
  // cannot be allocated (those read so far stay).
  bool Unpack(const uint8_t* block, uint32_t length);

  CTypedPtrList<CObList, CMarker*> list{10};
  int32_t pickTolerance = MARKER_PICK_TOLERANCE;
  CMarker* editing = nullptr;  // the drag copy at the tail while a guide is dragged
};

// The number of guides a packed block of the list holds.
int MarkerPackCount(const CMarkerList& list);
