// The text tool (34524): a click places a text block, typed characters go into it at a caret
// drawn in the view, the arrows, Home, End, Backspace, Delete and Enter edit it and Esc empties
// it, and Paste types the clipboard's text into it; a click elsewhere, another tool or the
// finish question commits the block as a command that makes a new object of the paint colour
// through the glyphs' coverage, and a click on a text object opens it again with its own font
// and spacings: the object stays out of the document until the block is committed in its place
// or closed without commit, which puts it back. GUI thread only.
#pragma once
#include "tools/text_layout.h"
#include "tools/tool_base.h"

// The paint colour of `ctx` as the document's top image can hold it (a paletted image: its
// nearest entry), as the screen colour the typed text is previewed in.
COLORREF TextPreviewColor(const DrawContext* ctx, DocRecord* record);

class CRestoreObjectsUndo;

class CTextTool : public CToolBase {
  DECLARE_DYNAMIC(CTextTool)
 public:
  CTextTool();
  ~CTextTool() override;

  int OnAction(int code) override;
  void OnAfterAction(int code) override;
  void OnHover(int x, int y) override;
  void OnCharacter(UINT code, UINT repeat, UINT flags) override;
  void ScrollPoints(int dx, int dy) override;
  int OnColorChanged(int which, LPARAM data) override;
  void DrawFeedback(HDC dc) override;
  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  void OnAttachView(CView* view) override;
  void OnDetach() override;
  int MayEnd(int flag) override;
  int StopOutside() override;
  int WantsAutoScroll() override;
  int RenderText(const char* text, POINT anchor, RectL* rect) override;

  // Inserts codes at the caret of the open block, cut to the block's limit.
  void TextInsertString(const uint16_t* codes, int count);
  int InsertText(const uint16_t* codes, int count) override;
  // Renders the open block as a new object through the tool's command.
  void TextCommit();
  // Takes a text object's characters and style into the block and takes the object out of the
  // document until the block is committed in its place or closed: 0 when it cannot be opened.
  int TextLoadObject(ObjectNode* node);

  TextEditBuffer m_block = {};
  int m_editing = 0;
  int m_committing = 0;
  // 0 none, 1 dragging the frame, 2 caret in the frame, 3 new block, 4 a text object opened
  int m_pressState = 0;
  LOGFONTA m_font = {};
  int m_family = 0;
  int m_pointSize = 12;
  int m_antiAlias = 0;
  int m_caretHeight = 1;
  int m_caretShown = 0;
  CharTypedUtf8 m_typed = {};  // the start of a typed character whose bytes are still coming
  // The text object the open block came from, held out of the document with its place.
  CRestoreObjectsUndo* m_original = nullptr;

 private:
  void LoadSettings();
  // A press on a text object: commits an open block and opens the object for editing.
  int OpenTextObject(ObjectNode* node, POINT p);
  void SetEditing(int on);
  // The view's device with the font at the view's zoom, and its release.
  HDC BeginMeasure();
  void EndMeasure(HDC dc);
  void UpdateFontHeight();
  void PlaceFrame();
  void CaretUpdate();
  int CaretFromPoint(POINT device);
  void BuildCaret();
  void DestroyCaretIfAny();
  void KeepCaretVisible();
  void InvalidateFrame(int dx, int dy);
  // The finish question for an open block with text; IDYES commits, IDNO discards.
  int AskFinish(int withCancel);
  // Closes the block without commit; the object it came from goes back.
  void Discard();
  void PutBackOriginal();
  int HasFocus() const;
};
