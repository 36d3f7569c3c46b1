// The object transparency tool on the road: a drag grades the masks of the selected objects from
// the start to the end transparency as a preview, Esc or No puts them back, Enter, Yes or
// leaving the tool keeps one command that undoes, redoes and replays from its recorded calls,
// objects the fill empties go after a question, and without a selected object nothing responds.
#include <vector>

#include "document/commands/gradient_tool_command.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "platform/base/msgbox_codes.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/object_transparency_tool.h"
#include "tools/settings/fill_settings.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"

namespace {

constexpr int TOOL_TRANSPARENCY = 34530;

// The answer the questions get while a case runs, and how many were asked.
int g_answer = IDYES;
int g_asked = 0;

class TransparencyTool : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    // A: its mask 200 but for a shut strip of ten columns at x 40 to 49; C: no mask at all;
    // both selected. B, not selected, stays as it is.
    a_ = AddObject(RectOfBox(20, 25, 50, 50), 200, 20, true);
    c_ = AddObject(RectOfBox(60, 5, 30, 30), -1, 0, true);
    b_ = AddObject(RectOfBox(0, 0, 20, 20), 255, 0, false);
    DocAddDirtyRect(Record(), nullptr);
    g_answer = IDYES;
    g_asked = 0;
    app_tool_ = ToolShell();
    ToolShellHooks hooks = app_tool_;
    hooks.askAgainYesNo = hooks.askAgainYesNoCancel = [](const char*, UINT, const char*,
                                                         const char*) {
      ++g_asked;
      return g_answer;
    };
    ToolShellSetHooks(&hooks);
    app_doc_ = DocSetHooks(nullptr);
    doc_hooks_ = *app_doc_;
    doc_hooks_.msgOkCancel = [](LPCSTR) {
      ++g_asked;
      return g_answer == IDCANCEL ? IDCANCEL : IDOK;
    };
    DocSetHooks(&doc_hooks_);
    Select(TOOL_TRANSPARENCY);
    Settings(0, 100, 0);
  }
  void TearDown() override {
    if (GetCurrentTool()) Press(VK_ESCAPE);
    Settings(0, 100, 0);
    DocSetHooks(app_doc_);
    ToolShellSetHooks(&app_tool_);
    MaskTools::TearDown();
  }
  // An object over the rect, its mask `level` (-1: none) with ten columns from `shut` on 0
  // (none for 0).
  int32_t AddObject(const RectL& rect, int level, int shut, bool selected) {
    const ColorRec blue = ClrPlain(CLR_RGB, 20, 20, 220, 0);
    ObjectNode* node = NodeCreate(
        ImgCreate(IMG_RGB24, RectWidth(rect), RectHeight(rect), 0, 0, 2, &blue, nullptr));
    EXPECT_NE(node, nullptr);
    node->rect = rect;
    if (level >= 0) {
      const ColorRec open = ClrPlain(CLR_GRAY, uint8_t(level), 0, 0, 0);
      const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
      node->nodeMask =
          ImgCreate(IMG_MASK8, RectWidth(rect), RectHeight(rect), 0, 0, 2, &open, nullptr);
      const RectL strip = {shut, RectHeight(rect) - 1, shut + 9, 0};
      if (shut > 0) ImgPaintRectSolid(nullptr, node->nodeMask, &strip, &none);
    }
    node->visible = node->editable = 1;
    node->selected = selected;
    EXPECT_TRUE(DocAppendObject(Record(), node));
    DocRefreshNodeBox(Record(), node);
    return node->id;
  }
  void Settings(int start, int end, int combine) {
    ToolState* s = GetToolState();
    s->transparencyStart = start;
    s->transparencyEnd = end;
    s->combineFlag = combine;
    s->livePreview = 0;
    RefreshCurrentTool();
  }
  CObjectTransparencyTool* Tool() {
    return static_cast<CObjectTransparencyTool*>(GetCurrentTool());
  }
  void Press(UINT vk) {
    GetCurrentTool()->ViewKeyDown(vk, 1, 0);
    Pump();
  }
  // The object's mask level over a document pixel: 0 outside the object, 255 where it has no
  // mask, -1 when it is gone.
  int Level(int32_t id, int x, int y) const {
    const ObjectNode* node = DocFindNodeById(Record(), id);
    if (node == nullptr) return -1;
    const POINT p = {x, y};
    if (!RectContainsPoint(&node->rect, &p)) return 0;
    if (node->nodeMask == nullptr) return 255;
    ColorRec c = {};
    ImgGetPixel(&c, node->nodeMask, x - node->rect.x0, y - node->rect.bottom);
    return c.comp[0];
  }
  // Every object's levels over the whole document.
  std::vector<int> Levels() const {
    std::vector<int> out;
    for (int32_t id : {a_, b_, c_})
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) out.push_back(Level(id, x, y));
    return out;
  }
  bool HasMask(int32_t id) const {
    const ObjectNode* node = DocFindNodeById(Record(), id);
    return node && node->nodeMask;
  }
  // Along the middle row from A's first open column to C's right edge.
  void DragAcross() { Drag({30, 50}, {89, 50}); }

  int32_t a_ = 0, b_ = 0, c_ = 0;
  ToolShellHooks app_tool_ = {};
  const DocHooks* app_doc_ = nullptr;
  DocHooks doc_hooks_ = {};
};

