// A palette edit in the batch: a photo made paletted from the menu, its palette edited in the
// palette dialog and made RGB again, its calls written as a script and run by the batch on a
// copy of the photo, which the batch saves in the colours the document came to.
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/dialog_keys.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/document_commands.h"

namespace {

constexpr int W = 64, H = 48;

void RunMenu(CImageDocument* doc, UINT id, std::vector<KeyStep> steps) {
  Steps(std::move(steps));
  ASSERT_EQ(DocumentCommand(doc, id, CN_COMMAND, nullptr, 0), 1) << id;
  while (doc->IsBusy()) AfxGetApp()->PumpMessage();
  Pump();
}

TEST_F(MainRoad, APaletteEditReplaysInTheBatch) {
  ASSERT_TRUE(Start(WritePhoto(W, H)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  const INT_PTR opened = doc->history->GetCount();
  RunMenu(doc, CMD_ID_MODE_PALETTED, {Press(VK_RETURN)});
  ASSERT_EQ(doc->record->colorMode, DOC_MODE_PALETTED);
  // The hues in place of the standard colours.
  RunMenu(doc, CMD_ID_SET_PALETTE, {WaitFor("Palette"), Choose(105, 3), Press(VK_RETURN)});
  RunMenu(doc, CMD_ID_MODE_RGB, {});
  ASSERT_EQ(doc->record->colorMode, DOC_MODE_RGB);
  const std::vector<uint8_t> made = AsRgb(BasePixels(doc->record), W, H);

  // Paletted, the palette's group, RGB.
  CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
  for (INT_PTR i = opened; i < doc->history->GetCount(); ++i)
    script.GetList().AddTail(new CHistoryEntry(*doc->history->EntryAt(i)));
  ASSERT_EQ(script.GetCount(), 3);
  const std::string scriptPath = (folder_ / "palette.lrec").string();
  ASSERT_EQ(RecordedFileWrite(&script, scriptPath.c_str()), RECFILE_OK);
  const std::string file = WritePhoto(W, H, "batch.png");
  const std::string out = (folder_ / "out").string();
  EXPECT_EQ(RunBatch(scriptPath, file, out), 0);
  EXPECT_EQ(SavedRgb(out + "/batch.png"), made);
}

}  // namespace
