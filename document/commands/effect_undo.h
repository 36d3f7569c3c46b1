// The undo records of effects: a copy of the whole object an effect works on, and the pixels
// of each edit target over the area an effect changes. Each is exchanged with the document's at
// every toggle and owns what it holds. GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "document/commands/target_parts.h"
#include "document/commands/undo_record.h"
#include "raster/rect.h"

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

// The pixels an effect changes over an area, kept target by target: the floating object's part
// when it meets the area, else the part of every editable object that does, each in its own
// bitmap's pixels, so that objects over one another come back each as it was.
class CTargetAreaUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CTargetAreaUndo)
 public:
  // The area is marked dirty.
  CTargetAreaUndo(CImageDocument* document, const char* description, UINT descriptionId,
                  const RectL& area);
  ~CTargetAreaUndo() override;

  // False for an empty area, and after UndoOutOfMemory when a copy cannot be made.
  bool Save() override;
  bool CanCapture() override { return true; }
  // Each kept part and its target's present pixels change places, written plainly (neither
  // mask nor coverage). False, the document left as it was, when a target is gone or a copy
  // cannot be made; false after UndoOutOfMemory when a write fails (the exchange ends there).
  bool Restore(int fromState) override;

  RectL area;
  std::vector<TargetPart> parts;
};
