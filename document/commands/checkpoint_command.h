// Checkpoints: the whole document written to temporary storage, from which the command history
// starts again (its first entry returns to the checkpoint), and the return to it.
#pragma once
#include "document/commands/command.h"

class CCheckpointCommand : public CImageCommand {
  DECLARE_DYNAMIC(CCheckpointCommand)
 public:
  using CImageCommand::CImageCommand;
  void Commit() override;
  // A floating object is merged into the image first, as before a save: the file written keeps
  // no floating object, and returning to the checkpoint must lose nothing the user saw.
  bool NeedsFloatingMerged() override { return true; }
  // Writes the record in the native format into a new temporary file; the record keeps its
  // name, format, texts and modified state.
  int Do() override;
  // The history then holds only the return to the checkpoint; the undo data is freed.
  void Done(int result) override;
  // The filter layer is called from the GUI thread only: the checkpoint is written there also
  // when a background run is asked for.
  int Execute() override;
};

class CRestoreCheckpointCommand : public CImageCommand {
  DECLARE_DYNAMIC(CRestoreCheckpointCommand)
 public:
  using CImageCommand::CImageCommand;
  void Commit() override;
  // Reads the checkpoint's file into the incoming record.
  int Do() override;
  // The incoming record replaces the current one, keeping its name and format.
  void Done(int result) override;
  // The document is editable and its record holds a checkpoint.
  static bool CanRun(CImageDocument* document);
};
