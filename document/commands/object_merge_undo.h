// The undo of objects merged into the base image: the objects come back at their places with
// the base image's pixels under them as they were, and a redo merges them once more. Made with
// new by the merge command, which also uses it to take a failed merge back.
#pragma once
#include <cstdint>

#include "document/commands/object_list_undo.h"

class CObjectMergeUndo : public CRestoreObjectsUndo {
  DECLARE_DYNAMIC(CObjectMergeUndo)
 public:
  // Takes the holder (may be null). With `wholeBase` the whole base image is kept, else the
  // part under the selected objects.
  CObjectMergeUndo(CImageDocument* document, UINT descriptionId, DocRecord* holder,
                   int32_t wholeBase);
  ~CObjectMergeUndo() override;

  // The base image's pixels of the area; false (reported) when out of memory.
  bool Save() override;
  // The objects change sides and the base image's pixels of the area change places with the
  // kept ones; false, nothing changed, when the objects cannot move or memory runs out.
  bool Restore(int fromState) override;
  // The kept pixels written back into the base image, whose present ones are kept in their
  // place; false (nothing changed) when out of memory.
  bool SwapBase();
  // The kept pixels written back into the base image, the kept ones staying: a failed merge
  // taken back.
  void WriteBaseBack();

  ImageHeader* baseImage = nullptr;
  RectL baseArea = {0, 0, -1, 0};
  int32_t wholeBase;
};
