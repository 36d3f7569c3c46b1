// Undo records: what one edit changes, kept so that the edit can be undone and redone any
// number of times. The base fixes the toggle between the done and the undone state (which also
// takes the command's entries out of the history and the script and puts them back), the Undo
// and Redo menu texts and the capture of the state before an edit. Families keep their data and
// free it in their destructors; a record belongs to its command (or to the tool that made it).
// GUI thread only.
#pragma once
#include <cstdint>

#include "framework/core/fw_string.h"
#include "framework/core/object.h"
#include "platform/base/types.h"

class CImageDocument;
struct DocRecord;
struct ImageHeader;

inline constexpr int UNDO_STATE_UNDONE = 1;  // the record can redo
inline constexpr int UNDO_STATE_DONE = 2;    // the record can undo
inline constexpr int UNDO_DESCRIPTION_BYTES = 40;

// Capture flags: which data the image families keep.
inline constexpr int UNDO_CAPTURE_AREA = 1;
inline constexpr int UNDO_CAPTURE_ACTIVE_MASK = 2;
inline constexpr int UNDO_CAPTURE_THROUGH_OBJECTS = 4;
inline constexpr int UNDO_CAPTURE_BY_TARGET = 8;  // the area target by target in any mode

class CUndoRecord : public CFwObject {
  DECLARE_DYNAMIC(CUndoRecord)
 public:
  // The description is the text when one is given (cut to fit), else string `descriptionId`.
  CUndoRecord(CImageDocument* document, const char* description, UINT descriptionId);
  ~CUndoRecord() override;
  CUndoRecord(const CUndoRecord&) = delete;
  CUndoRecord& operator=(const CUndoRecord&) = delete;

  // Stores the state before the change; the base answers true.
  virtual bool Save();
  // Stores the present state again (records whose Restore exchanges data); true.
  virtual bool SaveCurrent();
  // Whether CaptureBefore may toggle the record; the base answers false.
  virtual bool CanCapture();
  // A record that undoes once and then answers false by design, so that the document drops it
  // without a word; the base answers false.
  virtual bool IsOneShot() const { return false; }
  // Brings the document to the other side of the edit; true.
  virtual bool Restore(int fromState);

  // The text of the description id, else the own description; `out` is left alone when there
  // is neither. True.
  bool GetDescription(CString& out) const;
  // The Undo (done) or Redo (undone) item's text: prefix 5100 or 5101, a blank, the description
  // and, when the command database has one, a tab and the shortcut of Undo or Redo.
  bool GetMenuText(CString& out) const;
  // Undoes or redoes through the record: Restore, and when it works and the record is live the
  // state flips and, for the main record of the newest undo entry, that command's entries leave
  // the history and the script (unless the history holds only the checkpoint it starts from),
  // or for that of the newest redo entry, the command commits again. The document's panels are
  // to hear of it in any case.
  bool Toggle();
  // The images of the state before the edit, taken by toggling there and back without
  // changing state or history: the whole document rendered (capture bit 0) and the active
  // object's mask at document size (bit 1, when there is one). False, nothing handed out and
  // the document after the edit again, when a step fails.
  bool CaptureBefore(ImageHeader** image, ImageHeader** mask);

  CImageDocument* document;
  char description[UNDO_DESCRIPTION_BYTES] = {};
  UINT descriptionId;
  int32_t state = UNDO_STATE_DONE;
  int32_t live = 1;  // 0: a toggle only restores
  int32_t savedEditMode;
  int32_t captureFlags = UNDO_CAPTURE_AREA;
};

// CaptureBefore on the main record of the newest undo entry of the record's document; false
// when there is no document, entry or record, else true whatever the capture gave (the caller
// clears both outputs first and tests them afterwards).
bool UndoTopCapture(ImageHeader** image, ImageHeader** mask, DocRecord* record);
