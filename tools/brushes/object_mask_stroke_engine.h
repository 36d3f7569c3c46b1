// The object transparency engine: each dab paints a transparency level into the masks of the
// selected objects, only where each object's mask showed something at the stroke's start.
// The masks are kept twice: as they were before the first stroke since the edit was last
// settled, which Restore puts back, and as they were at the start of the current stroke, over
// which the level is multiplied when the state asks to paint from the snapshot. The engine
// owns the kept masks and records. GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/brushes/stroke_engine.h"

struct MaskRec;
struct ObjectNode;

inline constexpr int BRUSH_TYPE_OBJECT_MASK = 21;

class CObjectMaskStrokeEngine : public CDabStrokeEngine {
  DECLARE_DYNAMIC(CObjectMaskStrokeEngine)
 public:
  ~CObjectMaskStrokeEngine() override;
  // The base's, then the masks kept: all of them when none are, else those of the stroke's
  // start anew, while the masks before the first stroke stay, so Restore takes every stroke
  // back.
  void BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) override;
  // The outlines and views over the stroke.
  void EndStroke() override;
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader* mask, const RectL& maskRect, int bristle) override;
  int PaintsAhead() override { return 0; }

  // Keeps the masks of the target's selected objects that have one (the base object never):
  // 0 after warning 2081 when memory runs out, the kept masks dropped.
  int TakeSnapshot();
  // Every kept mask before the first stroke back into its object, and the snapshot dropped;
  // 0 after warning 2081 when an object is gone or memory runs out.
  int Restore();
  // The edits stay as they are.
  void DropSnapshot();
  int HasSnapshot() const { return !m_entries.empty(); }

  struct Entry {
    int32_t id;
    ImageHeader* before;  // the mask before the first stroke
    ImageHeader* atStroke;  // the mask at the start of the current stroke
    MaskRec* shape;       // where atStroke shows something
  };
  std::vector<Entry> m_entries;
  DocRecord* m_snapshotRecord = nullptr;  // the record the masks were kept from
  RectL m_strokeRect = {0, -1, -1, 0};

 private:
  Entry* EntryOf(int32_t id);
  // The stroke-start copy and shape of the node's mask into the entry; false without memory.
  static bool KeepStroke(Entry* entry, const ObjectNode* node);
  // The dab into one object's mask.
  void PaintInto(ObjectNode* node, const Entry& entry, const RectL& targetRect, ImageHeader* mask,
                 const RectL& maskRect);
  void Refresh(const RectL& rect);
};
