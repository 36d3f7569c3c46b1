// A long session on one picture, as a user works: strokes, a fill, effects with their dialogs,
// the mask drawn and changed, the image resized, cropped, flipped, turned and converted, an
// object made and moved, a paste and a delete. Each step's document is kept; undone step by
// step the document comes back to each of them, byte for byte, and redone it goes forward the
// same way, with the Edit menu naming each step.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "document/commands/command.h"
#include "document/commands/undo_record.h"
#include "document/commands/undo_settings.h"
#include "document/docclass/image_document.h"
#include "document/tool_ids.h"
#include "platform/backend/headless/headless.h"
#include "raster/draw_context.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/menu_sweep_fixture.h"
#include "tools/tool_state.h"
#include "ui/shell/image_app.h"
#include "ui/shell/tools.h"

namespace {

constexpr UINT UNDO = 33050, REDO = 33068;

void Keys(std::initializer_list<UINT> keys) {
  for (UINT key : keys) HeadlessPress(key);
}
// Empties the focused field and types the text.
void Retype(const char* text) {
  Keys({VK_END});
  for (int i = 0; i < 32; ++i) Keys({VK_BACK});
  HeadlessType(text);
}

// One step of the session: what the user does, and the document it leaves.
struct Kept {
  std::string name;
  std::string look;
  std::string undoText;
};

class UndoSession : public MenuSweepTest {
 protected:
  void SetUp() override {
    MenuSweepTest::SetUp();
    depth_ = g_undoDepth;
    g_undoDepth = 30;
  }
  void TearDown() override {
    g_undoDepth = depth_;
    MenuSweepTest::TearDown();
  }
  CImageDocument* Open(int) override {
    if (OpenDocWindow(TestRecord()) != 1) return nullptr;
    Pump();
    return GetActiveDocument();
  }
  // A left-button drag over image pixels (rows from the top) in the active view.
  void Drag(POINT from, POINT to, int steps = 6) {
    CImageView* view = ActiveImageView();
    ASSERT_NE(view, nullptr);
    POINT origin;
    CtxGetDeviceOrigin(&origin, view->m_ctx);
    const auto move = [&](int x, int y) {
      POINT p = {x + origin.x, y + origin.y};
      ::ClientToScreen(view->m_hWnd, &p);
      HeadlessMouseMove(p.x, p.y);
      Pump();
    };
    move(from.x, from.y);
    HeadlessButton(BB_LEFT, true);
    Pump();
    for (int i = 1; i <= steps; ++i)
      move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    HeadlessButton(BB_LEFT, false);
    Pump();
    WaitIdle();
  }
  void Command(UINT id) {
    g_sweepDialogTicks = 0;
    SendMessageA(g_hwndMain, WM_COMMAND, id, 0);
    WaitIdle();
  }
  void Tool(int id, int size = 0) {
    app_->SelectTool(id);
    if (size) {
      ToolStateSetSize(GetToolState(), size);
      RefreshCurrentTool();
    }
    Pump();
  }
  // The step done, and the document it left kept with the Undo item's text.
  void Step(const std::string& name) {
    CImageDocument* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    kept_.push_back({name, WholeLook(doc->record), UpdatedState(UNDO).text});
    if (kept_.size() > 1) {
      EXPECT_NE(kept_.back().look, kept_[kept_.size() - 2].look) << name << " changed nothing";
    }
  }

  // A document given a rectangle mask, kept as the steps "start" and "mask".
  CImageDocument* OpenMasked() {
    CImageDocument* doc = Open(0);
    if (doc == nullptr) return nullptr;
    Step("start");
    Tool(34502);  // Rectangle mask
    Drag({20, 15}, {60, 50});
    Step("mask");
    return doc;
  }
  // The same with the masked area dragged off from inside the mask, kept as "floated".
  CImageDocument* OpenFloating() {
    CImageDocument* doc = OpenMasked();
    if (doc == nullptr) return nullptr;
    Drag({30, 30}, {45, 40});
    Step("floated");
    return doc;
  }

  // From the last kept step Undo to the first and Redo to step `redoneTo` (the last by default)
  // again: the document comes back to each kept step, byte for byte, and the Edit menu names the
  // step it undoes, with Undo greyed at the first step and Redo at `redoneTo`.
  void Walk(CImageDocument* doc, size_t redoneTo = SIZE_MAX) {
    redoneTo = std::min(redoneTo, kept_.size() - 1);
    for (size_t i = kept_.size() - 1; i > 0; --i) {
      EXPECT_EQ(UpdatedState(UNDO).text, kept_[i].undoText) << "before undoing " << kept_[i].name;
      EXPECT_EQ(EnabledState(UNDO), 1) << kept_[i].name;
      Command(UNDO);
      EXPECT_EQ(WholeLook(doc->record), kept_[i - 1].look) << "undoing " << kept_[i].name;
    }
    EXPECT_EQ(EnabledState(UNDO), 0) << "at the first step";
    for (size_t i = 1; i <= redoneTo; ++i) {
      EXPECT_EQ(EnabledState(REDO), 1) << kept_[i].name;
      Command(REDO);
      EXPECT_EQ(WholeLook(doc->record), kept_[i].look) << "redoing " << kept_[i].name;
      EXPECT_EQ(UpdatedState(UNDO).text, kept_[i].undoText) << "after redoing " << kept_[i].name;
    }
    EXPECT_EQ(EnabledState(REDO), 0) << "at " << kept_[redoneTo].name;
  }

