// Reading a file into a document as a command: the file command's request (begun for the path,
// imported through the import driver into the document's incoming record) and the open
// command. Without a document it opens the file into a new window around a placeholder, or
// brings forward the window that has the path open (reading it again on request when it has
// changes); bound to a document it replaces the document's record with the file's (a re-read
// after a save). A failed read leaves an open document as it was and closes a placeholder.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "io/filter/filter_request.h"
#include "platform/base/types.h"
#include "raster/rect.h"

class CDocument;
struct DocRecord;

// Asks the frame of every view of the document to close (posted): a placeholder window whose
// record never came.
void ClosePlaceholderWindows(CDocument* doc);

class CFileCommand : public CImageCommand {
  DECLARE_DYNAMIC(CFileCommand)
 public:
  CFileCommand(CImageDocument* document, const char* path);
  ~CFileCommand() override;

  // The open dialog over `path`: the chosen path, area and open kind, the file's resolutions;
  // then the request begun. False when cancelled or the file cannot be read.
  bool AskParameters() override;
  // Begins the request for `path` unless it was begun; false (reported, ended) when the file
  // cannot be read.
  bool PrepareRequest();
  // Reads the file into the document's incoming record (a resampled open at the area's size
  // and the chosen resolutions); false when none came.
  bool ImportFile();
  // Whether the read lets the document settings the file stores reach the document: not for
  // the file commands at large.
  virtual bool AppliesFileSettings() const { return false; }
  // The open document whose path is `path`, brought forward (its frame and the main frame
  // activated); null when none has it open.
  CImageDocument* FindOpenDocument();

  char path[MAX_PATH] = {};
  RectL area = {};
  int32_t openKind = 0;
  // The resolutions the open dialog chose for a resampled read (0: the file's).
  int32_t xResolution = 0, yResolution = 0;
  int32_t cancelled = 0;
  int32_t dialogTitleId = 3000;
  int32_t allowPartial = 0;  // the dialog offers the kinds other than a plain open
  int32_t dialogOption2 = 0;
  FilterRequest request = {};
};

class COpenFileCommand : public CFileCommand {
  DECLARE_DYNAMIC(COpenFileCommand)
 public:
  using CFileCommand::CFileCommand;
  // An open is never a command of the document it made: the Edit menu does not repeat it.
  bool CanRepeat() override { return false; }
  // Without a document: the open document of the path is taken (reused, or read again when it
  // has changes and the user agrees), else a window opens around a placeholder of the file's
  // resolution and size (the area's for a part of the file or a resample, then untitled).
  bool Prepare() override;
  // Recorded unless an open document was only brought forward.
  void Commit() override;
  int Do() override;
  // An opened file brings its document settings.
  bool AppliesFileSettings() const override { return true; }
  // On success the file's record replaces the document's, which is then not modified and
  // noted among the recent files; a failed read closes a placeholder's window.
  void Done(int result) override;

  int32_t reusedDocument = 0;
  int32_t markUnmodified = 0;
  int32_t placeholder = 0;  // the command opened the document's window

 protected:
  // Begins the request and opens a window around a placeholder of the size the read will
  // give (named by `path` unless untitled); false when the file cannot be read or no window
  // opened.
  bool OpenPlaceholder(bool untitled);
  // After a failed read: the placeholder's window hidden, the read's error told, the window
  // closed.
  void FailPlaceholder();
  // The record the run read, taken from the document; null when the run of result `value`
  // failed (what it read freed, the placeholder failed).
  DocRecord* TakeIncoming(int value);
};

// File Revert: the document's file read again in place of its changed record, after a question;
// undone by the record it replaced. Recorded without arguments.
class CRevertCommand : public CFileCommand {
  DECLARE_DYNAMIC(CRevertCommand)
 public:
  explicit CRevertCommand(CImageDocument* document);
  // Whether the changes may go.
  bool AskParameters() override;
  void Commit() override;
  // Reads the record's file into the incoming record, as it was opened (no options asked).
  int Do() override;
  // The file's record takes the document's place, keeping its name and format, not modified.
  void Done(int result) override;
  bool IsEnabled() override { return CanRun(document); }
  // The document is editable and changed, and its record came from or went to a file.
  static bool CanRun(CImageDocument* document);
};
