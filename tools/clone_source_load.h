// The read of a document's file as it was last saved, for the clone tool's saved-version
// cloning: the file goes into a record of its own, which the tool takes when it fits the
// document, or the tool learns that the file could not be read. Not recorded, never on the
// undo list. GUI thread only.
#pragma once
#include "document/commands/open_file_command.h"

class CCloneTool;
struct DocRecord;

class CCloneSourceLoadCommand : public CFileCommand {
  DECLARE_DYNAMIC(CCloneSourceLoadCommand)
 public:
  // The tool that asked (null: the record read is freed).
  CCloneSourceLoadCommand(CImageDocument* document, CCloneTool* tool);
  ~CCloneSourceLoadCommand() override;

  bool Prepare() override;
  // Nothing unless the document was saved and a tool asked: the file of the document's name
  // read without a dialog.
  int Do() override;
  // The record to the tool, or message 2058 and no saved path for it.
  void Done(int value) override;

  CCloneTool* tool;  // not owned
  DocRecord* loaded = nullptr;  // owned until the tool takes it
};
