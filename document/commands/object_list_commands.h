// The commands of the object list: the masked area or the floating object made a permanent
// object, group and ungroup, duplicate and delete the selected objects, select or deselect all
// of them. Owned as command.h says.
#pragma once
#include "document/commands/object_command.h"

struct ObjectNode;

// The floating object, else the masked area of the editable image, becomes an object on top,
// alone selected; the area under it is cleared to the paper colour unless `copyMode` is 1. The
// document is left without mask and the object pick tool is made current.
class CFloatToObjectCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CFloatToObjectCommand)
 public:
  CFloatToObjectCommand(CImageDocument* document, CImageView* view, int copyMode);
  // The document may be edited and has a mask.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override;
  bool Prepare() override;
  // 0 when no object can be made (told, or reported) or its box cannot be found.
  int Do() override;
  void Done(int result) override;
  void Commit() override;

  int32_t copyMode;
  CImageView* view;
  RectL oldSelection = {0, 0, -1, 0};
  int32_t maskShown = 0;
};

// The selected groups become one group, gathered next to the topmost selected object.
class CGroupCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CGroupCommand)
 public:
  using CObjectCommand::CObjectCommand;
  // An object is selected and more than one group.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override;
  bool Prepare() override;
  // Warning 2045 and 0 while the selected objects disagree on their channel caches.
  int Do() override;
  void Done(int result) override;
  void Commit() override;

 protected:
  CUndoRecord* NewUndo(UINT textId) override;
};

// Every selected object becomes a group of its own.
class CUngroupCommand : public CGroupCommand {
  DECLARE_DYNAMIC(CUngroupCommand)
 public:
  using CGroupCommand::CGroupCommand;
  // More than one object is selected, all of one group.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override;
  bool Prepare() override;
  int Do() override;
  void Commit() override;
};

// Copies of the selected objects on top of the list, exactly over their originals, which lose
// the selection to them; copied groups stay groups with new ids.
class CDuplicateObjectsCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CDuplicateObjectsCommand)
 public:
  using CObjectCommand::CObjectCommand;
  int Do() override;
  void Done(int result) override;
  void Commit() override;

  RectL newArea = {0, 0, -1, 0};
};

// Deletes the selected objects, or only `target`.
class CDeleteObjectsCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CDeleteObjectsCommand)
 public:
  explicit CDeleteObjectsCommand(CImageDocument* document, ObjectNode* target = nullptr);
  // With a target the selection is not needed.
  bool Prepare() override;
  int Do() override;
  void Done(int result) override;
  void Commit() override;

  ObjectNode* target;
};

// Selects (1) or deselects (0) every editable object; keeps no undo data.
class CSelectAllObjectsCommand : public CImageCommand {
  DECLARE_DYNAMIC(CSelectAllObjectsCommand)
 public:
  CSelectAllObjectsCommand(CImageDocument* document, int value);
  // The document may be edited and holds an object above the base.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override;
  int Do() override;
  void Done(int result) override;
  void Commit() override;

  int32_t value;

 private:
  RectL m_before = {0, 0, -1, 0};  // the selection's bounds before
};
