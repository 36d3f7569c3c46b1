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
// under them (kept only when they were dropped onto it) and the mask as it was. One undo only.
class CObjectMergeMaskUndo : public CRestoreObjectsUndo {
  DECLARE_DYNAMIC(CObjectMergeMaskUndo)
 public:
  CObjectMergeMaskUndo(CImageDocument* document, UINT descriptionId, DocRecord* holder,
                       int keepsObjects);
  ~CObjectMergeMaskUndo() override;
  bool IsOneShot() const override { return true; }
  // The selection's bounds, the base image there (unless the objects stay) and the mask.
  bool Save() override;
  bool Restore(int fromState) override;

  ImageHeader* baseImage = nullptr;
  ImageHeader* maskCopy = nullptr;
  int32_t keepsObjects;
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
