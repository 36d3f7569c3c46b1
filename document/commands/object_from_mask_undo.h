// The undo record of an object made from the masked area or from the floating object: the mask
// as it was, the area's pixels when the command cleared them, and the new object, which the
// record holds while undone (one that floated floats again, under its old name). GUI thread
// only.
#pragma once
#include <string>
#include <vector>

#include "document/commands/mask_undo.h"
#include "document/commands/node_flags_undo.h"

class CRectUndo;
struct ObjectNode;

class CObjectFromMaskUndo : public CMaskUndo {
  DECLARE_DYNAMIC(CObjectFromMaskUndo)
 public:
  // `keepArea`: the area under the mask is cleared by the command and kept here.
  CObjectFromMaskUndo(CImageDocument* document, const char* description, UINT descriptionId,
                      int keepArea);
  ~CObjectFromMaskUndo() override;

  // The area (target by target, capture flags 11) when it is kept, then the mask; false when
  // memory runs out.
  // With a floating object the object is that one, and no area is kept.
  bool Save() override;
  // Undo: the mask back, the object out of the list, then the area back; redo the other way
  // round. False without object, or when the mask or the area cannot be exchanged.
  bool Restore(int fromState) override;

  // The new object, given by the maker. The undo finds it again by its id: an undone later
  // command may have put a copy of it in its place.
  void SetNode(ObjectNode* made);

  ObjectNode* node = nullptr;
  int32_t nodeId = 0;
  int32_t keepArea;
  CRectUndo* areaUndo = nullptr;
  int32_t nodeOwned = 0;
  // The object floated before the command: its name, box and selected flag on the other side.
  int32_t fromFloating = 0;
  std::string floatingName;
  RectL floatingBox = {0, 0, -1, 0};
  int32_t floatingSelected = 0;
  // The selection and editable objects of the other side: the new object took both.
  std::vector<NodeFlagEntry> flags;

 private:
  // The object takes the fields of the other side, which are kept in their place.
  void SwapFloatingFields();
};
