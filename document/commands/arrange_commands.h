// The commands of the stacking order of the selected objects: to the top, to just above the
// base image, one group up, one group down, or reversed. Groups move whole and keep their inner
// order. Owned as command.h says.
#pragma once
#include "document/commands/object_command.h"

enum : int32_t {
  ARRANGE_TO_FRONT = 0,
  ARRANGE_TO_BACK = 1,
  ARRANGE_FORWARD = 2,
  ARRANGE_BACKWARD = 3,
  ARRANGE_REVERSE = 4,
};

class CArrangeCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CArrangeCommand)
 public:
  // Reversing needs more than one selected group; the others a selection.
  static bool CanRun(CImageDocument* document, int kind);
  bool IsEnabled() override;
  // The selection needed; its bounds kept; the order's undo record made (the command runs
  // without one when it cannot be made).
  bool Prepare() override;
  int Do() override;
  void Done(int result) override;
  void Commit() override;

  RectL arrangeArea = {0, 0, -1, 0};
  int32_t arrangeKind;
  UINT undoTextId;

 protected:
  CArrangeCommand(CImageDocument* document, int kind);
  CUndoRecord* NewUndo(UINT textId) override;
};

#define ARRANGE_MEMBER(Name, kind)                                               \
  class Name : public CArrangeCommand {                                          \
    DECLARE_DYNAMIC(Name)                                                        \
   public:                                                                       \
    explicit Name(CImageDocument* document) : CArrangeCommand(document, kind) {} \
  };
ARRANGE_MEMBER(CBringToFrontCommand, ARRANGE_TO_FRONT)
ARRANGE_MEMBER(CSendToBackCommand, ARRANGE_TO_BACK)
ARRANGE_MEMBER(CBringForwardCommand, ARRANGE_FORWARD)
ARRANGE_MEMBER(CSendBackwardCommand, ARRANGE_BACKWARD)
ARRANGE_MEMBER(CReverseOrderCommand, ARRANGE_REVERSE)
#undef ARRANGE_MEMBER

// The arrange command of a kind (0..4); null for another kind or when out of memory.
CArrangeCommand* NewArrangeCommand(CImageDocument* document, int kind);
