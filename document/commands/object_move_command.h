// The command of a row dragged in the objects panel: the dragged object's whole group goes below
// the target object's group or above it, keeping its inner order, with the order's undo record.
// It records nothing (no method takes a move). Owned as command.h says.
#pragma once
#include "document/commands/object_command.h"

struct ObjectNode;

class CMoveObjectGroupCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CMoveObjectGroupCommand)
 public:
  // `below`: under the target's group (else over it).
  CMoveObjectGroupCommand(CImageDocument* document, ObjectNode* dragged, ObjectNode* target,
                          bool below);
  // Whether the move would do anything: both are objects of the list above the base, in two
  // groups.
  static bool CanMove(CImageDocument* document, const ObjectNode* dragged, const ObjectNode* target);
  bool IsEnabled() override;
  // The move possible; the area of both groups kept; the undo record made.
  bool Prepare() override;
  int Do() override;
  void Done(int result) override;

  ObjectNode* dragged;
  ObjectNode* target;
  bool below;
  RectL movedArea = {0, 0, -1, 0};

 protected:
  CUndoRecord* NewUndo(UINT textId) override;
};