  int32_t depth_ = 1;
  std::vector<Kept> kept_;
};

TEST_F(UndoSession, EveryStepUndoesAndRedoesToTheDocumentItLeft) {
  CImageDocument* doc = Open(0);
  ASSERT_NE(doc, nullptr);
  Step("start");
  Tool(TOOL_PAINT_FAMILY, 8);
  Drag({10, 10}, {80, 50});
  Step("stroke");
  Tool(34502);  // Rectangle mask
  Drag({5, 5}, {30, 30});
  Step("mask for object");
  Command(33337);  // Float to Object
  Step("object");
  Tool(34501);  // Pick
  Drag({15, 15}, {25, 20});
  Step("object moved");
  Tool(34502);  // Rectangle mask
  Drag({40, 15}, {85, 55});
  Step("mask drawn");
  Command(33179);  // Fill
  Step("fill");
  Command(33193);  // Feather
  Step("feather");
  Command(34365);  // Blur
  Step("blur");
  Command(33183);  // Invert
  Step("invert");
  Command(34360);  // Sharpen
  Step("sharpen");
  Command(34311);  // Desaturate
  Step("desaturate");
  Command(33183);  // Invert again
  Step("invert again");
  Command(34441);  // Mirror
  Step("mirror");
  Command(34442);  // Flip
  Step("flip");
  Command(34437);  // Rotate 90
  Step("turn");
  Command(34431);  // Grey
  Step("grey");
  Command(34430);  // RGB
  Step("rgb");
  Command(34433);  // Paletted
  Step("paletted");
  Command(34430);  // RGB
  Step("rgb again");
  Keys({VK_TAB, VK_TAB});
  Retype("50");
  Keys({VK_RETURN});
  Command(34444);  // Resample
  Step("image size");
  Command(34445);  // Crop to Mask
  Step("crop");
  Tool(TOOL_PAINT_FAMILY, 4);
  Drag({2, 2}, {20, 20});
  Step("stroke on the object");
  Command(0xE122);  // Copy
  Command(0xE125);  // Paste
  Step("paste");
  Command(33057);  // Delete
  Step("delete");

  Walk(doc);
  Close(doc);
}

// The masked area dragged off floats; made an object, that step undoes to the floating object
// as it was, with the mask, and redoes, and the steps before it stay within reach.
TEST_F(UndoSession, AFloatingSelectionMadeAnObjectUndoesToTheFloatingObject) {
  CImageDocument* doc = OpenFloating();
  ASSERT_NE(doc, nullptr);
  Command(34365);  // Blur
  Step("blur");
  Command(33337);  // Float to Object
  Step("object");
  Command(34441);  // Mirror
  Step("mirror");
  Walk(doc);
  Close(doc);
}

// A document saved halfway and reverted to its file at the end undoes past the revert and the
// save to where it was opened, and redoes to the revert again.
TEST_F(UndoSession, StepsUndoPastARevertAndASave) {
  const std::string path = FilePath("session.lmn");
  DocRecord* start = TestRecord();
  ASSERT_TRUE(SaveNative(start, path));
  DocFree(&start);
  ASSERT_NE(app_->OpenDocumentFile(path.c_str()), nullptr);
  WaitIdle();
  CImageDocument* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  Step("start");
  Tool(TOOL_PAINT_FAMILY, 8);
  Drag({10, 10}, {80, 50});
  Step("stroke");
  Command(34441);  // Mirror
  Step("mirror");
  Command(0xE103);  // Save: no step of its own
  ASSERT_FALSE(doc->IsModified());
  Command(34365);  // Blur
  Step("blur");
  Command(34437);  // Rotate 90
  Step("turn");
  Command(34800);  // Revert, its question answered OK
  Step("revert");
  EXPECT_EQ(kept_.back().look, kept_[2].look) << "reverted to the saved file";
  Walk(doc);
  Close(doc);
}

// A paste into the mask cut away leaves nothing to cancel: Delete then clears the masked area as
// a step of its own, and the steps before it stay within reach. The cut of the floating object
// undoes once: from there only the steps before it redo.
TEST_F(UndoSession, DeleteAfterAPasteIntoWasCutClearsTheMaskedArea) {
  CImageDocument* doc = OpenMasked();
  ASSERT_NE(doc, nullptr);
  Command(0xE122);  // Copy
  Tool(34502);
  Drag({5, 5}, {15, 15});
  Step("second mask");
  Command(34802);  // Paste Into
  Step("paste into");
  Command(57635);  // Cut
  Step("cut");
  Tool(34502);
  Drag({50, 40}, {70, 60});
  Step("third mask");
  Command(33057);  // Delete
  Step("delete");
  Walk(doc, 3);
  Close(doc);
}

// A floating object cut undoes once, and what was done after the cut, undone before it, is not
// redone over the floating object that came back.
TEST_F(UndoSession, NothingDoneAfterACutOfAFloatingObjectRedoesOnceTheCutIsUndone) {
  CImageDocument* doc = OpenFloating();
  ASSERT_NE(doc, nullptr);
  Command(57635);  // Cut
  Step("cut");
  Tool(34502);
  Drag({50, 40}, {70, 60});
  Step("second mask");
  Command(34441);  // Mirror
  Step("mirror");
  Walk(doc, 2);
  Close(doc);
}

}  // namespace
