// The framework document of one open image: its current record, the background-job block, the
// recording link with the two command histories, the undo and redo lists with the kept
// command, the progress values, the object modes and the busy flag. The document owns the
// record, the job block, both histories and every command on its lists and in its kept-command
// slot. Every live document is known (for the walks of the undo modes). GUI thread only; a
// background job of the document touches only its record and the progress values.
#pragma once
#include <cstdint>

#include "automation/recording_driver.h"
#include "automation/script_header.h"
#include "document/doc_owner.h"
#include "framework/core/list.h"
#include "framework/doc/document.h"
#include "raster/rect.h"

class CCmdUI;
class CCommand;
class CCommandHistory;
class CMarkerList;
class CUndoRecord;
struct DocHooks;
struct PendingPaste;
struct DocRecord;
struct ProgressRegistry;

// The tool-setting commands of the document: the path tool's display options (plain, shown)
// and actions, the pick tools' transform modes 0..6 and option toggles.
inline constexpr UINT ID_PATH_DISPLAY_PLAIN = 35109;
inline constexpr UINT ID_PATH_DISPLAY_SHOWN = 35110;
inline constexpr UINT ID_PATH_ACTION_FIRST = 35111;
inline constexpr UINT ID_PATH_ACTION_LAST = 35120;
inline constexpr UINT ID_TRANSFORM_OPTION_A = 35178;
inline constexpr UINT ID_TRANSFORM_OPTION_B = 35180;
inline constexpr UINT ID_TRANSFORM_OPTION_D = 35181;
inline constexpr UINT ID_TRANSFORM_OPTION_C = 35182;
inline constexpr UINT ID_TRANSFORM_OPTION_E = 35183;
inline constexpr UINT ID_TRANSFORM_MODE_FIRST = 35188;
inline constexpr UINT ID_TRANSFORM_MODE_LAST = 35194;

// The frame commands: the first, last, next and previous frame, play and stop, frames
// inserted, frames of a file inserted, frames deleted and moved, a frame by its number, a
// document made a sequence, another range of the file's frames, the whole sequence saved.
inline constexpr UINT ID_FRAME_FIRST = 35260;  // ID_CMD_FRAME_FIRST ...
inline constexpr UINT ID_FRAME_LAST = 35261;
inline constexpr UINT ID_FRAME_NEXT = 35262;
inline constexpr UINT ID_FRAME_PREVIOUS = 35263;
inline constexpr UINT ID_FRAME_PLAY = 35264;
inline constexpr UINT ID_FRAME_STOP = 35265;
inline constexpr UINT ID_FRAME_INSERT = 35266;
inline constexpr UINT ID_FRAME_INSERT_FILE = 35267;
inline constexpr UINT ID_FRAME_DELETE = 35268;
inline constexpr UINT ID_FRAME_MOVE = 35269;
inline constexpr UINT ID_FRAME_GOTO = 35270;
inline constexpr UINT ID_FRAME_MAKE_SEQUENCE = 35271;
inline constexpr UINT ID_FRAME_IMPORT_RANGE = 35272;
inline constexpr UINT ID_FRAME_SAVE_WHOLE = 35273;

// The name every command history of the program carries.
inline constexpr const char* DOC_HISTORY_NAME = SCRIPT_NAME;

class CImageDocument : public CDocument {
  DECLARE_DYNCREATE(CImageDocument)
 public:
  CImageDocument();
  // A busy document's job is cancelled, waited for and finished first.
  ~CImageDocument() override;

