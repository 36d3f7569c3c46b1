// The mask made from the selected objects, combined with the mask by the mask mode; without
// the keep-objects flag the objects are also dropped onto the image and taken out of the list,
// and the one-shot undo record gives them back with the image under them and the mask.
// Recorded as dispatch 160. Made with new on a document; see CCommand for who owns them.
#pragma once
#include <cstdint>

#include "document/commands/mask_command.h"
#include "document/commands/object_list_undo.h"

inline constexpr DISPID AUTO_ID_MASK_FROM_OBJECTS = 160;

// The undo of a mask from objects: the objects taken out come back at their places, the image
// under them (kept only when they were dropped onto it) and the mask as it was; a redo takes
// them out again and gives back the image and the mask the command left, as often as the user
// goes back and forth.
class CObjectMergeMaskUndo : public CRestoreObjectsUndo {
  DECLARE_DYNAMIC(CObjectMergeMaskUndo)
 public:
  CObjectMergeMaskUndo(CImageDocument* document, UINT descriptionId, DocRecord* holder,
                       int keepsObjects);
  ~CObjectMergeMaskUndo() override;
  // The selection's bounds, the base image there (unless the objects stay) and the mask.
  bool Save() override;
  bool Restore(int fromState) override;

  ImageHeader* baseImage = nullptr;  // of the other side, at `under`
  ImageHeader* maskCopy = nullptr;   // of the other side; null: it had no mask
  RectL under = {0, 0, -1, 0};       // the selection's bounds when the command ran
  int32_t keepsObjects;

 private:
  // Each exchanges what the document holds with what the record keeps; false, with a report,
  // when there is no memory for the copy.
  bool SwapBase();
  bool SwapMask();
};

class CMaskFromObjectsCommand : public CMaskCommand {
  DECLARE_DYNAMIC(CMaskFromObjectsCommand)
 public:
  CMaskFromObjectsCommand(CImageDocument* document, CImageView* view, int32_t keepObjects,
                          int32_t maskMode);
  // Editable, neither pick tool 34515 nor 34509 current, an object selected.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  RectL affected = {0, -1, -1, 0};  // where the objects were dropped
  int32_t keepObjects;
  int32_t maskMode;
};
