// Ink curves in the batch: a photo made grey, shown through two inks and made RGB in their
// colours from the menu, its calls written as a script, and the batch run of the script on a
// copy of the photo saves the colours the document came to.
#include <filesystem>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "color/tone_curves.h"
#include "document/commands/convert_mode_command.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/document_commands.h"

namespace {

// Two inks of plain colours, the first with a bend.
int TwoInks(DocRecord*, ToneCurveSet** edited) {
  ToneCurveSet* set = ToneCurvesCreate();
  if (!set) return 0;
  set->inkCount = 2;
  set->channels[0].inkColor = ClrPlain(CLR_RGB, 40, 60, 200, 0);
  set->channels[1].inkColor = ClrPlain(CLR_RGB, 180, 20, 0, 0);
  ToneCurveInsertPoint(&set->channels[0], {100, 70, nullptr, nullptr});
  ToneCurveBuildTable(&set->channels[0]);
  ToneCurvesResetOverprints(set, TONE_MAX_INKS, -1);
  *edited = set;
  return 1;
}

void RunMenu(CImageDocument* doc, UINT id) {
  ASSERT_EQ(DocumentCommand(doc, id, CN_COMMAND, nullptr, 0), 1) << id;
  while (doc->IsBusy()) AfxGetApp()->PumpMessage();
}

TEST_F(MainRoad, InkCurvesReplayInTheBatch) {
  constexpr int W = 64, H = 48;
  const std::string photo = WritePhoto(W, H);
  ASSERT_TRUE(Start(photo));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  const INT_PTR opened = doc->history->GetCount();
  const InksDialogRunner before = ConvertSetInksDialogRunner(TwoInks);
  RunMenu(doc, CMD_ID_MODE_GRAY);
  RunMenu(doc, CMD_ID_MODE_INKS);
  ConvertSetInksDialogRunner(before);
  Pump();
  ASSERT_EQ(doc->record->colorMode, DOC_MODE_INKS);

  // To RGB, which files take, in the colours the inks give.
  RunMenu(doc, CMD_ID_MODE_RGB);
  Pump();
  ASSERT_EQ(doc->record->colorMode, DOC_MODE_RGB);
  const std::vector<uint8_t> made = AsRgb(BasePixels(doc->record), W, H);

  CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
  for (INT_PTR i = opened; i < doc->history->GetCount(); ++i)
    script.GetList().AddTail(new CHistoryEntry(*doc->history->EntryAt(i)));
  ASSERT_EQ(script.GetCount(), 4);  // grey, the palette's group, ink curves, RGB
  const std::string scriptPath = (folder_ / "inks.lrec").string();
  ASSERT_EQ(RecordedFileWrite(&script, scriptPath.c_str()), RECFILE_OK);

  const std::string file = WritePhoto(W, H, "batch.png");  // the same photo, not open
  const std::string out = (folder_ / "out").string();
  EXPECT_EQ(RunBatch(scriptPath, file, out), 0);
  EXPECT_EQ(SavedRgb(out + "/batch.png"), made);
}

}  // namespace