  // Undo and redo. Lists hold at most the undo depth of commands, newest at the head.
  CCommand* GetUndoTop() const;
  CCommand* GetRedoTop() const;
  // Adds at the head, then deletes what lies beyond the depth from the tail (the kept command
  // is only unlinked).
  void PushUndo(CCommand* command);
  void PushRedo(CCommand* command);
  // Toggles the head's main record, then its merge record, and moves it to the redo list: 1.
  // 0, nothing changed, without a head or without main record; 0, the entry reported and
  // deleted, when a toggle fails. An entry that goes (also one that undoes once by design)
  // takes the redo list with it: what was done after it cannot be redone without it.
  int Undo();
  // The same from the redo list, the merge record first; a failed entry goes with the rest of
  // the list.
  int Redo();
  // With `keepEntries` every undo entry only loses its main record (the kept command is
  // forgotten when it is one of them); without, every entry and the kept command are deleted.
  // The redo list is emptied either way.
  void ClearUndo(int keepEntries);
  // Deletes every entry of one list (the kept command only loses its main record).
  void DeleteUndoList();
  void ClearRedo();
  // Makes the command the kept command; one it replaces that no list holds is deleted.
  void SetKeptCommand(CCommand* command);

  // The measuring units of the rulers and value fields across and down (unit codes); a new
  // document takes the preferences' unit.
  int GetUnitX() const { return unitX; }
  int GetUnitY() const { return unitY; }
  void SetUnitX(int unit) { unitX = unit; }
  void SetUnitY(int unit) { unitY = unit; }

  // A job of the document is at work, or the busy flag is set.
  int IsBusy() const;
  // Invalidates the rect (null: all) in every view; the AND of the views' answers, 1 without.
  int InvalidateViews(const RectL* rect, int erase);
  // Every view redrawn; with `refit`, each fitted to the image again (its frame and scroll
  // bars) and the mask and object outlines of the active view drawn anew.
  void RedrawViews(int refit);
  // 1 reads and is stored as 2 while progress is forced.
  int GetProgressMode() const;
  void SetProgressMode(int mode);

  // Makes the record the document's current one (null does nothing); a record without a
  // resolution takes the screen's.
  void AttachRecord(DocRecord* newRecord);
  // Takes the application's pending record, when one waits, and names an untitled one.
  BOOL OnNewDocument() override;
  // Frees the record with its undo data.
  void DeleteContents() override;
  // The title is the record's file title when there is a record.
  void SetTitle(const char* title) override;
  // Commands its own map and template leave go to the shell's table of document commands.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) override;

  // Walk over every live document.
  static POSITION GetFirstDocumentPosition();
  static CImageDocument* GetNextDocument(POSITION& pos);

  // The framework's open step, then the file read into the document's record (unless one was
  // attached); a file that cannot be written in place marks the record so (with a warning).
  // False, with no record made, when the file cannot be read.
  BOOL OnOpenDocument(const char* path) override;
  // A file that cannot be written in place marks the record so, with a warning.
  void NoteReadOnlyFile(const char* path);
  // The new record becomes the document's (the old one is freed, or, with `replaced`, handed
  // there detached from the document; the modified flag stays), and the views, when the
  // record is idle, fit it; 0 for none.
  int ReplaceRecord(DocRecord* newRecord, DocRecord** replaced = nullptr);
  // The same keeping the document's identity: its name, format, texts, paths and checkpoint
  // pass to the new record, which is marked modified.
  int ReplaceRecordKeepName(DocRecord* newRecord, DocRecord** replaced = nullptr);
  // Runs the save command: in place for a path, through the save dialog without one.
  BOOL DoSave(const char* path, BOOL replace = TRUE) override;
  // A busy document refuses to close (with a warning); else the framework asks whether to
  // save the changes.
  BOOL SaveModified() override;

