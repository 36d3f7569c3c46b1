// Undo records of where the document's objects stand: their stacking order with their group
// ids, the same with the selection (grouping), and the rects of the selected objects. Objects
// are found again by their ids; each toggle exchanges the kept state with the document's.
// GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "document/commands/undo_record.h"
#include "raster/rect.h"

// The order of every object with its group id.
class CObjectOrderUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CObjectOrderUndo)
 public:
  using CUndoRecord::CUndoRecord;

  // False when no object is selected.
  bool Save() override;
  // False when a kept object is no longer in the document.
  bool Restore(int fromState) override;

  struct Entry {
    int32_t id;
    int32_t groupId;
  };
  std::vector<Entry> entries;
  RectL bounds = {0, 0, -1, 0};  // the area to redraw

 protected:
  // The present order in the form of `entries`.
  std::vector<Entry> PresentOrder() const;
  // Puts the document's objects in the order of `kept`, with its group ids; false when one
  // is missing.
  bool Reorder(const std::vector<Entry>& kept);
};

// Grouping: the order and the group ids, and which objects were selected.
class CObjectGroupUndo : public CObjectOrderUndo {
  DECLARE_DYNAMIC(CObjectGroupUndo)
 public:
  using CObjectOrderUndo::CObjectOrderUndo;
  bool Save() override;
  bool Restore(int fromState) override;

  std::vector<int32_t> selectedIds;
};

// The rects of the selected objects (their boxes move with them).
class CObjectRectUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CObjectRectUndo)
 public:
  using CUndoRecord::CUndoRecord;

  // False when no object is selected.
  bool Save() override;
  // Objects gone from the document are passed over.
  bool Restore(int fromState) override;

  std::vector<int32_t> ids;
  std::vector<RectL> rects;
  RectL bounds = {0, 0, -1, 0};       // the selection's bounds on this side
  RectL otherBounds = {0, 0, -1, 0};  // and on the other (set by the maker)
};
