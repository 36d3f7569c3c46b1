// Commands: every change of an image document and every action the recorder should see runs
// as a command object with one run protocol (load settings, ask the parameters, prepare, apply
// given arguments, commit, save settings, execute, finish). The commit records the command in
// the document's history and the recorded script; a finished committed command goes onto the
// document's undo list. Commands are made with new and then belong as follows: a command run
// in record-only mode, or one that succeeded without being committed, deletes itself; one
// whose run ended with result 0 stays with whoever ran it; a committed successful one belongs
// to the document (its undo or redo list, or its kept command); a background one to its job
// until the job ends. GUI thread only, except Do of a background job.
#pragma once

#include <functional>
#include <cstdint>
#include <vector>

#include "document/tool_ids.h"
#include "framework/core/fw_string.h"
#include "framework/core/object.h"
#include "raster/rect.h"

class CHistoryEntry;
class CImageDocument;
class CRecordedCommand;
class CUndoRecord;

// Run flags.
inline constexpr int RUN_INTERACTIVE = 0x1;  // settings and the parameter dialog around the run
inline constexpr int RUN_COMMIT = 0x2;       // recorded; may go onto the undo list
inline constexpr int RUN_BACKGROUND = 0x4;   // may run as a background job
inline constexpr int RUN_NO_UNDO = 0x8;      // keeps no undo data
inline constexpr int RUN_NO_PUSH = 0x10;     // Done pushes nothing, Finish leaves the object alone
inline constexpr int RUN_REPEAT = 0x40;      // set by Replay
inline constexpr int RUN_ARGS = 0x80;        // arguments were given: ApplyArguments runs

// An entry of a command history as a command remembers it: the entry and its serial, and the
// group entry whose sub-list holds it (null at the top level).
struct HistoryRef {
  CHistoryEntry* entry;
  uint64_t serial;
  CHistoryEntry* group;
  uint64_t groupSerial;
};

class CCommand : public CFwObject {
  DECLARE_DYNAMIC(CCommand)
 public:
  explicit CCommand(CImageDocument* document = nullptr);
  ~CCommand() override;
  CCommand(const CCommand&) = delete;
  CCommand& operator=(const CCommand&) = delete;

  // The run protocol; its result (1 while a background job runs on). May delete the command.
  virtual int Run(int flags);
  // Whether the document's repeat action may replay the command.
  virtual bool CanRepeat();
  virtual void ApplyArguments();
  virtual void LoadSettings();
  // False: the user cancelled.
  virtual bool AskParameters();
  // A family makes its recording calls, then calls this base, which merges repeats, copies the
  // recorded entries into the recorded script and empties the history in the modes that keep
  // none.
  virtual void Commit();
  virtual void SaveSettings();
  // False stops the run. The base merges the floating object when the command needs it.
  virtual bool Prepare();
  // The change itself; its value becomes the result.
  virtual int Do();
  // Stores the result; a nonzero committed result goes onto the undo list.
  virtual void Done(int result);
  // Nonzero while the command still runs (a background job). The base runs Do and Done under
  // the wait cursor.
  virtual int Execute();
  virtual void Finish();
  // Takes back exactly the entries the last commit put into the history and the script.
  virtual void Uncommit();
  // An undo's taking back: the copies in the script always, the history's entries unless
  // `keepHistory`. The redo's CommitAgain puts back what went, and no more.
  void UncommitForUndo(bool keepHistory);
  // What the other's last commit put into the history and the script is taken back by this
  // command's Uncommit too (entries already gone are passed over).
  void KeepCommitOf(const CCommand& other);
  // Called by a family's Do right before it changes the document; false without undo record.
  virtual bool BeginChange();
  // Stores the state before the change in the undo record; false (the record dropped, message
  // 5201 shown) when that fails or there is none.
  virtual bool PrepareUndo();
  virtual bool NeedsFloatingMerged();
  virtual bool IsEnabled();

  // Notes where the command's recording calls begin in the document's history: the commit
  // that follows takes every entry appended since. Run, Replay and redo do it themselves; code
  // that makes recording calls before committing a command of its own does it first. Without
  // a mark a commit takes the newest entry only.
  void BeginRecording();
  // A redo's commit: BeginRecording, then Commit with `committingAgain` set, so that calls
  // that depend on the document as it stood before the change record what the run recorded.
  // The calls of the step a repeat played before the command are recorded again first. When
  // the undo took none of the command's entries out of the history (it began again after the
  // command: a save, a checkpoint), the calls go into the script alone: the history holds the
  // command already, in the file or checkpoint it starts from.
  void CommitAgain();
  // Commits into the document's history alone, out of the recorded script's sight: the command
  // a history starts again from (the open of the file saved, the return to a checkpoint).
  void CommitToHistoryOnly();
  // Commits again for the current parameters and plays the fresh entries through a new
  // automation server, which runs a new command of the same class (undoable like any other);
  // 0 when nothing was played. May delete the command when the play left it on no list. What
  // the play's other calls recorded (the selection the played calls make) is the step of the
  // newest command the play put onto the undo list: its undo takes it back, its redo records
  // it again.
  int Replay();
  // Committed, not marked without undo, and the undo mode keeps undo data.
  bool IsUndoable() const;
  // Before a family makes a new undo record: frees the command's own and, at depth 1, the
  // newest undo entry's undo data (its merge's too); false, with nothing freed, when the command
  // is not undoable. With `released`, the newest entry's record is handed there instead of
  // freed (null when it did not go now), for a caller that reuses what it holds.
  bool ReleaseUndo(CUndoRecord** released = nullptr);
  // Frees the undo data the command keeps: its record and the record of the step run first.
  void FreeUndoData();
  // Sets the work rect of a repeated kept command to the edit area, then merges the floating
  // object when the command needs it (not while Replay prepares it: the command it plays
  // merges), through a merge command whose undo record (an undoable command's) becomes
  // `mergeUndo`; false when that cannot be done.
  bool MergeFloating();
  // Runs `step` (made by the caller; null when it could not be) as a step of its own before
  // this command, keeping no undo data; an undoable command first saves the record `makeUndo`
  // makes of what the step changes (null when it cannot) as `mergeUndo`, undone after this
  // command. False when the step could not run or its undo could not be kept.
  bool RunStepFirst(CCommand* step, const std::function<CUndoRecord*()>& makeUndo);
  // The shared enable rule: no pick tool dragging, no modal customisation sheet, the document
  // not busy.
  static bool CanEditDocument(CImageDocument* document);
  // Whether no list and no kept-command slot of the document holds the command.
  bool Orphaned() const;

