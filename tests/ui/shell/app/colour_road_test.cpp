// The colour and tone effects on the main road: Effects > Desaturate, Self Composite and the
// automatic Levels, each run from its menu row on an opened photo, leave what the engine makes
// of the photo, and Edit Undo gives the photo back; levels and gamma asked in their dialogs,
// recorded, and played by the batch on the photo's file, save what the interactive run made.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "effects/effect_dialog.h"
#include "effects/engine/fx_run.h"
#include "effects/level_effects.h"
#include "effects/tone_effects.h"
#include "effects/engine/hue_sat_light.h"
#include "effects/engine/level_tables.h"
#include "effects/engine/tone_tables.h"
#include "raster/composite/composite.h"
#include "raster/composite/histogram.h"
#include "raster/image.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/document_commands.h"

namespace {

using Engine = std::function<void(ImageHeader* out, ImageHeader* photo)>;

// Runs each effect twice, once through the engine on copies of the photo and once through the
// application, and compares the pixels. EngineOutput gives a callback two copies of the document's
// base bitmap, one to write and one to read, so the open photo stays as it is while the expected
// bytes are made. The first test sends a menu row, waits for the document to finish, compares, and
// undoes before the next case. The second answers two dialogs through a replaced runner, saves the
// history entries they added as a script, and plays it on another photo file.
void RunDescriptor(ImageHeader* out, ImageHeader* photo, EffectDesc* desc) {
  RectL all;
  RectOfImage(&all, photo);
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(FxRun(out, photo, &all, &all, &all, desc, nullptr), FX_DONE);
  FxFree(desc);
}

// What the engine makes of a copy of the photo.
std::vector<uint8_t> EngineOutput(DocRecord* record, const Engine& engine) {
  ImageHeader* base = record->objects->bitmap;
  const auto copy = [&] {
    ImageHeader* image = ImgCreate(base->type, base->width, base->height, 0, 0, IMG_STORE_TILES,
                                   nullptr, nullptr);
    ImgComposite(nullptr, image, 0, 0, base->width, base->height, nullptr, base, 0, 0,
                 base->width, base->height, nullptr, COMP_PLAIN);
    return image;
  };
  ImageHeader* photo = copy();
  // The output starts as the photo too, because the self composite case composites the photo onto
  // what the output already holds.
  ImageHeader* out = copy();
  engine(out, photo);
  // The bytes go into a vector of their own before both images are freed.
  std::vector<uint8_t> pixels = ImagePixels(out);
  ImgFree(out);
  ImgFree(photo);
  return pixels;
}

TEST_F(MainRoad, TheEffectsThatAskNothingRunFromTheMenuAndUndo) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  // Each case ends with an undo back to these pixels, which lets all the cases share one opened
  // document.
  const std::vector<uint8_t> photo = BasePixels(record);
  struct Case {
    const char* what;
    UINT row;
    Engine engine;
  };
  const Case cases[] = {
      {"desaturate", CMD_ID_EFFECT_FIRST + 1,
       [](ImageHeader* out, ImageHeader* in) {
         // Only the middle amount is set: -100 takes the saturation out, while the other two stay
         // 0.
         RunDescriptor(out, in, FxCreateHueSatLight(in->type, 0, -100, 0));
       }},
      {"self composite", CMD_ID_EFFECT_FIRST + 0,
       [](ImageHeader* out, ImageHeader* in) {
         EXPECT_EQ(ImgComposite(nullptr, out, 0, 0, in->width, in->height, nullptr, in, 0, 0,
                                in->width, in->height, nullptr, 6),
                   1);
       }},
      {"automatic levels", CMD_ID_EFFECT_FIRST + 68,
       [](ImageHeader* out, ImageHeader* in) {
         uint32_t counts[HIST_COUNTERS] = {};
         uint32_t total = 0;
         HistogramRequest request = {};
         request.image = in;
         RectOfImage(&request.area, in);
         request.counts = counts;
         request.total = &total;
         // A failed assertion leaves only this lambda. The output would then still be the plain
         // photo, which the check for a changed result in the loop catches.
         ASSERT_EQ(ImgHistogram(request), 1);
         uint8_t tables[FX_TABLE_BYTES];
         FxBuildAutoLevelTables(tables, in->type, counts, 5, 5);
         RunDescriptor(out, in, FxCreateTableMap(in->type, tables));
       }},
  };
  for (const Case& c : cases) {
    // The expected pixels are made before the command runs, since the command changes the same
    // bitmap that is copied here.
    const std::vector<uint8_t> expected = EngineOutput(record, c.engine);
    // An effect that changes nothing would let a command that does nothing pass, so the engine's
    // result must differ from the photo. The self composite is exempt from this check.
    if (c.row != CMD_ID_EFFECT_FIRST + 0) { ASSERT_NE(expected, photo) << c.what; }
    ASSERT_EQ(DocumentCommand(doc, c.row, CN_COMMAND, nullptr, 0), 1) << c.what;
    while (doc->IsBusy()) AfxGetApp()->PumpMessage();
    Pump();
    EXPECT_EQ(BasePixels(record), expected) << c.what;
    EXPECT_TRUE(g_boxes.empty()) << c.what;
    CtrlKey('Z');
    EXPECT_EQ(BasePixels(record), photo) << c.what;
  }
}

