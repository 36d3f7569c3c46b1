// Commands that reach the document's undo list and history through the run protocol: Undo and
// Redo (never on the undo list themselves), the replay of the whole history and the repeat of
// the entries brought back after a point, and a command that only records a view's on/off
// setting.
#pragma once
#include "document/commands/history_commands.h"

// Do is the document's Undo; Done only stores the result. The menu runs it with RUN_NO_PUSH
// and deletes it; run with flags 0 a successful one deletes itself.
class CUndoCommand : public CCommand {
  DECLARE_DYNAMIC(CUndoCommand)
 public:
  using CCommand::CCommand;
  int Do() override;
  void Done(int result) override;
};

class CRedoCommand : public CUndoCommand {
  DECLARE_DYNAMIC(CRedoCommand)
 public:
  using CUndoCommand::CUndoCommand;
  int Do() override;
};

// Records call 38 with the new value and the setting (the menu command of the view's switch;
// 0 in scripts that named none); Do changes nothing (the view that made it flipped its own
// setting).
class CToggleSettingCommand : public CCommand {
  DECLARE_DYNAMIC(CToggleSettingCommand)
 public:
  CToggleSettingCommand(CImageDocument* document, int value, int setting);
  void Commit() override;

  int32_t value;
  int32_t setting;
};

// Replays the document's whole history (play mode 1) after the history dialog: in place and
// without committing again, or, when the history holds a stroke's tool settings, from a
// history of its own into which every entry moves, committing anew and interactively. The
// object modes go first.
class CReplayHistoryCommand : public CHistoryCommand {
  DECLARE_DYNAMIC(CReplayHistoryCommand)
 public:
  using CHistoryCommand::CHistoryCommand;
  bool AskParameters() override;
  void Play() override;
  // Editable, a checkpoint to replay from, and more than one entry in the history.
  static bool CanRun(CImageDocument* document);

  int32_t playMode = 1;
};

// Repeats the entries that the history dialog brings back from the repeat history (play mode
// 2): those from the history's length at construction on.
class CRepeatHistoryCommand : public CHistoryCommand {
  DECLARE_DYNAMIC(CRepeatHistoryCommand)
 public:
  CRepeatHistoryCommand(CImageDocument* document, CImageView* view);
  bool AskParameters() override;
  void Play() override;
  // Editable, and a repeat history that may be played and is not empty.
  static bool CanRun(CImageDocument* document);

  int32_t playMode = 2;
  int32_t startIndex;
};
