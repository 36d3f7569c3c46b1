// A paste into the selection thrown away with Edit > Delete on the main road: the batch playing
// what was recorded throws it away too, so that a fill and a merge after it leave the same pixels
// as the interactive run did.
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "document/commands/clipboard_commands.h"
#include "document/commands/command_strings.h"
#include "document/commands/fill_command.h"
#include "document/commands/mask_ids.h"
#include "document/commands/object_ids.h"
#include "document/commands/rect_tool_command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/tool_ids.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tools/tool_base.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/tools.h"

namespace {

TEST_F(MainRoad, APasteIntoTheSelectionDeletedStaysDeletedInTheBatch) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  const INT_PTR opened = doc->history->GetCount();
  // The rectangle mask tool's command over the area (inclusive, y up), as the tool records it.
  const auto maskRectangle = [doc](const RectL& area) {
    static ToolState state;  // the tool keeps a pointer to it
    state = {};
    state.toolId = TOOL_RECT_MASK;
    ToolStateLoad(&state, 0);
    CToolBase* tool = CreateTool(TOOL_RECT_MASK);
    tool->OnApplyState(&state);
    tool->OnAttachView(ActiveImageView());
    auto* command = new CToolCommand34502(doc, tool, area.x0, area.top, area.x1, area.bottom);
    EXPECT_EQ(command->Run(RUN_COMMIT), 1);
    tool->OnDetach();
    delete tool;
  };
  const auto menu = [](UINT id) {
    SendMessageA(g_hwndMain, WM_COMMAND, id, 0);
    WaitIdle();
  };
  maskRectangle({20, 200, 109, 131});
  menu(CMD_ID_EDIT_COPY);
  maskRectangle({150, 120, 279, 21});
  menu(CMD_ID_EDIT_PASTE_INTO);
  ASSERT_NE(doc->pendingPaste, nullptr);
  menu(OBJ_ID_EDIT_DELETE);
  ASSERT_EQ(doc->pendingPaste, nullptr);
  // A fill half transparent, that shows what floats under it.
  auto* fill = new CFillCommand(doc, nullptr);
  fill->block.words[FILL_WORD_TYPE] = FILL_TRANSPARENCY_UNIFORM;
  fill->block.words[FILL_WORD_START] = 50;
  ASSERT_EQ(fill->Run(RUN_COMMIT), 1);
  WaitIdle();
  menu(ID_CMD_MASK_FLOAT_MERGE);
  ASSERT_EQ(doc->record->floating, nullptr);
  const std::vector<uint8_t> made = BasePixels(doc->record);

  CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
  for (INT_PTR i = opened; i < doc->history->GetCount(); ++i)
    script.GetList().AddTail(new CHistoryEntry(*doc->history->EntryAt(i)));
  const std::string scriptPath = (folder_ / "paste.lrec").string();
  ASSERT_EQ(RecordedFileWrite(&script, scriptPath.c_str()), RECFILE_OK);
  const std::string file = WritePhoto(320, 240, "batch.png");
  const std::string out = (folder_ / "out").string();
  ASSERT_EQ(RunBatch(scriptPath, file, out), 0);
  EXPECT_EQ(SavedRgb(out + "/batch.png"), AsRgb(made, 320, 240));
}

}  // namespace