  // The record that stands for the command on the undo lists: its own, else, for a command
  // that keeps none, the one of the step it ran first, whose undo gives back what the step
  // changed (the floating object merged).
  CUndoRecord*& MainRecord() { return undoRecord || !mergeUndo ? undoRecord : mergeUndo; }

  CUndoRecord* undoRecord = nullptr;
  CUndoRecord* mergeUndo = nullptr;  // of the step run first (the floating-object merge)
  CString text;
  int32_t quiet = 0;        // driven by another command: no messages of its own
  int32_t keepRepeats = 1;  // 0: a repeat of the same call replaces the previous entry
  CImageDocument* document;
  int32_t runFlags = 0;
  int32_t result = 0;
  int32_t committed = 0;
  int32_t keep = 0;  // becomes the document's kept command when done
  // Succeeds without entering the undo list (it opens other documents): its recorded entries
  // stay, and Finish deletes it.
  int32_t unlisted = 0;
  int32_t committingAgain = 0;  // set while a redo commits the command again
  // The places of the objects the run's commit recorded as selected (RecordObjectSelection).
  std::vector<int32_t> recordedSelection;

 protected:
  // The work rect of a family that keeps its command for repeating.
  virtual void SetWorkRect(const RectL& rect);
  // Tells the macro panel that the script changed, while recording.
  static void NotifyMacroPanel();
  // Takes back the entries the last commit put into the history (not those of the script);
  // whether any of them was still there.
  bool TakeBackHistory();
  // Undoes the step run first (the floating object's merge) as a restore only, leaving the
  // undo lists and the history as they are, and lets its record go.
  void TakeBackStepFirst();

 private:
  void CopyIntoScript(const std::vector<HistoryRef>& entries);
  // CommitAgain's recording, into whatever history the document holds now.
  void RecommitCalls();
  // Takes back only the copies the last commit put into the script, and tells the macro panel.
  void UncommitScript();
  // Takes back the copies the last commit put into the script, the insert position with them.
  void TakeBackScript();
  // The entries of the history and the script that are still there become the command's step:
  // taken back with its own, and their calls kept for its redo.
  void TakeStep(const std::vector<HistoryRef>& history, const std::vector<HistoryRef>& script);
  // At the end of a run that leaves the command on no list of the document, the step run first
  // must not stand without undo: a failed run takes it back, so that the document is as it was;
  // one that succeeded leaves it on the undo list as an entry of its own.
  void SettleStepFirst();

  // Where the recording began: the history's length, and its last entry with the length of
  // that entry's sub-list (calls made into an open group land there).
  int m_markLength = -1;
  HistoryRef m_markLast = {};
  INT_PTR m_markSubLength = 0;
  std::vector<HistoryRef> m_historyEntries;  // what the last commit appended to the history
  std::vector<HistoryRef> m_scriptEntries;   // and the copies it put into the script
  // The calls of the step a repeat played before the command, each without its sub-list; owned.
  std::vector<CRecordedCommand*> m_stepCalls;
  int m_replaying = 0;
  int m_undoTookHistory = 1;  // the last undo took entries of the command out of the history
  int m_releaseTopUndo = 0;  // a worker left the newest undo entry's record to Done

  friend class CImageDocument;
};

// The carrier that puts an edit made outside the command protocol onto the undo list through
// the undo record its builder gives it. It records nothing, asks nothing, prepares nothing and
// does nothing, successfully; having no call to play, it is never offered for repeating.
class CRecordedEditCommand : public CCommand {
  DECLARE_DYNAMIC(CRecordedEditCommand)
 public:
  using CCommand::CCommand;
  bool CanRepeat() override;
  void Commit() override;
  bool Prepare() override;
};

// Adds the background form of execution.
class CDocCommand : public CCommand {
  DECLARE_DYNAMIC(CDocCommand)
 public:
  using CCommand::CCommand;
  // With RUN_BACKGROUND and the preferences allowing it: 0 at once on a busy document, else a
  // job on a worker thread (1); when no job can be started, or otherwise, the foreground run.
  int Execute() override;
};

// Adds the end of the status-bar progress.
class CImageCommand : public CDocCommand {
  DECLARE_DYNAMIC(CImageCommand)
 public:
  using CDocCommand::CDocCommand;
  void Done(int result) override;
};