  // File Save (in place when the record's file and format allow it, else through the save
  // dialog) and Save As run the save command, committed, in the background where allowed.
  // Save is enabled while the save command could run, Close while the document is editable.
  void OnFileSaveCommand();
  void OnFileSaveAsCommand();
  void OnUpdateFileSave(CCmdUI* ui);
  void OnUpdateFileClose(CCmdUI* ui);
  // File Revert reads the changed document's file again, after a question, with undo.
  void OnFileRevert();
  void OnUpdateFileRevert(CCmdUI* ui);
  // File Save Copy As, Save Selection and Import (CMD_ID_FILE_IMPORT_INTO ..
  // CMD_ID_FILE_SAVE_COPY), each greyed while it could not run.
  void OnFileCommand(UINT id);
  void OnUpdateFileCommand(CCmdUI* ui);
  // File Print runs the print command, interactive and committed, while it could run.
  void OnFilePrint();
  void OnUpdateFilePrint(CCmdUI* ui);
  // File Histogram shows the histogram dialog while an object is editable in a mode it counts;
  // File Information shows the document information dialog. Both while the document is
  // editable; neither changes the document.
  void OnFileHistogram();
  void OnUpdateFileHistogram(CCmdUI* ui);
  void OnFileInformation();
  void OnUpdateFileInformation(CCmdUI* ui);
  // Edit Undo and Redo run an undo or redo command that goes on no list. Their items read the
  // newest entry's menu text (else the bare Undo or Redo, greyed) and are greyed while the
  // document cannot be edited or the active view holds the mouse.
  void OnEditUndo();
  void OnEditRedo();
  void OnUpdateEditUndo(CCmdUI* ui);
  void OnUpdateEditRedo(CCmdUI* ui);
  // Edit Repeat plays the newest undo entry again (the newest redo entry when nothing is left
  // to undo), Repeat Last the kept command. Each item names what it would play, and is greyed
  // without a command that may be played twice, while the document cannot be edited, and,
  // Repeat, while no history is kept to play from.
  void OnEditRepeat();
  void OnEditRepeatKept();
  void OnUpdateEditRepeat(CCmdUI* ui);
  void OnUpdateEditRepeatKept(CCmdUI* ui);
  // The command Edit Repeat plays: the newest undo entry, else the newest redo entry.
  CCommand* RepeatCandidate() const;
  // The path tool's display options: each stores its option for the tool (35109 refused, not
  // handled, unless the current path collection holds a path) and is checked by it; its update
  // turns an option of 35109 without a path into 351. The path actions hand their code to the
  // tool through the option word, which reads 350 again after.
  BOOL OnPathDisplay(UINT id);
  void OnUpdatePathDisplay(CCmdUI* ui);
  void OnPathAction(UINT id);
  void OnUpdatePathAction(CCmdUI* ui);
  // The pick tools' transform mode: the item of the current mode (35188 for mode 0 and any
  // mode outside 1..6) is checked. The toggles flip their option; E set puts both scales at 100.
  void OnTransformMode(UINT id);
  void OnUpdateTransformMode(CCmdUI* ui);
  void OnToggleTransformOption(UINT id);
  void OnToggleOptionA();
  void OnUpdateTransformOption(CCmdUI* ui);
  // Edit Checkpoint and Restore Checkpoint run their commands, committed; Replay History and
  // Repeat History run theirs (the history dialog first), and a replay that ran empties the
  // undo list. Each item is greyed while its command could not run.
  void OnEditCheckpoint();
  void OnEditRestoreCheckpoint();
  void OnEditReplayHistory();
  void OnEditRepeatHistory();
  void OnUpdateEditCheckpoint(CCmdUI* ui);
  void OnUpdateEditRestoreCheckpoint(CCmdUI* ui);
  void OnUpdateEditReplayHistory(CCmdUI* ui);
  void OnUpdateEditRepeatHistory(CCmdUI* ui);
  void OnEditFill();
  void OnUpdateEditFill(CCmdUI* ui);
  // The Object menu (and the Edit menu's Delete of the selected objects with the object pick
  // tool): each item runs its command, interactive and committed, and is greyed while the
  // command could not run; the three object-mode items are checked by the modes.
  void OnObjectCommand(UINT id);
  void OnUpdateObjectCommand(CCmdUI* ui);
  // The Mask menu (33180-33199 and the float or merge item 33267), the mask's quarter turns
  // (35133-35135) and its mirror and flip (35141, 35142): each runs its command with the active
  // view; an item is greyed while its command could not run.
  void OnMaskCommand(UINT id);
  void OnUpdateMaskCommand(CCmdUI* ui);
  // The frame commands (ID_FRAME_FIRST .. ID_FRAME_SAVE_WHOLE): each runs its command; play
  // runs as a job whatever the preferences say and is checked while the frames play; stop ends
  // the play and is enabled only then.
  void OnFrameCommand(UINT id);
  void OnUpdateFrameCommand(CCmdUI* ui);
  // The Edit menu's Delete when no object is selected with the pick tool: the mask with the mask pick
  // tool, a pending paste, the floating object, else the masked area cleared to the paper.
  void OnEditDelete();
  // Edit Cut puts the selection on the clipboard and then deletes it (the selected objects with
  // the object pick tool, else the floating object, else the masked area); Copy puts it there;
  // Paste brings the clipboard in as new objects, Paste as Object as one floating object, each
  // where it was copied from when this document is the copy's source, else centred in the
  // active view; Paste Into shows it inside the selection. Each item is greyed while its command
  // could not run.
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();
  void OnEditPasteObject();
  void OnEditPasteInto();
  void OnUpdateEditCut(CCmdUI* ui);
  void OnUpdateEditCopy(CCmdUI* ui);
  void OnUpdateEditPaste(CCmdUI* ui);
  void OnUpdateEditPasteObject(CCmdUI* ui);
  void OnUpdateEditPasteInto(CCmdUI* ui);

