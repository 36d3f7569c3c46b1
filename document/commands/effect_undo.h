// The undo record of an effect that works on one object: a copy of the whole object as it was
// before, exchanged with the document's object of the same id (or with the floating object) at
// every toggle. The record owns the copy it holds. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/undo_record.h"

struct ObjectNode;

class CEffectUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CEffectUndo)
 public:
  // `node` is the document's object the effect changes; Save keeps a copy of it.
  CEffectUndo(CImageDocument* document, const char* description, UINT descriptionId,
              ObjectNode* node);
  ~CEffectUndo() override;

  // Notes whether the node is the floating object and holds a duplicate of it (same id);
  // false after a report (1000) when it cannot be made.
  bool Save() override;
  // The held node takes the place of the floating object, or of the document's object with
  // its id (false when there is none), and the node it displaced is held instead; the coverage,
  // the mask and, while idle, the outlines and the views follow.
  bool Restore(int fromState) override;

  ObjectNode* node;
  int32_t wasFloating = 0;
  int32_t owned = 0;  // the record holds `node`
};