// The levels' and the gamma's dialogs as the user fills them.
int LevelsAndGamma(CEffectCommand* command, UINT templateId) {
  // One runner serves both commands. The template id decides the class the command is cast to, so
  // an id must stay paired with its class; a dialog with another id is cancelled.
  if (templateId == 12156) {
    FxLevelSettings& s = static_cast<CHistogramEffect12156*>(command)->levels;
    // The values are spread over entries 0, 2 and 3, so the replay has to carry more than one
    // entry of the settings.
    s.inLow[0] = 30;
    s.inHigh[0] = 220;
    s.gamma[2] = 150;
    s.outHigh[3] = 200;
    return FX_DIALOG_OK;
  }
  if (templateId == 12108) {
    static_cast<CGammaEffect*>(command)->param[0] = 180;
    return FX_DIALOG_OK;
  }
  return FX_DIALOG_CANCEL;
}

TEST_F(MainRoad, AskedLevelsAndGammaReplayInTheBatch) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> photo = BasePixels(doc->record);
  // Entries below this index were there before the two commands and stay out of the script.
  const INT_PTR opened = doc->history->GetCount();
  const EffectDialogRunner before = EffectSetDialogRunner(LevelsAndGamma);
  // The gamma works on the pixels the levels left, so the script must keep this order.
  for (const UINT row : {CMD_ID_EFFECT_FIRST + 69, CMD_ID_EFFECT_FIRST + 11}) {
    ASSERT_EQ(DocumentCommand(doc, row, CN_COMMAND, nullptr, 0), 1);
    while (doc->IsBusy()) AfxGetApp()->PumpMessage();
    Pump();
  }
  EffectSetDialogRunner(before);
  const std::vector<uint8_t> made = BasePixels(doc->record);
  ASSERT_NE(made, photo);

  CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
  for (INT_PTR i = opened; i < doc->history->GetCount(); ++i)
    script.GetList().AddTail(new CHistoryEntry(*doc->history->EntryAt(i)));
  ASSERT_EQ(script.GetCount(), 2);  // the levels' group and the gamma
  const std::string scriptPath = (folder_ / "tones.lrec").string();
  ASSERT_EQ(RecordedFileWrite(&script, scriptPath.c_str()), RECFILE_OK);

  // The batch gets a newly written photo of the same size, and the comparison relies on WritePhoto
  // giving it the same pixels as the opened one.
  const std::string file = WritePhoto(320, 240, "batch.png");
  const std::string out = (folder_ / "out").string();
  EXPECT_EQ(RunBatch(scriptPath, file, out), 0);
  EXPECT_EQ(SavedRgb(out + "/batch.png"), AsRgb(made, 320, 240));
}

}  // namespace
