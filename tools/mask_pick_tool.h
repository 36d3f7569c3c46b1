// The mask pick tool: the pick tools' interaction on the document's mask itself, moved by a
// drag or the arrow keys and scaled by the handles through the mask commands. GUI thread only.
#pragma once
#include "tools/transform_tool_base.h"

class CMaskPickTool : public CTransformToolBase {
  DECLARE_DYNAMIC(CMaskPickTool)
 public:
  CMaskPickTool();
  ~CMaskPickTool() override;

  bool GetTransformBounds(RectL* bounds) override;
  bool HitInside(POINT image) override;
  bool HasNoBackup() override;
  bool BeginTransform() override;
  bool EndTransform() override;
  bool RestoreOriginals() override;
  // The mask is moved; a copy is not asked of it.
  bool RunMoveCommand(int copy) override;
  bool ApplyPreview() override;
  // Edit > Delete, which with this tool removes the mask.
  void OnDeleteKey() override;
  int ClassifyPress(ObjectNode** node) override;

  // The mask as it was before the pending transform.
  DocRecord* m_backupCopy = nullptr;

 private:
  // The marquee and the view redrawn over the area the mask left and the one it took.
  void Redraw(const RectL& before);
};
