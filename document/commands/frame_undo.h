// The undo records of the frame-sequence commands: each notes the record's sequence and its
// current frame when a toggle starts, steps the frames to the other side of the edit and shows
// the current frame; and the record of a document made a one-frame sequence. A record belongs
// to its command.
#pragma once
#include <cstdint>

#include "document/commands/undo_record.h"
#include "platform/base/types.h"

struct FrameSeq;

// After a change of the document's frames or current frame: the composite and the flat image
// are built anew, and on the active idle document the frame tabs, the panels and the current
// tool follow.
void FrameAfterChange(CImageDocument* document);
// After the document became a sequence or stopped being one: on the active idle document the
// active view's frame tab bar shows or goes and the views are fitted again; the document takes the
// record's file name for its path (not as a recent file).
void FrameSequenceShown(CImageDocument* document);

class CFrameUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CFrameUndo)
 public:
  using CUndoRecord::CUndoRecord;
  // State 0, no record or no sequence: false. Otherwise the step's answer (a failed step is
  // never reported as done), the current frame shown after a step that worked.
  bool Restore(int fromState) override;
  // Notes the record's sequence and its current frame number; false without either.
  virtual bool PrepareFrames();
  // Makes the frame of the number current (-1: the current one) and shows it.
  virtual bool ShowFrame(int32_t number);
  virtual bool StepFrames(int state) = 0;

  int32_t currentFrame = 0;
  FrameSeq* sequence = nullptr;
  // The frame current on the other side of the edit, 0 for the one the step leaves current:
  // the command sets the one current before it, so that an undo shows the frame the user saw
  // before the edit and a redo the one after it.
  int32_t otherCurrent = 0;
};

// Which frame was current: the two frames alternate at every toggle.
class CFrameGotoUndo : public CFrameUndo {
  DECLARE_DYNAMIC(CFrameGotoUndo)
 public:
  using CFrameUndo::CFrameUndo;
  bool Save() override;
  bool StepFrames(int state) override;
  // The step has shown its frame already.
  bool ShowFrame(int32_t) override { return true; }

  int32_t otherFrame = -1;
};

// Frames put in: undoing takes them out, redoing puts as many blank ones in again, or copies of
// the frame that was copied (`source`, which the undo leaves at its number).
class CFrameInsertUndo : public CFrameUndo {
  DECLARE_DYNAMIC(CFrameInsertUndo)
 public:
  CFrameInsertUndo(CImageDocument* document, const char* text, UINT textId, int32_t position,
                   int32_t count, int32_t blank, int32_t source);
  bool StepFrames(int state) override;

  int32_t position, count, blank, source;
};

// Frames taken out, kept (owned) for the undo.
class CFrameDeleteUndo : public CFrameUndo {
  DECLARE_DYNAMIC(CFrameDeleteUndo)
 public:
  CFrameDeleteUndo(CImageDocument* document, const char* text, UINT textId, FrameSeq* removed,
                   int32_t position, int32_t count);
  ~CFrameDeleteUndo() override;
  bool StepFrames(int state) override;

  FrameSeq* removedFrames;
  int32_t position, count;
};

// The frames of a file put in at `position`, kept (owned) for the redo.
class CFrameInsertFileUndo : public CFrameUndo {
  DECLARE_DYNAMIC(CFrameInsertFileUndo)
 public:
  CFrameInsertFileUndo(CImageDocument* document, const char* text, UINT textId,
                       FrameSeq* inserted, int32_t position);
  ~CFrameInsertFileUndo() override;
  bool StepFrames(int state) override;

  FrameSeq* insertedFrames;
  int32_t position;
};

// Frames moved from `from` to before `to` (numbers before the move).
class CFrameMoveUndo : public CFrameUndo {
  DECLARE_DYNAMIC(CFrameMoveUndo)
 public:
  CFrameMoveUndo(CImageDocument* document, const char* text, UINT textId, int32_t from,
                 int32_t count, int32_t to);
  bool StepFrames(int state) override;

  int32_t from, count, to;
};

// A document made a one-frame sequence: undoing gives it frame 1's image, its file extension,
// format words and texts back; redoing makes the sequence again.
class CFrameSequenceUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CFrameSequenceUndo)
 public:
  using CUndoRecord::CUndoRecord;
  ~CFrameSequenceUndo() override;
  // The format words, the file name's extension and copies of the three texts; false after a
  // report of code 1000.
  bool Save() override;
  bool Restore(int fromState) override;

  int32_t formatId = 0;
  int32_t exportOption = 0;
  char extension[MAX_PATH] = {};
  char* formatNameText = nullptr;
  char* optionText1 = nullptr;
  char* optionText2 = nullptr;
};
