// The commands that change attributes of objects that keep no undo data: an object's name, and
// the merge mode and the opacity of the selected objects. Each discards the document's undo
// data before it changes anything. Owned as command.h says.
#pragma once
#include "document/commands/object_command.h"
#include "document/doc_types.h"

// Renames the object `index` places above the base node (the base node is 0).
class CRenameObjectCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CRenameObjectCommand)
 public:
  CRenameObjectCommand(CImageDocument* document, int index, const char* name);
  // 0, with nothing discarded, for an index outside the list.
  int Do() override;
  void Done(int result) override;
  void Commit() override;

  int32_t index;
  char name[NODE_NAME_BYTES] = {};
};

// The merge mode named by string `modeStringId` (6350 to 6373) for the selected objects. A
// repeat of the same setting replaces the one before it in the history and the script.
class CSetMergeModeCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CSetMergeModeCommand)
 public:
  CSetMergeModeCommand(CImageDocument* document, int modeStringId);
  int Do() override;
  void Done(int result) override;
  void Commit() override;

  int32_t modeStringId;
};

// The opacity (percent) of the selected objects, except 1-bit and paletted ones; repeats
// replace each other as for the merge mode.
class CSetOpacityCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CSetOpacityCommand)
 public:
  CSetOpacityCommand(CImageDocument* document, int opacity);
  int Do() override;
  void Done(int result) override;
  void Commit() override;

  int32_t opacity;
};
