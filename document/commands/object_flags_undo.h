// Undo records of the objects' state flags (visible, editable, selected) and of the document's
// object modes. Objects are found again by their ids; each toggle exchanges the kept flags with
// the document's. GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "document/commands/undo_record.h"
#include "raster/rect.h"

struct DocRecord;
struct ObjectNode;

// The three flags of every object, base included. Making an object editable or not goes
// through the record, which redraws what changes.
class CObjectFlagsUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CObjectFlagsUndo)
 public:
  using CUndoRecord::CUndoRecord;

  bool Save() override;
  bool Restore(int fromState) override;

  struct Flags {
    int32_t id;
    int32_t visible;
    int32_t editable;
    int32_t selected;
  };
  std::vector<Flags> flags;

 protected:
  std::vector<Flags> PresentFlags() const;
  // The kept visible and selected flags (and, with `editable`, the editable ones) go onto the
  // objects still there; `area` grows by the rects of those that changed.
  void ApplyKept(bool editable, RectL* area);
  // The objects of the kept flags that changed redrawn, with the panels told.
  void Redraw(const RectL& area);
};

// Showing and hiding objects, which also changes whether they are editable and selected.
class CObjectVisibilityUndo : public CObjectFlagsUndo {
  DECLARE_DYNAMIC(CObjectVisibilityUndo)
 public:
  using CObjectFlagsUndo::CObjectFlagsUndo;
};

// Making objects editable or not. In the document's one-editable mode the kept editable object
// becomes the editable and selected one again (none kept, or gone: nothing changes).
class CObjectEditableUndo : public CObjectFlagsUndo {
  DECLARE_DYNAMIC(CObjectEditableUndo)
 public:
  using CObjectFlagsUndo::CObjectFlagsUndo;
  bool Restore(int fromState) override;
};

// The document's object modes and the editable flag of every object. A toggle first runs the
// mode command that changes the mode bit that differs (uncommitted), then exchanges the flags.
class CObjectModeUndo : public CObjectFlagsUndo {
  DECLARE_DYNAMIC(CObjectModeUndo)
 public:
  using CObjectFlagsUndo::CObjectFlagsUndo;
  bool Save() override;
  // False when the mode command fails.
  bool Restore(int fromState) override;

  int32_t modeFlags = 0;
};
