// The object transparency brush (34533): its strokes paint a transparency level into the masks
// of the selected objects. The masks before the first stroke are kept; when the tool is left or
// a command wants to run the user is asked whether to keep the edits, and No puts the masks
// back and takes the strokes out of the history and the undo list. Each stroke is one undo
// entry of the object list. The tool owns the stroke's record until the stroke command takes
// it. GUI thread only.
#pragma once
#include "tools/stroke_tool.h"

class CCommand;
class CImageDocument;

// The question (Yes, No, Cancel) and where its not-again choice is kept: the key named by
// string 7189 in the section named by string 2604.
inline constexpr UINT STR_OBJECT_MASK_KEEP = 296;
inline constexpr UINT STR_OBJECT_MASK_ASK_KEY = 7189;

class CStrokeTool34533 : public CStrokeTool {
  DECLARE_DYNAMIC(CStrokeTool34533)
 public:
  explicit CStrokeTool34533(int undoTextId = 0);
  ~CStrokeTool34533() override;

  // The brush's fixed settings, then the stroke tool's handling; applying starts the count of
  // strokes again.
  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  // The edits so far stay without a question; the next stroke keeps the masks anew.
  void OnAttachView(CView* view) override;
  // Asks (without Cancel) before the stroke tool's detach.
  void OnDetach() override;
  // With the flag the edits are kept and the tool agrees; else the question with Cancel.
  int MayEnd(int force) override;
  // With selected objects: the object list's record before the stroke, and the edit open.
  void StartAtImagePoint(POINT point) override;
  CStrokeEngine* CreateEngine(int brushType) override;
  // An unsettled stroke's entries in the history and the script are noted for a No.
  void OnStrokeCommitted(CCommand* command) override;

  // Settles the open edit: Yes keeps it, No restores the masks and takes the strokes back; 0
  // when the user cancelled, else 1. Without `ask`, or when clean, the answer is Yes.
  virtual int ConfirmObjectEdit(int ask, int withCancel);

  int m_clean = 1;        // no unconfirmed edit
  int m_strokeCount = 0;  // strokes since the edit was last settled
  CImageDocument* m_editDocument = nullptr;  // where those strokes went, not owned
  CCommand* m_takeBack = nullptr;  // takes their entries back out of history and script; owned

 private:
  // Takes the strokes out of the history, the script and the undo list.
  void TakeBackStrokes();
  // The edit's document is still open, with the record the strokes painted.
  bool EditDocumentLives() const;
};
