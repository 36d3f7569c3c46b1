/*
 * Keeps an edit open over a run of strokes on the selected objects until it is settled.
 * StartAtImagePoint saves the object list and marks the edit unsettled, OnStrokeCommitted gathers
 * what the strokes committed, and ConfirmObjectEdit ends the edit by keeping or undoing them
 * together. m_clean, m_strokeCount, m_editDocument and m_takeBack describe the open edit and are
 * reset there; the engine's snapshot holds the masks to go back to.
 */
#include "tools/object_mask_brush_tool.h"

#include <cstdio>
#include <new>

#include "document/commands/object_list_undo.h"
#include "document/commands/split_channels_command.h"
#include "document/commands/stroke_command.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/tool_ids.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "tools/brushes/object_mask_stroke_engine.h"
#include "tools/fixed_brush_tools.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CStrokeTool34533, CStrokeTool)

namespace {

inline constexpr int OBJECT_MASK_CONTEXT_MENU = 4;
inline constexpr UINT STR_PREFERENCES_SECTION = 2604;

void ForceSettings(ToolState* state) {
  StrokeForceFixedBrush(state, BRUSH_TYPE_OBJECT_MASK);
  if (state) state->nib.antiAlias = 1;
}

bool HasSelectedObjects(const DocRecord* record) {
  // The walk starts behind the list head, so a selection of the head alone gives false.
  if (record == nullptr || record->objects == nullptr) return false;
  for (const ObjectNode* node = record->objects->next; node; node = node->next)
    if (node->selected) return true;
  return false;
}

}  // namespace

CStrokeTool34533::CStrokeTool34533(int undoTextId) : CStrokeTool(undoTextId) {
  m_makesUndo = 0;
  m_contextMenu = OBJECT_MASK_CONTEXT_MENU;
  ToolShell().notifyPanelsObjectsChanged(1);
}

CStrokeTool34533::~CStrokeTool34533() { delete m_takeBack; }

void CStrokeTool34533::OnRefresh(ToolState* state) {
  ForceSettings(state);
  CStrokeTool::OnRefresh(state);
}

int CStrokeTool34533::OnApplyState(ToolState* state) {
  ForceSettings(state);
  const int result = CStrokeTool::OnApplyState(state);
  m_strokeCount = 0;
  return result;
}

void CStrokeTool34533::OnAttachView(CView* view) {
  CStrokeTool::OnAttachView(view);
  if (m_engine) static_cast<CObjectMaskStrokeEngine*>(m_engine)->DropSnapshot();
  m_strokeCount = 0;
}

void CStrokeTool34533::OnDetach() {
  // Settled before the base detaches, since a No works through m_engine. Cancel is not offered
  // here, so the result is not looked at.
  ConfirmObjectEdit(1, 0);
  CStrokeTool::OnDetach();
}

int CStrokeTool34533::MayEnd(int force) {
  if (!force) return ConfirmObjectEdit(1, 1);
  // The document may go: the edits are kept, and nothing is left that refers to it.
  ConfirmObjectEdit(0, 0);
  return 1;
}

void CStrokeTool34533::StartAtImagePoint(POINT point) {
  // A record still held here was not taken by a stroke command; it is freed before the next one is
  // saved.
  delete m_maskUndo;
  m_maskUndo = nullptr;
  CImageDocument* doc = m_view ? ToolView()->GetImageDocument() : nullptr;
  if (doc && HasSelectedObjects(doc->record)) {
    if (IsUndoEnabled()) {
      auto* undo = new (std::nothrow) CObjectListUndo(doc, nullptr, (UINT)m_undoTextId);
      if (undo && !undo->Save()) {
        delete undo;
        undo = nullptr;
      }
      m_maskUndo = undo;
    }
    // A replayed stroke is a command of its own: there is nothing to settle.
    if (!m_replaying) {
      m_clean = 0;
      m_editDocument = doc;
      ToolShell().notifyPanelsObjectsChanged(1);
    }
  }
  if (!m_replaying) ++m_strokeCount;
  // The stroke's record is the object list's, never one of the image.
  const int makesUndo = m_makesUndo;
  m_makesUndo = 0;
  CStrokeTool::StartAtImagePoint(point);
  m_makesUndo = makesUndo;
}

