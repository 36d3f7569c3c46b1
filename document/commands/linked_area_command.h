// Choosing another area of an image kept whole outside memory: the area the record holds is
// written back into the linked image and the chosen one is loaded as the document's record.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "raster/rect.h"

class CLinkedAreaCommand : public CImageCommand {
  DECLARE_DYNAMIC(CLinkedAreaCommand)
 public:
  // Goes on no undo list: the changes of the area it leaves are in the linked image already.
  explicit CLinkedAreaCommand(CImageDocument* document);
  // Writes the area back and asks for the new one (the linked image keeps its values).
  bool AskParameters() override;
  void Commit() override;
  // Writes the area back and reads the chosen one into the incoming record; 0 with the
  // document and its linked image unchanged when the area lies outside the image.
  int Do() override;
  // The incoming record takes the document's place, holding the linked image, not modified.
  void Done(int result) override;
  bool IsEnabled() override { return CanRun(document); }
  // The document is editable, holds a linked image, and its image is edited.
  static bool CanRun(CImageDocument* document);

  // The area to load, in pixels of the whole image from its top-left corner, inclusive.
  RectL area = {};
  int32_t loadWidth = 0, loadHeight = 0, loadX = 0, loadY = 0;
};

// Registers the automation method of the command (id 147) in the dispatch map.
void LinkedAreaRegisterMethods();
