/*
 * Test tools stand in for the shell's real ones: each call of a stroke or fill becomes an event
 * and, if the tool has a document, painted magenta pixels, so a test can compare both points and
 * image. The fixture swaps three shell hooks for lambdas that make such tools and keeps the
 * previous hook table to put back afterwards. Those lambdas capture nothing, so they share their
 * lists with the tests through function-local statics. Separate helpers flatten a command history
 * into plain calls for comparison.
 */
#include "tests/document/docclass/tool_command_fixture.h"

#include <cstdlib>

#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "document/commands/image_undo.h"
#include "document/composite.h"
#include "document/doc_types.h"
#include "document/docclass/shell_hooks.h"
#include "raster/draw_context.h"
#include "raster/painting/paint_rect.h"
#include "tools/tool_settings.h"

namespace cmd_test {

// The tool id is set before the load, and m_toolState then points at the tool's own state until
// OnApplyState redirects it. The destructor frees the images of the own state, not those of a
// state it was given.
CPaintingTool::CPaintingTool(int toolId, CImageDocument* target) : doc(target) {
  state.toolId = toolId;
  ToolStateLoad(&state, 0);
  m_toolState = &state;
}

CPaintingTool::~CPaintingTool() { ToolStateFreeImages(&state); }

int CPaintingTool::OnApplyState(ToolState* given) {
  m_toolState = given;
  return 0;
}

void CPaintingTool::Note(char kind, POINT p, int32_t v1, int32_t v2) {
  // Each stroke point draws one random number, so the number of points moves the sequence on; a
  // fill stores 0 and draws none.
  events.push_back({kind, p.x, p.y, v1, v2, std::rand()});
  if (doc) Paint({p.x, p.y, p.x, p.y});
}

void CPaintingTool::EndImagePoints() {
  ++ends;
  if (m_undo) m_undo->Finish();
}

int CPaintingTool::FillAtPoint(POINT p, int) {
  events.push_back({'F', p.x, p.y, 0, 0, 0});
  // The rectangle includes its edges and has top above bottom: a fill at (10, 20) covers x 9 to 11
  // and y 19 to 21, nine pixels.
  if (doc) Paint({p.x - 1, p.y + 1, p.x + 1, p.y - 1});
  if (m_undo) m_undo->Finish();
  return 1;
}

// A pixel of magenta into the base bitmap, into the tool's own undo record first when it makes
// one.
void CPaintingTool::Paint(const RectL& rect) {
  DocRecord* record = doc->record;
  if (m_makesUndo && IsUndoEnabled()) {
    // Made at the first rectangle and reused while m_undo is set, so a whole stroke gathers in one
    // record. Callers have already checked that doc is not null.
    if (!m_undo) m_undo = new CImageUndo(doc, nullptr, 0, 3);
    m_undo->AddRect(rect);
  }
  DrawContext* ctx = CtxCreate();
  const ColorRec magenta = ClrPlain(CLR_RGB, 255, 0, 255, 0);
  ImgPaintRect(ctx, record->objects->bitmap, &rect, &magenta);
  CtxFree(ctx);
  DocAddDirtyRect(record, &rect);
}

namespace {

// Walks depth first: an entry is added before the calls of its sub-list, which gives the order in
// which they open.
void AddCalls(CRecordedCommandList& list, std::vector<Call>* out) {
  for (POSITION p = list.GetHeadPosition(); p;) {
    CRecordedCommand* entry = list.GetNext(p);
    Call call{entry->DispatchId(), {}};
    for (UINT i = 0; i < entry->ArgumentCount(); ++i) {
      VARIANT v;
      VariantInit(&v);
      entry->GetArgument(i, &v);
      call.args.push_back(v.vt == VT_I4 ? v.lVal : v.vt == VT_I2 ? v.iVal : 0);
      VariantClear(&v);
    }
    out->push_back(call);
    if (entry->SubList()) AddCalls(*entry->SubList(), out);
  }
}

ShellHooks g_toolHooks;
const ShellHooks* g_before = nullptr;

}  // namespace

std::vector<Call> Calls(CCommandHistory* history) {
  std::vector<Call> out;
  AddCalls(history->GetList(), &out);
  return out;
}

std::vector<DISPID> CallIds(CCommandHistory* history) {
  std::vector<DISPID> ids;
  for (const Call& c : Calls(history)) ids.push_back(c.id);
  return ids;
}

CPaintingTool*& ToolCommandTest::Current() {
  static CPaintingTool* current = nullptr;
  return current;
}

std::vector<int>& ToolCommandTest::Selected() {
  static std::vector<int> selected;
  return selected;
}

std::vector<CPaintingTool*>& ToolCommandTest::Selectable() {
  static std::vector<CPaintingTool*> selectable;
  return selectable;
}

std::vector<CPaintingTool*>& ToolCommandTest::Made() {
  static std::vector<CPaintingTool*> made;
  return made;
}

void ToolCommandTest::SetUp() {
  PixelUndoTest::SetUp();
  Current() = nullptr;
  Selected().clear();
  // Starts from the hooks in force after the base set-up, so those not replaced below keep
  // working.
  g_toolHooks = ShellHooksOf();
  g_toolHooks.currentTool = []() -> CCommandTool* { return Current(); };
  g_toolHooks.selectTool = [](int id) {
    Selected().push_back(id);
    Current() = new CPaintingTool(id, nullptr);
    Made().push_back(Current());
    // Only selected tools go into Selectable and are deleted by TearDown; those from createTool
    // are in Made alone, so deleting through Made would free them twice.
    Selectable().push_back(Current());
  };
  g_toolHooks.createTool = [](int id) -> CCommandTool* {
    Made().push_back(new CPaintingTool(id, nullptr));
    return Made().back();
  };
  g_before = ShellSetHooks(&g_toolHooks);
}

void ToolCommandTest::TearDown() {
  ShellSetHooks(g_before);
  PixelUndoTest::TearDown();
  // The commands that made the others have gone with their documents.
  for (CPaintingTool* tool : Selectable()) delete tool;
  Selectable().clear();
  Made().clear();
}

}  // namespace cmd_test