CStrokeEngine* CStrokeTool34533::CreateEngine(int) {
  CStrokeEngine* engine = new (std::nothrow) CObjectMaskStrokeEngine;
  if (engine == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return engine;
}

// Cancel returns at once and leaves the edit open with its state untouched. On No the masks go
// back first, then the strokes are taken out. If the edit's document is gone, No ends like Yes:
// the snapshot is dropped.
int CStrokeTool34533::ConfirmObjectEdit(int ask, int withCancel) {
  int answer = IDYES;
  if (ask && !m_clean) {
    // Each string is copied, cut to 63 characters, before the next one is loaded.
    char section[64], key[64];
    std::snprintf(section, sizeof section, "%s", ResLoadString(STR_PREFERENCES_SECTION));
    std::snprintf(key, sizeof key, "%s", ResLoadString(STR_OBJECT_MASK_ASK_KEY));
    answer = withCancel
                 ? ToolShell().askAgainYesNoCancel(nullptr, STR_OBJECT_MASK_KEEP, section, key)
                 : ToolShell().askAgainYesNo(nullptr, STR_OBJECT_MASK_KEEP, section, key);
  }
  if (answer == IDCANCEL) return 0;
  auto* engine = static_cast<CObjectMaskStrokeEngine*>(m_engine);
  if (answer == IDNO && !m_clean && EditDocumentLives()) {
    if (engine) engine->Restore();
    TakeBackStrokes();
  } else if (engine) {
    engine->DropSnapshot();
  }
  delete m_takeBack;
  m_takeBack = nullptr;
  if (!m_clean) ToolShell().notifyPanelsObjectsChanged(1);
  m_clean = 1;
  m_strokeCount = 0;
  m_editDocument = nullptr;
  return 1;
}

void CStrokeTool34533::OnStrokeCommitted(CCommand* command) {
  if (m_clean || m_replaying || m_editDocument == nullptr) return;
  // One command collects the commits of the whole edit. If it cannot be allocated, the next stroke
  // tries again.
  if (m_takeBack == nullptr) m_takeBack = new (std::nothrow) CRecordedEditCommand(m_editDocument);
  if (m_takeBack) m_takeBack->KeepCommitOf(*command);
}

bool CStrokeTool34533::EditDocumentLives() const {
  for (POSITION pos = CImageDocument::GetFirstDocumentPosition(); pos;) {
    const CImageDocument* doc = CImageDocument::GetNextDocument(pos);
    // The pointer is compared with the open documents before anything is read through it, as the
    // document may be closed by now. A snapshot must also belong to the document's present record.
    if (doc == m_editDocument) {
      const auto* engine = static_cast<const CObjectMaskStrokeEngine*>(m_engine);
      return !engine || !engine->m_snapshotRecord || engine->m_snapshotRecord == doc->record;
    }
  }
  return false;
}

void CStrokeTool34533::TakeBackStrokes() {
  CImageDocument* doc = m_editDocument;
  if (m_takeBack) m_takeBack->Uncommit();
  // The strokes still on the undo list leave it: their records would bring the discarded
  // masks back.
  for (int i = 0; i < m_strokeCount && !doc->undoList.IsEmpty(); ++i) {
    // Commands leave from the head until one is no stroke of this brush: with a count of 3 and two
    // strokes ahead of a move, two are removed and the move stays.
    CCommand* command = doc->undoList.GetHead();
    if (!command->IsKindOf(RUNTIME_CLASS(CStrokeCommand)) ||
        static_cast<CStrokeCommand*>(command)->toolId != TOOL_OBJECT_BRUSH)
      break;
    doc->undoList.RemoveHead();
    delete command;
  }
}
