// Undo records of the floating selection: a merge of the floating object (or its delete), a
// move of the floating object and a float of the selection (or a stamp of the floating object).
// Who owns the floating node moves with each toggle: the document's record or the record, never
// both. GUI thread only.
#pragma once
#include "document/commands/rect_undo.h"
#include "document/commands/undo_record.h"
#include "raster/rect.h"

class CMaskUndo;
struct ObjectNode;

// The undo of a merge: the area under the floating object as it was (through every object) and
// a copy of the floating object, which comes back floating with its mask. Made with
// `mergesAgain` (the merge a command runs before its own change), a redo merges the object again
// and the record toggles any number of times; otherwise it undoes once, then answers false and
// goes, so that the command it undoes (a merge or a delete of the floating object) is not redone.
// Its undo first edits again what was edited at the merge, and its redo takes back, after the
// merge, the edit mode and the mask the undo displaced.
class CObjectUndo : public CRectUndo {
  DECLARE_DYNAMIC(CObjectUndo)
 public:
  // Takes the node; the rect is the mask's bounds.
  CObjectUndo(CImageDocument* document, const char* description, UINT descriptionId,
              ObjectNode* node, const RectL& rect, bool mergesAgain);
  ~CObjectUndo() override;
  bool CanCapture() override { return false; }
  bool IsOneShot() const override { return !mergesAgain; }
  // An object wholly outside the image (no mask bounds) covers no pixel: only the node is kept.
  bool Save() override;
  bool Restore(int fromState) override;

  ObjectNode* node;  // the floating object while it is merged
  RectL nodeRect;
  bool mergesAgain;
  // What the give-back displaced, taken again after the merge again: the edit mode it left to
  // float the object over what was edited when it was merged (0: none), and the document's
  // mask as the command after the merge left it (null: none kept).
  int32_t leftEditMode = 0;
  CMaskUndo* displacedMask = nullptr;

 private:
  bool GiveBack();
  bool MergeAgain();
};

// The floating object's rect on the other side of a move, where a toggle puts it back exactly
// (beyond the image's edges too, where a paste may have put it).
class CFloatRectUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CFloatRectUndo)
 public:
  CFloatRectUndo(CImageDocument* document, const char* description, UINT descriptionId,
                 const RectL& rect);
  bool Restore(int fromState) override;

  RectL position;
};

// The undo of a float of the selection: the area's pixels in each editable object and the mask
// under the floating object; undo takes the floating object out (this record then owns it) and
// puts the mask back, redo floats it again at its place. Given the floating node (a stamp of it
// before a move), the area's pixels and the floating object's place change sides, the node
// staying.
class CFloatNodeUndo : public CRectUndo {
  DECLARE_DYNAMIC(CFloatNodeUndo)
 public:
  CFloatNodeUndo(CImageDocument* document, const char* description, UINT descriptionId,
                 ObjectNode* node, const RectL& rect);
  ~CFloatNodeUndo() override;
  bool CanCapture() override { return false; }
  // An empty rect (a floating object wholly outside the image) keeps no pixels and no mask.
  bool Save() override;
  bool Restore(int fromState) override;

  ObjectNode* node;                  // the floating object while it is taken out, else null
  ObjectNode* ownedNode = nullptr;   // the node the record owns
  bool moveOnly;                     // made for a stamp: the node stays floating
  RectL floatRect;
  ImageHeader* maskImage = nullptr;  // the mask under the floating object
  RectL maskRect = {0, 0, -1, 0};
  bool hadMask = true;  // false: the document had no mask before the node floated
};
