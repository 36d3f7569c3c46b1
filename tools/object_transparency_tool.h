// The object transparency tool (34530): a graded transparency laid with handles over the
// selected objects, from the start to the end transparency of the tool's settings, written into
// their masks (within the document mask) as a preview until it is kept as one undoable command
// or discarded. The masks before the edit are kept by the tool, which owns those copies.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/gradient_tool_base.h"

struct DocRecord;
struct MaskRec;
struct ObjectNode;

class CObjectTransparencyTool : public CGradientToolBase {
  DECLARE_DYNAMIC(CObjectTransparencyTool)
 public:
  CObjectTransparencyTool();
  ~CObjectTransparencyTool() override;
  void OnAttachView(CView* view) override;
  void OnDetach() override;
  // Another command may have changed the objects: the edit starts again from them.
  void OnCommandDone() override;

 protected:
  int ApplyFill() override;
  // The masks of the selected objects kept, and the coverage image of their bounds.
  void BeginEdit() override;
  void EndEdit() override;
  // The bounds of the selected objects.
  void GetTargetRect(RectL* rect) override;
  // Asks before objects the fill leaves empty go (unless the tool is being left); Cancel keeps
  // the edit pending.
  void CommitEdit() override;
  void RevertEdit() override;
  int IsBusy() override { return m_busy; }
  int IsPrepared() override { return m_coverage != nullptr; }
  int DrawKept() override;

 private:
  // A selected object's mask as it was before the edit.
  struct KeptMask {
    int32_t id;
    int32_t hadMask;     // 0: the object had none, `mask` is an open one of its size
    ImageHeader* mask;
    MaskRec* shape;      // where `mask` is not 0
  };
  DocRecord* Record() const;
  // The node of a kept mask while it still fits the copy; null when it is gone or resized.
  ObjectNode* NodeOf(const KeptMask& kept) const;
  // The coverage written into one object's mask (the pattern kinds at the start transparency,
  // in percent); 1, or 0 when the composite fails.
  int PaintInto(ObjectNode* node, const KeptMask& kept, int start);
  // Whether the preview left one of the objects without any visible pixel.
  bool EmptiesAnObject() const;
  // The kept fill made final: emptied objects removed, the others cut to what they show.
  void Settle();
  void Refresh();

  std::vector<KeptMask> m_kept;
  ImageHeader* m_coverage = nullptr;  // 8-bit, the target rectangle's size
  int m_busy = 1;                     // no selected objects at the last BeginEdit
  int m_leaving = 0;                  // set while the tool is being detached
};
