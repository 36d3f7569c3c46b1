// An effect on the main road: the blur run as its menu command runs it (its dialog scripted:
// radius 2, OK) on an opened photo, in the background as the preferences allow, leaves what the
// engine makes of the photo; Edit Undo gives the photo back and Redo the blur; the history holds
// the blur's one call, which, saved as a recorded-command file, the script player replays on a
// second document of the photo to the same pixels.
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "effects/effect_dialog.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/window_filter.h"
#include "effects/window_effects.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"

namespace {

// The dialog of the blur, as the user fills it: radius 2, OK.
int BlurDialog(CEffectCommand* command, UINT templateId) {
  if (templateId != 12151) return FX_DIALOG_CANCEL;
  static_cast<CWindowEffect12151*>(command)->param[1] = 2;
  return FX_DIALOG_OK;
}

// The engine's mean of radius 2 over a copy of the photo.
std::vector<uint8_t> EngineBlur(DocRecord* record) {
  ImageHeader* base = record->objects->bitmap;
  ImageHeader* copy = ImgCreate(base->type, base->width, base->height, 0, 0, IMG_STORE_TILES,
                                nullptr, nullptr);
  ImgComposite(nullptr, copy, 0, 0, base->width, base->height, nullptr, base, 0, 0, base->width,
               base->height, nullptr, COMP_PLAIN);
  ImageHeader* out = ImgCreate(base->type, base->width, base->height, 0, 0, IMG_STORE_TILES,
                               nullptr, nullptr);
  EffectDesc* desc = FxMakeWindowMean(base->type, 2, 100);
  EXPECT_EQ(FxRunWhole(out, copy, desc, nullptr), FX_DONE);
  FxFree(desc);
  std::vector<uint8_t> pixels = ImagePixels(out);
  ImgFree(out);
  ImgFree(copy);
  return pixels;
}

void WaitUntilIdle(CImageDocument* doc) {
  while (doc->IsBusy()) AfxGetApp()->PumpMessage();
  Pump();
}

TEST_F(MainRoad, ABlurUndoesRedoesAndReplays) {
  const std::string path = WritePhoto(320, 240);
  ASSERT_TRUE(Start(path));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  const std::vector<uint8_t> photo = BasePixels(record);
  const std::vector<uint8_t> blurred = EngineBlur(record);
  ASSERT_NE(blurred, photo);

  // What opening the photo recorded.
  const INT_PTR opened = doc->history->GetCount();
  const EffectDialogRunner before = EffectSetDialogRunner(BlurDialog);
  auto* command = new CWindowEffect12151(doc);
  EXPECT_EQ(command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND), 1);
  WaitUntilIdle(doc);
  EffectSetDialogRunner(before);
  EXPECT_EQ(BasePixels(record), blurred);
  EXPECT_TRUE(g_boxes.empty());

  CtrlKey('Z');
  EXPECT_EQ(BasePixels(record), photo);
  CtrlKey('Y');
  EXPECT_EQ(BasePixels(record), blurred);

  // One entry more, the blur's call with the radius and the strength.
  ASSERT_EQ(doc->history->GetCount(), opened + 1);
  CHistoryEntry* entry = doc->history->EntryAt(opened);
  ASSERT_EQ(entry->DispatchId(), 233);
  std::vector<int32_t> args;
  for (UINT i = 0; i < entry->ArgumentCount(); ++i) {
    VARIANT v;
    VariantInit(&v);
    ASSERT_TRUE(entry->GetArgument(i, &v));
    args.push_back(v.lVal);
  }
  EXPECT_EQ(args, (std::vector<int32_t>{2, 100}));

  // The call, saved alone, played by the script player on a second document of the photo.
  CCommandHistory saved(AutoMethodTypeInfo(), SCRIPT_NAME);
  saved.GetList().AddTail(new CHistoryEntry(*entry));
  const std::string script = (folder_ / "blur.lrec").string();
  ASSERT_EQ(RecordedFileWrite(&saved, script.c_str()), RECFILE_OK);
  ASSERT_NE(app_->OpenDocumentFile(WritePhoto(320, 240, "second.png").c_str()), nullptr);
  CImageDocument* second = app_->GetActiveDocument();
  ASSERT_NE(second, doc);
  ASSERT_EQ(BasePixels(second->record), photo);
  EXPECT_EQ(ScriptRunFile(script.c_str()), 1);
  WaitUntilIdle(second);
  EXPECT_EQ(BasePixels(second->record), blurred);
  EXPECT_TRUE(g_boxes.empty());
  // Committed there as a call of its own, the same one.
  CHistoryEntry* replayed = second->history->EntryAt(second->history->GetCount() - 1);
  ASSERT_NE(replayed, nullptr);
  EXPECT_EQ(replayed->DispatchId(), 233);
  EXPECT_EQ(std::string(replayed->FormatText().GetString()), entry->FormatText().GetString());
  EXPECT_EQ(BasePixels(record), blurred);  // the first document as it was
}

}  // namespace
