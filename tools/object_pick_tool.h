// The object pick tool: selects the document's objects (click, Shift-click, marquee, Tab),
// moves them by a drag or the arrow keys, scales them by the handles and deletes them, each
// through the object commands. GUI thread only.
#pragma once
#include "tools/transform_tool_base.h"

class CObjectPickTool : public CTransformToolBase {
  DECLARE_DYNAMIC(CObjectPickTool)
 public:
  CObjectPickTool();
  ~CObjectPickTool() override;

  bool GetTransformBounds(RectL* bounds) override;
  bool HitInside(POINT image) override;
  bool HasNoBackup() override;
  bool BeginTransform() override;
  bool EndTransform() override;
  bool RestoreOriginals() override;
  bool RunMoveCommand(int copy) override;
  bool ApplyPreview() override;
  bool RunTransformCommand() override;
  void OnDeleteKey() override;
  // Shift walks the selection down through the object groups, else up.
  void OnTabKey() override;
  int ClassifyPress(ObjectNode** node) override;

  // Copies of the selected objects as they were before the pending transform.
  DocRecord* m_backupCopy = nullptr;

 private:
  // The objects' masks fitted and attached again, the composite and the view redrawn over the
  // area they left and the one they took.
  void Redraw(const RectL& before);
};
