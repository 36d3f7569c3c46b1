// File New as a command: the new-image dialog describes the image, a window opens at once around
// a placeholder of its size, and the record made from the description replaces it.
#pragma once
#include "document/commands/command.h"
#include "document/dialogs/new_image.h"

class CNewDocumentCommand : public CCommand {
  DECLARE_DYNAMIC(CNewDocumentCommand)
 public:
  CNewDocumentCommand() : CCommand(nullptr) {}
  ~CNewDocumentCommand() override;
  // The new-image dialog fills the spec; false when cancelled.
  bool AskParameters() override;
  // Opens the untitled window of the spec's size and resolution.
  bool Prepare() override;
  void Commit() override;
  // Makes the record of the spec under the window's untitled name.
  int Do() override;
  // The record replaces the placeholder; a failure closes the window.
  void Done(int result) override;

  NewImageSpec spec = {};  // its palette is the command's
};