TEST_F(TransparencyTool, ADragGradesTheSelectedMasksAndEscPutsThemBack) {
  struct Case {
    int start, end, combine;
    int atStart, halfway, atEnd;  // A at x 30 and 60 (row 50), C at x 89 (row 20)
  };
  const Case cases[] = {
      {0, 100, 0, 255, 125, 0},   // the levels replace what the objects showed
      {20, 60, 0, 204, 152, 102},
      {0, 100, 1, 200, 98, 0},    // or come on top of their own
      {-20, 150, 0, 255, 125, 0},  // held to 0 to 100
  };
  const std::vector<int> before = Levels();
  for (const Case& c : cases) {
    Settings(c.start, c.end, c.combine);
    DragAcross();
    ASSERT_EQ(Tool()->Kind(), GRADIENT_LINEAR);
    EXPECT_TRUE(Tool()->Pending());
    EXPECT_NEAR(Level(a_, 30, 50), c.atStart, 3) << c.start << " " << c.combine;
    EXPECT_NEAR(Level(a_, 60, 50), c.halfway, 6) << c.start << " " << c.combine;
    EXPECT_NEAR(Level(c_, 89, 20), c.atEnd, 3) << c.start << " " << c.combine;
    EXPECT_NEAR(Level(c_, 60, 20), Level(a_, 60, 50) * 255 / (c.combine ? 200 : 255), 3)
        << "the same fill over both";
    EXPECT_EQ(Level(a_, 45, 50), 0) << "where A showed nothing";
    EXPECT_EQ(Level(b_, 10, 10), 255) << "B is not selected";
    Press(VK_ESCAPE);
    ASSERT_EQ(Levels(), before) << "Esc takes the preview back";
    EXPECT_FALSE(HasMask(c_)) << "C is again without mask";
    EXPECT_EQ(Tool()->Kind(), GRADIENT_NONE);
  }
  EXPECT_EQ(doc_->GetUndoTop(), nullptr);
}

TEST_F(TransparencyTool, TheChangeStaysInsideTheDocumentMask) {
  Select(34502);
  Drag({10, 60}, {49, 30});
  ASSERT_GT(MaskCount(), 0);
  Select(TOOL_TRANSPARENCY);
  DragAcross();
  EXPECT_NEAR(Level(a_, 35, 50), 234, 4) << "inside the mask";
  EXPECT_EQ(Level(a_, 60, 50), 200) << "outside the mask";
  EXPECT_EQ(Level(c_, 80, 20), 255);
}

TEST_F(TransparencyTool, ThePatternKindLaysTheCurrentFillOverTheMasksAtTheStartTransparency) {
  FillSettings& fill = CurrentFillSettings();
  const int32_t kind = fill.GetKind();
  const ColorRec colour = fill.Color();
  const ColorRec grey = ClrPlain(CLR_RGB, 90, 90, 90, 0);
  SetCurrentFillColor(&grey);
  const std::vector<int> before = Levels();
  Settings(40, 100, 0);
  ToolStateSetIndex(GetToolState(), GRADIENT_PATTERN);
  RefreshCurrentTool();
  EXPECT_TRUE(Tool()->Pending()) << "laid at once, without handles";
  // 90 at 60 % over the 200 of A and the open 255 of C.
  EXPECT_NEAR(Level(a_, 30, 50), 134, 3);
  EXPECT_NEAR(Level(c_, 80, 20), 156, 3);
  EXPECT_EQ(Level(a_, 45, 50), 0);
  Click({50, 50});
  EXPECT_EQ(Tool()->Kind(), GRADIENT_PATTERN) << "a press keeps the kind";
  Press(VK_ESCAPE);
  EXPECT_EQ(Levels(), before);
  fill.SetColor(&colour);
  fill.SetKind(kind);
  NotifyFillChanged();
}

TEST_F(TransparencyTool, TheLivePreviewGradesTheMasksWhileTheHandleIsDragged) {
  GetToolState()->livePreview = 1;
  RefreshCurrentTool();
  const std::vector<int> before = Levels();
  const POINT a = Over(30, 50), b = Over(89, 50);
  HeadlessClockAdvance(1000);
  MoveTo(a.x, a.y);
  Button(1, true);
  MoveTo(b.x, b.y);
  EXPECT_FALSE(Tool()->Pending());
  Tool()->ViewTimer(GRADIENT_TIMER_PREVIEW);
  EXPECT_TRUE(Tool()->Pending()) << "applied before the release";
  EXPECT_NEAR(Level(c_, 89, 20), 0, 3);
  Button(1, false);
  Press(VK_ESCAPE);
  EXPECT_EQ(Levels(), before);
}

