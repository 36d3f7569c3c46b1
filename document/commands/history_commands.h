// Commands that play recorded calls back into a document through a new automation server (the
// base of the replay and repeat commands and the macro player), and the command that puts the
// activation of a document window into the recorded script.
#pragma once
#include "document/commands/command.h"

class CAutomationServer;
class CImageView;

class CHistoryCommand : public CImageCommand {
  DECLARE_DYNAMIC(CHistoryCommand)
 public:
  CHistoryCommand(CImageDocument* document, CImageView* view);

  // The current tool's work is aborted; true.
  bool Prepare() override;
  // Makes the player, marks the document as replaying, plays, releases the player; 1.
  int Do() override;
  // The replaying mark goes; an idle record's views and the active document's tool, panels
  // and bars are refreshed and its path taken from its file again.
  void Done(int result) override;
  // Plays the entries through `player`.
  virtual void Play() = 0;
  // Whether an enabled entry of the document's history at or after the index holds the tool
  // settings of a stroke (dispatch 193), which must replay interactively.
  bool HasStrokeSettingsFrom(int index) const;

  CImageView* view;
  CAutomationServer* player = nullptr;  // while Do plays

 protected:
  // Plays the document's history from `first` on: in place and without committing again, or,
  // when a stroke's tool settings lie among the entries, from a history of its own into which
  // they move, committing anew and interactively. The repeat history stays meanwhile. A call
  // that fails or is refused ends the play, which says where and why.
  void PlayHistoryFrom(int first);
};

// Plays the enabled entries firstEntry .. lastEntry of the application's recorded script,
// under the script's lock; nothing with the default lastEntry of -1. A call that fails or is
// refused ends the play, which says where and why.
class CMacroPlayCommand : public CHistoryCommand {
  DECLARE_DYNAMIC(CMacroPlayCommand)
 public:
  using CHistoryCommand::CHistoryCommand;
  void Play() override;

  int32_t firstFrame = 0;
  int32_t lastFrame = 0;
  int32_t firstEntry = 0;
  int32_t lastEntry = -1;
  // Set true when a call ended the play (null: told nowhere), so that the panel plays no
  // further segment.
  bool* stopped = nullptr;
};

// Made by a document window's activation while a macro is recorded and run with flags 7: its
// call (344, the image's width and height) goes into the script only, never into the history
// or onto the undo list. It deletes itself at the end of its run.
class CChildFrameCommand : public CCommand {
  DECLARE_DYNAMIC(CChildFrameCommand)
 public:
  explicit CChildFrameCommand(CImageDocument* document);
  void Commit() override;
  void Done(int result) override;
  void Finish() override;
};
