// The record's kept preview follows the pasted and floating objects: after a paste, a float of the
// selection, a paste into it, their undo and redo, a delete and a cancel, the preview kept and
// redrawn where the steps marked it equals one made afresh of the record.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/commands/delete_commands.h"
#include "document/commands/floating_commands.h"
#include "document/commands/undo_settings.h"
#include "document/doc_record.h"
#include "document/preview.h"
#include "raster/image.h"
#include "tests/document/docclass/clipboard_fixture.h"

namespace cmd_test {
namespace {

// Runs one table of steps in order on a single document, so each step starts from what the one
// before it left. After each step ExpectFresh compares image hashes, which shows a stale area at
// the step that left it. The table is walked once per undo mode, on a new document each time.
class PastePreview : public ClipboardCommands {
 protected:
  // The test overwrites the global undo mode. Restoring it here also covers a test that a failed
  // ASSERT ends early.
  void TearDown() override {
    g_undoMode = UNDO_DEFAULT_MODE;
    ClipboardCommands::TearDown();
  }

  // The kept preview, brought up to date, against one made afresh of the record.
  static void ExpectFresh(DocRecord* record, const std::string& what) {
    // Both images belong to the caller and are freed below. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    ImageHeader* kept = DocGetFlatImage(record);
    ImageHeader* fresh = DocMakePreview(record);
    ASSERT_NE(kept, nullptr) << what;
    ASSERT_NE(fresh, nullptr) << what;
    EXPECT_EQ(ImageHash(kept), ImageHash(fresh)) << what;
    ImgFree(kept);
    ImgFree(fresh);
  }
};

// Takes a heap-allocated command. One that refuses to run is deleted here, so callers must not
// touch the pointer afterwards.
bool Committed(CCommand* command) {
  if (command->Run(RUN_COMMIT)) return true;
  delete command;
  return false;
}

template <class Command>
bool RunOn(CImageDocument* doc) {
  return Committed(new Command(doc));
}

TEST_F(PastePreview, TheKeptPreviewFollowsTheFloatingObject) {
  struct Step {
    const char* what;
    std::function<bool(CImageDocument*)> run;
  };
  const auto undo = [](CImageDocument* doc) { return doc->Undo() == 1; };
  const auto redo = [](CImageDocument* doc) { return doc->Redo() == 1; };
  const auto floatTo = [](int32_t copy, int32_t x, int32_t y) {
    // Captured by value, since the step runs long after floatTo has returned.
    return [=](CImageDocument* doc) {
      auto* command = new CFloatSelectionCommand(doc);
      command->copy = copy;
      command->x = x;
      command->y = y;
      return Committed(command);
    };
  };
  // Order matters: with undo on, "delete undone" brings back the floating object that the merge
  // then takes.
  const Step steps[] = {
      {"paste",
       [](CImageDocument* doc) {
         doc->OnEditPaste();
         return ObjectCount(doc->record) == 1;
       }},
      {"paste undone", undo},
      {"paste redone", redo},
      {"paste as object",
       [](CImageDocument* doc) {
         doc->OnEditPasteObject();
         return doc->record->floating != nullptr;
       }},
      {"paste as object undone", undo},
      {"paste as object redone", redo},
      {"floating object moved", floatTo(0, 26, 3)},
      {"floating object stamped and moved", floatTo(1, 2, 17)},
      {"stamp undone", undo},
      {"floating object deleted", RunOn<CDeleteFloatingCommand>},
      {"delete undone", undo},
      {"floating object merged", RunOn<CMergeFloatingCommand>},
      {"selection floated",
       [=](CImageDocument* doc) {
         // Selects columns 20 to 31 and rows 16 to 25, both ends included, giving the float a 12
         // by 10 area.
         MaskRect(doc->record, {20, 25, 31, 16});
         return floatTo(0, 3, 2)(doc);
       }},
      {"float undone", undo},
      {"float redone", redo},
      {"paste into the selection",
       [](CImageDocument* doc) {
         doc->OnEditPasteInto();
         return doc->pendingPaste != nullptr;
       }},
      {"paste into undone", undo},
      {"paste into redone", redo},
      {"pending paste cancelled", RunOn<CCancelPasteCommand>},
  };
  for (const int32_t mode : {UNDO_DEFAULT_MODE, 0}) {
    g_undoMode = mode;
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30, 9);
    DocRecord* record = doc->record;
    MaskRect(record, kArea);
    doc->OnEditCopy();
    // Pasted centred, away from where it was copied.
    doc->clipboardSource = 0;
    DocSetModified(record, 1);
    ExpectFresh(record, "before");
    for (const Step& step : steps) {
      const std::string what = std::string(step.what) + (mode ? "" : " without undo");
      // Undo steps are recognised by their label alone, so a new one must contain "undone" or
      // "redone". With mode 0, "stamp undone" is skipped and the delete follows the stamp
      // directly.
      const bool undoing = std::string(step.what).find("undone") != std::string::npos ||
                           std::string(step.what).find("redone") != std::string::npos;
      if (!mode && undoing) continue;
      // Stops the whole walk, because later steps would start from the wrong state.
      ASSERT_TRUE(step.run(doc)) << what;
      ExpectFresh(record, what);
    }
  }
}

}  // namespace
}  // namespace cmd_test
