// The commands of the objects' state flags: show or hide an object's group, make it editable
// or not, make every object editable or none. They keep the rules that tie the flags together
// (hidden objects are not editable and not selected, editable ones are visible, and in the
// one-editable mode one object stays editable) and, when the objects panel gives them its
// change words, write for each panel row which flags they touched and their new values.
// Owned as command.h says.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "raster/rect.h"

class CImageView;
struct ObjectNode;

// Bits of a change word: the low half says which flags a command touched, the high half holds
// their new values at the same places. Panel rows count from the topmost object (0).
inline constexpr uint32_t OBJECT_FLAG_SELECTED = 1;
inline constexpr uint32_t OBJECT_FLAG_VISIBLE = 2;
inline constexpr uint32_t OBJECT_FLAG_EDITABLE = 4;

// Touches `flag` of the row's word with `value`: the flag's bit set in the low half, set or
// cleared in the high half. Nothing without words or for a row outside them.
void TouchChangeWord(uint32_t* words, int32_t count, int32_t row, uint32_t flag, int value);

class CObjectStateCommand : public CCommand {
  DECLARE_DYNAMIC(CObjectStateCommand)
 public:
  using CCommand::CCommand;
  // False without target; the words zeroed; the member's undo record made.
  bool Prepare() override;
  // The target's group: from the target down to the group's first node, then up through it.
  int Do() override;
  void Done(int result) override;

  int32_t objectIndex = -1;  // counted from the base node (0), for the recording
  int32_t rowIndex = 0;      // the panel row of the target
  int32_t newValue = 1;
  uint32_t* changeWords = nullptr;  // the panel's, one per row; may be null
  int32_t objectCount = -1;         // nodes, base included; counted when -1
  int32_t selectionChanged = 0;
  ObjectNode* targetNode = nullptr;
  RectL area = {0, 0, -1, 0};

 protected:
  // Changes one node (its panel row `row`) and writes its change word; 0 when that fails.
  virtual int ApplyToNode(ObjectNode* node, int value, int32_t row);
  void Touch(int32_t row, uint32_t flag, int value);
  // The target's index from the base node, counted when it is not known.
  int32_t IndexOfTarget();
};

class CSetVisibleCommand : public CObjectStateCommand {
  DECLARE_DYNAMIC(CSetVisibleCommand)
 public:
  using CObjectStateCommand::CObjectStateCommand;
  bool BeginChange() override;
  void Commit() override;

 protected:
  int ApplyToNode(ObjectNode* node, int value, int32_t row) override;
};

class CSetEditableCommand : public CObjectStateCommand {
  DECLARE_DYNAMIC(CSetEditableCommand)
 public:
  CSetEditableCommand(CImageDocument* document, CImageView* view);
  bool BeginChange() override;
  // In the one-editable mode only the target changes: it becomes the editable object, the one
  // before losing the flag; making it not editable is refused (its word says editable).
  int Do() override;
  void Commit() override;

  CImageView* view;

 protected:
  int ApplyToNode(ObjectNode* node, int value, int32_t row) override;
};

// Every node, base included, editable (1) or not (0); refused in the one-editable mode.
class CSetAllEditableCommand : public CCommand {
  DECLARE_DYNAMIC(CSetAllEditableCommand)
 public:
  CSetAllEditableCommand(CImageDocument* document, CImageView* view, int value);
  bool Prepare() override;
  int Do() override;
  void Commit() override;

  int32_t newValue;
  uint32_t* changeWords = nullptr;
  int32_t selectionChanged = 0;
  int32_t objectCount = 0;
  CImageView* view;
};
