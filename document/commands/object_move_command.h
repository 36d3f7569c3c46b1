// The command of a row dragged in the objects panel: the dragged object's whole group goes below
// the target object's group or above it, keeping its inner order, with the order's undo record.
// A script gets the move as the arrange calls that make it: the group selected, one group
// forward or backward for each group it passes, then the selection as it was. Owned as
// command.h says.
#pragma once
#include <cstdint>
#include <vector>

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
  // The calls worked out from the order before the move; a redo, which finds the objects moved
  // already, records those of the first run again.
  void Commit() override;

  ObjectNode* dragged;
  ObjectNode* target;
  bool below;
  RectL movedArea = {0, 0, -1, 0};
  // What Commit records: the places of the group's objects, the arrange kind and how many
  // times, and the places of the selected objects after the move.
  std::vector<int32_t> groupPlaces;
  int32_t arrangeKind = 0;
  int32_t arrangeSteps = 0;
  std::vector<int32_t> selectedAfter;

 protected:
  CUndoRecord* NewUndo(UINT textId) override;

 private:
  void PlanRecording();
};
