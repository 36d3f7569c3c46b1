// Ink curves in the batch: a photo made grey and shown through two inks of their own from the
// menu, its calls written as a script and run by the batch on a copy of the photo: made RGB in
// their colours, the batch saves the colours the document came to; saved in the native format,
// the batch's file opens with the inks, palette and levels of the document.
#include <filesystem>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "color/tone_curve_files.h"
#include "color/tone_curves.h"
#include "document/commands/open_file_command.h"
#include "document/doc_inks.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "foundation/memory/memory.h"
#include "io/export/export_run.h"
#include "io/filter/native_blocks.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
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

// The inks as the native file stores them, the palette's colours and the base's levels of a
// record; empty for none.
struct InksLook {
  std::vector<uint8_t> inks;
  std::vector<int> palette;
  std::vector<uint8_t> levels;
  bool operator==(const InksLook&) const = default;
};

InksLook LookOf(DocRecord* record) {
  InksLook look;
  if (uint8_t* block = record->toneCurves ? ToneCurvesToBlock(record->toneCurves) : nullptr) {
    look.inks.assign(block, block + TONE_BLOCK_BYTES);
    MemFree(block);
  }
  for (int i = 0; record->palette && i < PalGetCount(record->palette); ++i) {
    int r, g, b;
    PalGetEntry(record->palette, &r, &g, &b, i);
    look.palette.insert(look.palette.end(), {r, g, b});
  }
  look.levels = BasePixels(record);
  return look;
}

// The look of the native file opened; empty when it does not open.
InksLook OpenedLook(const std::string& path) {
  CImageDocument opening;
  opening.record =
      DocFromBitmap(ImgCreate(IMG_RGB24, 2, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  opening.record->document = &opening;
  InksLook look;
  EXPECT_EQ((new COpenFileCommand(&opening, path.c_str()))->Run(0), 1) << path;
  if (opening.record->colorMode == DOC_MODE_INKS) look = LookOf(opening.record);
  opening.record->document = nullptr;
  DocFree(&opening.record);
  return look;
}

class InkCurvesRoad : public MainRoad {
 protected:
  static constexpr int W = 64, H = 48;
  // The photo started with, made grey and converted to the two inks from the menu.
  CImageDocument* StartInInks() {
    if (!Start(WritePhoto(W, H))) return nullptr;
    CImageDocument* doc = app_->GetActiveDocument();
    if (!doc) return nullptr;
    opened_ = doc->history->GetCount();
    const InksDialogRunner before = DocSetInksDialogRunner(TwoInks);
    RunMenu(doc, CMD_ID_MODE_GRAY);
    RunMenu(doc, CMD_ID_MODE_INKS);
    DocSetInksDialogRunner(before);
    Pump();
    return doc->record->colorMode == DOC_MODE_INKS ? doc : nullptr;
  }
  // The calls the document recorded since it opened, as a file of recorded calls: the entries
  // written, -1 when the file was not.
  INT_PTR WriteScript(CImageDocument* doc, const std::string& path) {
    CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
    for (INT_PTR i = opened_; i < doc->history->GetCount(); ++i)
      script.GetList().AddTail(new CHistoryEntry(*doc->history->EntryAt(i)));
    return RecordedFileWrite(&script, path.c_str()) == RECFILE_OK ? script.GetCount() : -1;
  }

  INT_PTR opened_ = 0;
};

TEST_F(InkCurvesRoad, InkCurvesReplayInTheBatch) {
  CImageDocument* doc = StartInInks();
  ASSERT_NE(doc, nullptr);
  // To RGB, which files take, in the colours the inks give.
  RunMenu(doc, CMD_ID_MODE_RGB);
  Pump();
  ASSERT_EQ(doc->record->colorMode, DOC_MODE_RGB);
  const std::vector<uint8_t> made = AsRgb(BasePixels(doc->record), W, H);

  const std::string scriptPath = (folder_ / "inks.lrec").string();
  // Grey, the palette's and inks' group, ink curves, RGB.
  ASSERT_EQ(WriteScript(doc, scriptPath), 4);
  const std::string file = WritePhoto(W, H, "batch.png");  // the same photo, not open
  const std::string out = (folder_ / "out").string();
  EXPECT_EQ(RunBatch(scriptPath, file, out), 0);
  EXPECT_EQ(SavedRgb(out + "/batch.png"), made);
}

// The native file keeps the inks and makes the palette from them when it opens: the batch's file
// opens as the document's own saved file does.
TEST_F(InkCurvesRoad, TheBatchSavesTheInksInTheNativeFormat) {
  CImageDocument* doc = StartInInks();
  ASSERT_NE(doc, nullptr);
  const InksLook made = LookOf(doc->record);
  ASSERT_FALSE(made.inks.empty());
  const std::string saved = (folder_ / "saved.lmn").string();
  ASSERT_EQ(ExportFile(saved.c_str(), nullptr, NB_FORMAT_NATIVE, 0, doc->record, 0, 1), 1);
  EXPECT_TRUE(OpenedLook(saved) == made);

  const std::string scriptPath = (folder_ / "inks.lrec").string();
  ASSERT_EQ(WriteScript(doc, scriptPath), 3);  // grey, the palette's and inks' group, ink curves
  const std::string file = WritePhoto(W, H, "batch.png");
  const std::string out = (folder_ / "out").string();
  ASSERT_EQ(RunBatch(scriptPath, file, out, "lmn"), 0);
  const InksLook batched = OpenedLook(out + "/batch.lmn");
  EXPECT_EQ(batched.inks, made.inks);
  EXPECT_EQ(batched.palette, made.palette);
  EXPECT_EQ(batched.levels, made.levels);
}

}  // namespace
