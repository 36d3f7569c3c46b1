// The object pick tool: selects the document's objects (click, Shift-click, marquee, Tab),
// moves them by a drag (with the right button, as the drop menu then chooses: moved or copied)
// or the arrow keys, transforms them by the handles and deletes them, each through the object
// commands. GUI thread only.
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
  void OnDeleteKey() override;
  // Shift walks the selection down through the object groups, else up.
  void OnTabKey() override;
  int ClassifyPress(ObjectNode** node) override;
  // After a right-button drag the drop menu, else the pop-up for the base or for the objects.
  int OnContextMenu(HWND window, LPARAM point) override;
  // The drop menu's items: the drag's move, of copies or of the objects themselves. Dismissed,
  // the menu forgets the drag's move.
  void OnDropCopy() override;
  void OnDropMove() override;
  int OnDropCancel() override;

  // Copies of the selected objects as they were before the pending transform.
  DocRecord* m_backupCopy = nullptr;

 private:
  void Drop(int copy);
  // The objects' masks fitted and attached again, the composite and the view redrawn over the
  // area they left and the one they took.
  void Redraw(const RectL& before);
};