  DocRecord* record = nullptr;
  DocRecord* incomingRecord = nullptr;
  ProgressRegistry* jobBlock = nullptr;
  CRecordingDriver recorder;  // attached to `history`
  CCommandHistory* history = nullptr;
  CCommandHistory* repeatHistory = nullptr;  // entries the history dialog took back
  int32_t historyValid = 0;  // a checkpoint exists from which `history` can be replayed
  int32_t repeatValid = 0;   // `repeatHistory` may be played
  int32_t repeatArmed = 1;   // the next ordinary command empties `repeatHistory`
  // The image's size as the first command after the history's head found it, the size a
  // saved script of the history starts from; 0 until such a command commits.
  int32_t historyStartWidth = 0;
  int32_t historyStartHeight = 0;
  CTypedPtrList<CObList, CCommand*> undoList;
  CTypedPtrList<CObList, CCommand*> redoList;
  CCommand* keptCommand = nullptr;
  PendingPaste* pendingPaste = nullptr;  // a pasted object shown inside the floating selection
  // The program's clipboard data was copied from this document, at this lower-left corner.
  int32_t clipboardSource = 0;
  int32_t clipboardX = 0;
  int32_t clipboardY = 0;
  double progressBase = 0;
  double progressSpan = 0;
  int32_t progressMode = 1;
  int32_t progressForced = 0;
  int32_t objectModeFlags = 0;
  int32_t panelsStale = 0;  // the bars and panels are to hear of the document again
  int32_t replaying = 0;    // a history command plays into the document
  double scaleX = 1.0;      // argument coordinates to image pixels
  double scaleY = 1.0;
  int32_t objectNameCounter = 1;
  // The image loaded on demand: its kept open request, tiles still to load and their decoder.
  DocTileLoad tileLoad = {};
  int32_t busy = 0;  // a background command started a job on the document
  double origin[2] = {0, 0};  // the grid spacing across and down, internal length units
  int32_t unitX = 0;
  int32_t unitY = 0;
  CMarkerList* markers = nullptr;  // the guides; made with the document

 private:
  // Removes the command from a list position: deleted, or only freed of its main record when
  // it is the kept command.
  void DropEntry(CCommand* command);
  // Deletes the command unless it is replaying (then its Replay deletes it once it ends).
  static void Dispose(CCommand* command);
  void Trim(CTypedPtrList<CObList, CCommand*>& list);
  // Toggles one record of the command; a failed toggle deletes the record.
  static bool ToggleRecord(CUndoRecord*& record);

  friend class CCommand;
  DECLARE_MESSAGE_MAP()
};

// The number of live documents.
extern int32_t g_openDocuments;

// Fills the entries of the record hooks that the document answers: its modified flag, panel
// refresh, progress values and mode, busy test, jobs, object modes and names, views, undo data
// and pending paste. The other entries are left as they are.
void DocClassFillHooks(DocHooks* hooks);