TEST_F(TransparencyTool, EnterKeepsOneCommandThatUndoesRedoesAndReplays) {
  const std::vector<int> before = Levels();
  DragAcross();
  const std::vector<int> preview = Levels();
  ASSERT_NE(preview, before);
  EXPECT_EQ(doc_->GetUndoTop(), nullptr) << "the preview is not yet a command";
  const INT_PTR first = doc_->history->GetCount();
  Press(VK_RETURN);
  const std::unique_ptr<CCommandHistory> script = Script(first);
  ASSERT_NE(doc_->GetUndoTop(), nullptr);
  ASSERT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CToolCommand34530)));
  EXPECT_EQ(Levels(), preview) << "the kept fill is the one shown";
  EXPECT_FALSE(Tool()->Pending());
  // One group: the settings (start, end, combine), then the gradient call with kind, tool
  // value and the handles from the top row.
  const CHistoryEntry* entry = doc_->history->EntryAt(doc_->history->GetCount() - 1);
  EXPECT_EQ(RecordedCall(entry),
            (std::vector<int32_t>{AUTO_ID_GRADIENT_TRANSPARENCY_SETTINGS, 0, 100, 0}));
  ASSERT_NE(entry->SubList(), nullptr);
  EXPECT_EQ(RecordedCall(entry->SubList()->GetTail()),
            (std::vector<int32_t>{AUTO_ID_GRADIENT, 2, 0, 30, 49, 89, 49, 0, 99}));
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Levels(), before);
  EXPECT_FALSE(HasMask(c_));
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(Levels(), preview);
  ASSERT_EQ(doc_->Undo(), 1);
  // The recorded calls played back with other settings in the tool state.
  Settings(50, 50, 1);
  PlayBack(*script);
  EXPECT_EQ(Levels(), preview);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Levels(), before);
  EXPECT_EQ(g_asked, 0);
}

TEST_F(TransparencyTool, TheKeepQuestionKeepsDiscardsOrLeavesTheEditPending) {
  const std::vector<int> before = Levels();
  DragAcross();
  const std::vector<int> preview = Levels();
  // A command asks with Cancel: Cancel leaves the preview pending, No takes it back.
  g_answer = IDCANCEL;
  EXPECT_EQ(Tool()->MayEnd(0), 0);
  EXPECT_TRUE(Tool()->Pending());
  EXPECT_EQ(Levels(), preview);
  g_answer = IDNO;
  EXPECT_EQ(Tool()->MayEnd(0), 1);
  EXPECT_EQ(Levels(), before);
  EXPECT_EQ(doc_->GetUndoTop(), nullptr);
  // Leaving the tool asks Yes or No; Yes keeps the fill as the command.
  DragAcross();
  g_answer = IDYES;
  Select(34502);
  EXPECT_EQ(g_asked, 3);
  ASSERT_NE(doc_->GetUndoTop(), nullptr);
  EXPECT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CToolCommand34530)));
  EXPECT_EQ(Levels(), preview);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Levels(), before);
}

TEST_F(TransparencyTool, ObjectsTheFillEmptiesGoAfterTheQuestionAndUndoBringsThemBack) {
  const std::vector<int> before = Levels();
  Settings(100, 100, 0);
  DragAcross();
  ASSERT_EQ(Level(a_, 60, 50), 0);
  g_answer = IDCANCEL;
  Press(VK_RETURN);
  EXPECT_EQ(g_asked, 1);
  EXPECT_TRUE(Tool()->Pending()) << "Cancel keeps the edit open";
  EXPECT_EQ(doc_->GetUndoTop(), nullptr);
  g_answer = IDOK;
  Press(VK_RETURN);
  EXPECT_EQ(g_asked, 2);
  EXPECT_FALSE(Tool()->Pending());
  EXPECT_EQ(DocFindNodeById(Record(), a_), nullptr);
  EXPECT_EQ(DocFindNodeById(Record(), c_), nullptr);
  EXPECT_NE(DocFindNodeById(Record(), b_), nullptr);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Levels(), before);
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(DocFindNodeById(Record(), a_), nullptr);
}

TEST_F(TransparencyTool, WithoutASelectedObjectTheHandlesDoNotRespond) {
  for (int32_t id : {a_, c_}) DocFindNodeById(Record(), id)->selected = 0;
  Select(34502);
  Select(TOOL_TRANSPARENCY);
  const std::vector<int> before = Levels();
  DragAcross();
  EXPECT_EQ(Tool()->Kind(), GRADIENT_NONE);
  EXPECT_EQ(Tool()->HandleCount(), 0);
  EXPECT_FALSE(Tool()->Pending());
  EXPECT_EQ(Levels(), before);
  Press(VK_RETURN);
  EXPECT_EQ(doc_->GetUndoTop(), nullptr);
}

}  // namespace
