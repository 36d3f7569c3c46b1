// The image-map command: the link, the alternative text and the hot-spot shape of every object
// above the base image, edited in the object links dialog and written back to the objects.
// Not recorded into the script. Owned as command.h says.
#pragma once
#include <vector>

#include "document/commands/object_command.h"
#include "document/dialogs/object_links_dialog.h"

class CImageMapCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CImageMapCommand)
 public:
  using CObjectCommand::CObjectCommand;
  // One entry per object above the base, edited in the dialog; false only without objects.
  // OK marks the entries to be written back.
  bool AskParameters() override;
  // Without the mark nothing happens. Empty texts leave the objects without them; 0 when a
  // text cannot be kept (reported).
  int Do() override;

  std::vector<ImageMapEntry> entries;
  int32_t changed = 0;
};
