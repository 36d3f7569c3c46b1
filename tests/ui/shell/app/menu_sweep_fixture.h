// The fixture of the menu sweeps: the started application with the dialogs answered as they
// come, and the sweeps of one command from a start: its recording replayed on a fresh copy and
// by the batch, its undo and redo, and what it leaves saved in the native format and opened
// again.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "document/commands/command.h"
#include "document/commands/open_file_command.h"
#include "document/commands/undo_record.h"
#include "document/doc_hooks.h"
#include "document/doc_inks.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/image_view_ctl.h"
#include "effects/dialogs/multi_ink_dlg.h"
#include "effects/dialogs/object_shadow_dlg.h"
#include "effects/effect_dialog.h"
#include "foundation/units.h"
#include "io/export/export_run.h"
#include "io/filter/native_blocks.h"
#include "platform/user/timer.h"
#include "raster/palettes/palette.h"
#include "tests/raster/rect_print.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tests/ui/shell/app/sweep_documents.h"
#include "ui/shell/batch.h"
#include "ui/shell/exit_codes.h"

// Commands whose result the native file does not keep: it keeps no floating object (Save merges
// it first, the floating object of Float Selection, Paste as Object and Paste Into) nor the flags
// of the base, and a sequence is saved in the sequence format.
inline const std::set<UINT> kNotInFile = {33267, 34801, 34802, 34580, 35271};

class MenuSweepTest : public DocWindowTest {
 protected:
  void SetUp() override {
    DocWindowTest::SetUp();
    effects_ = EffectSetDialogRunner(SweepEffectDefaults);
    inks_ = DocSetInksDialogRunner(MultiInkDialogRun);  // as the program's start installs it
    // The shadow dialog, with the class of its preview view.
    shadow_ = ShadowSetDialogRunner(ShadowDialogRun);
    ImageViewRegister();
    timer_ = SetTimer(0, 0, 1, SweepAnswerDialog);
    tool_ = DocHooksOf().currentToolId();
  }
  void TearDown() override {
    KillTimer(0, timer_);
    EffectSetDialogRunner(effects_);
    DocSetInksDialogRunner(inks_);
    ShadowSetDialogRunner(shadow_);
    ImageViewUnregister();
    DocWindowTest::TearDown();
  }
  // The start's document opened in a window of its own and made active; null when it did not open.
  virtual CImageDocument* Open(int start) = 0;
  // Whether the undo sweep passes over a command greyed on the start.
  virtual bool PassesGreyed(int) const { return false; }
  static void Close(CImageDocument* doc) {
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    Pump();
  }
  // The commands a case runs on its start before the command: a paste copies the start's area
  // to the clipboard first, Repeat needs a command to repeat (Mirror) after a checkpoint, from
  // which the history replays, Repeat Last an effect it keeps (Blur), and Restore Checkpoint a
  // checkpoint with a command after it.
  static std::vector<UINT> Prelude(UINT id) {
    switch (id) {
      case 0xE125: case 34801: case 34802: return {0xE122};  // the pastes: Copy
      case 33065: return {33062, 34441};                     // Repeat: Checkpoint, Mirror
      case 33170: return {34365};                            // Repeat Last: Blur
      case 33063: return {33062, 34441};                     // Restore: Checkpoint, Mirror
      default: return {};
    }
  }
  // The start opened with the tool of the program's start (a paste picks the object pick tool,
  // with which Copy takes the selected objects alone), and the command's prelude run on it.
  CImageDocument* OpenFor(UINT id, int start) {
    if (DocHooksOf().currentToolId() != tool_) SendMessageA(g_hwndMain, WM_COMMAND, tool_, 0);
    CImageDocument* doc = Open(start);
    for (UINT first : doc ? Prelude(id) : std::vector<UINT>{}) {
      g_sweepDialogTicks = 0;
      SendMessageA(g_hwndMain, WM_COMMAND, first, 0);
      WaitIdle();
    }
    return doc;
  }
  // Opens the start, calls `before` on it and runs the command there, waiting for it to finish:
  // the document, or null with `wrong` saying why (`greyed` when the command is greyed there).
  template <typename Before>
  CImageDocument* RunOn(UINT id, int start, const std::string& greyed, std::string& wrong, Before before) {
    CImageDocument* doc = OpenFor(id, start);
    if (!doc) {
      wrong = "the document did not open";
      return nullptr;
    }
    g_sweepDialogTicks = 0;
    if (EnabledState(id) != 1) {
      Close(doc);
      wrong = greyed;
      return nullptr;
    }
    before(doc);
    SendMessageA(g_hwndMain, WM_COMMAND, id, 0);
    WaitIdle();
    if (GetActiveDocument() == doc) return doc;
    wrong = "another document came up";
    return nullptr;
  }
  // Empty when the command recorded calls that replay to what it did, on a fresh copy and by the
  // batch; else what went wrong. The fresh copy runs the prelude too, so that the clipboard
  // holds its own area.
  std::string Sweep(UINT id, int start) {
    std::string wrong;
    INT_PTR from = 0;
    // The batch plays the script on the start as a file (its prelude run) and saves what it
    // made: a start the native file keeps as it is, for a command whose result the file keeps,
    // Checkpoint and its restore left out (the file keeps no checkpoint).
    const std::string startFile = FilePath("start.lmn");
    bool batched = false;
    CImageDocument* doc = RunOn(id, start, "greyed on its document", wrong, [&](CImageDocument* d) {
      from = d->history->GetCount();
      batched = id != 33062 && id != 33063 && !kNotInFile.count(id) && SaveNative(d->record, startFile) &&
                OpenedLook(startFile) == WholeLook(d->record, true);
    });
    if (!doc) return wrong;
    const std::string direct = ReplayLook(doc->record);
    const std::string directFile = FilePath("direct.lmn");
    batched = batched && SaveNative(doc->record, directFile);
    CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
    // Checkpoint starts the history again, with its own entry first.
    for (INT_PTR i = id == 33062 ? 0 : from; i < doc->history->GetCount(); ++i)
      script.GetList().AddTail(new CHistoryEntry(*doc->history->EntryAt(i)));
    Close(doc);
    if (script.GetCount() == 0) {
      std::string boxes;
      for (const std::string& box : g_boxes) boxes += " [" + box + "]";
      return "no call recorded" + boxes;
    }
    CImageDocument* again = OpenFor(id, start);
    if (!again) return "the copy did not open";
    ReplayFailure failure;
    const bool played =
        AutoPlayList(script, again, ActiveImageView(), AUTO_REPLAY_STOP_AT_FAILURE, &failure);
    WaitIdle();
    if (!played)
      wrong = "the replay failed: " + std::string(AutoReplayFailureText(failure).GetString());
    else if (ReplayLook(again->record) != direct)
      wrong = "the replay differs:\n  direct   " + direct + "\n  replayed " + ReplayLook(again->record);
    Close(again);
    if (!wrong.empty() || !batched) return wrong;
    const std::string scriptFile = FilePath("script.lrec"), out = FilePath("batch");
    if (RecordedFileWrite(&script, scriptFile.c_str()) != RECFILE_OK) {
      return "the script was not written";
    }
    if (RunBatch(scriptFile, startFile, out) != SHELL_EXIT_NORMAL) return "the batch failed";
    const std::string expected = OpenedLook(directFile);
    const std::string made =
        OpenedLook(out + "/" + std::filesystem::path(startFile).filename().string());
    if (made != expected) return "the batch differs:\n  direct  " + expected + "\n  batched " + made;
    return "";
  }

  // Empty when Edit Undo brings back the document as it was before the command, and Edit Redo
  // the document the command left, twice over; else the two looks that differ. A command greyed on the
  // named objects is passed over.
  std::string UndoSweep(UINT id, int start, bool keepsFlags) {
    std::string wrong, before, flags;
    bool undoesOnce = false;
    const CCommand* newest = nullptr;
    CImageDocument* doc = RunOn(id, start, PassesGreyed(start) ? "" : "greyed on its document", wrong,
                                [&](CImageDocument* d) {
                                  before = WholeLook(d->record);
                                  flags = ObjectFlags(d->record);
                                  // Float Selection from a floating object merges it, and that
                                  // merge undoes once: the merge is then gone, with nothing left
                                  // to redo. So does a command whose undo record is one-shot (Cut
                                  // and Delete of the floating object).
                                  undoesOnce = id == 33267 && d->record->floating;
                                  newest = d->GetUndoTop();
                                });
    if (!doc) return wrong;
    const CCommand* made = doc->GetUndoTop();
    undoesOnce |= made && made != newest && made->undoRecord && made->undoRecord->IsOneShot();
    const std::string after = WholeLook(doc->record);
    if (keepsFlags && ObjectFlags(doc->record) != flags)
      wrong += "the objects' flags changed: " + flags + " to " + ObjectFlags(doc->record) + "\n";
    // Object Mode in object mode does nothing, and leaves nothing to undo.
    if (after == before && doc->GetUndoTop() == newest) {
      Close(doc);
      return wrong;
    }
    // A floating object that the command merged first comes back with each undo and is merged
    // again with each redo.
    for (int round = 1; round <= 2 && wrong.empty(); ++round) {
      const std::string time = round == 1 ? "" : " again";
      SendMessageA(g_hwndMain, WM_COMMAND, 33050, 0);  // Undo
      WaitIdle();
      if (WholeLook(doc->record) != before)
        wrong += "undone" + time + ":\n  before " + before + "\n  undone " + WholeLook(doc->record) + "\n";
      if (undoesOnce) {
        if (doc->GetRedoTop()) wrong += "what undid once can be redone";
        break;
      }
      SendMessageA(g_hwndMain, WM_COMMAND, 33068, 0);  // Redo
      WaitIdle();
      const std::string look = WholeLook(doc->record);
      if (look != after)
        wrong += "redone" + time + ":\n  after  " + after + "\n  redone " + look;
    }
    Close(doc);
    return wrong;
  }
  // The record's colour mode, whether it has inks, and the entries of its palette and of each
  // paletted node's.
  static std::string PalettesLook(DocRecord* record) {
    const auto look = [](const PaletteRec* palette) {
      std::vector<uint8_t> entries;
      for (int i = 0; palette && i < PalGetCount(palette); ++i) {
        int red = 0, green = 0, blue = 0;
        PalGetEntry(palette, &red, &green, &blue, i);
        entries.insert(entries.end(), {uint8_t(red), uint8_t(green), uint8_t(blue)});
      }
      return palette ? std::to_string(PalGetCount(palette)) + ":" + std::to_string(SweepHash(entries))
                     : std::string("none");
    };
    std::string out = " colours " + std::to_string(record->colorMode) +
                      (record->toneCurves ? " inks" : "") + " palette " + look(record->palette);
    for (ObjectNode* n = record->objects; n; n = n->next)
      if (n->bitmap->type == IMG_PALETTED) out += " " + look(n->bitmap->palette);
    return out;
  }
  // What the replay sweep compares: the document's pixels, mask and objects with its palettes.
  static std::string ReplayLook(DocRecord* record) {
    return SweepLook(record) + PalettesLook(record);
  }
  // Each object's name with its visible and editable flags.
  static std::string ObjectFlags(DocRecord* record) {
    std::string out;
    for (ObjectNode* n = record->objects->next; n; n = n->next)
      out += std::string(n->name) + (n->visible ? " shown" : " hidden") +
             (n->editable ? " editable, " : " locked, ");
    return out;
  }
  // The whole document: its size, resolution, colour mode, pixels, mask and channels, and each node's
  // name, place, box, flags, opacity, merge mode, pixels and mask, and whether it is in one group
  // with the object below it. `asOpened` gives what a file gives: the resolution in whole dots
  // per inch, and a 1-bit or paletted object opaque and in the normal merge mode.
  static std::string WholeLook(DocRecord* record, bool asOpened = false) {
    const auto hash = [](const std::vector<uint8_t>& bytes) {
      uint64_t h = 1469598103934665603ull;
      for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
      return h;
    };
    const auto resolution = [asOpened](int32_t value) {
      if (!asOpened) return value;
      const double dpi = std::round(UnitConvertInverse(UNIT_INCH, UNIT_KILOMETRE, value));
      return int32_t(std::round(UnitConvertInverse(UNIT_KILOMETRE, UNIT_INCH, dpi)));
    };
    std::ostringstream out;
    out << record->width << "x" << record->height << " " << resolution(record->xResolution) << "/"
        << resolution(record->yResolution) << " mode " << record->colorMode << " objects "
        << (record->document ? record->document->objectModeFlags : 0) << " mask "
        << (record->mask ? std::to_string(hash(ImagePixels(record->mask))) : "none")
        << SweepChannelsLook(record) << PalettesLook(record);
    for (ObjectNode* n = record->objects; n; n = n->next) {
      const bool plain = asOpened && (n->bitmap->type == IMG_BITS1 || n->bitmap->type == IMG_PALETTED);
      const bool joins = n->prev && n->prev->prev && n->prev->groupId == n->groupId;
      out << "\n   " << n->name << " " << n->rect << " box " << n->box << " sel " << n->selected
          << " ed " << n->editable << " vis " << n->visible << " op " << (plain ? 100 : n->opacity)
          << " merge " << (plain ? 0 : n->mergeMode) << (joins ? " joins" : "") << " type "
          << n->bitmap->type << " " << hash(ImagePixels(n->bitmap));
      if (n->nodeMask) out << " m " << hash(ImagePixels(n->nodeMask));
    }
    if (const ObjectNode* f = record->floating) {
      out << "\n   floating " << f->rect << " ed " << f->editable << " vis " << f->visible << " "
          << hash(ImagePixels(f->bitmap));
      if (f->nodeMask) out << " m " << hash(ImagePixels(f->nodeMask));
    }
    return out.str();
  }

  // The commands below the menu bar's pop-ups at the positions, with their texts.
  static std::map<UINT, std::string> PopUpCommands(std::initializer_list<int> positions) {
    std::map<UINT, std::string> out;
    const HMENU bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(10221));
    EXPECT_TRUE(bar);
    if (!bar) return out;
    for (int position : positions) SweepMenuCommands(GetSubMenu(bar, position), out);
    DestroyMenu(bar);
    return out;
  }
  // The Mask pop-up's commands and the Image pop-up's Crop to Mask, with their texts.
  static std::map<UINT, std::string> MaskCommands() {
    std::map<UINT, std::string> out = PopUpCommands({5});
    out[34445] = PopUpCommands({3})[34445];
    return out;
  }
  // Empty when what the command leaves of the start, saved in the native format, opens again as
  // it was; else what differs. A command greyed on its start is passed over.
  std::string SaveAndOpen(UINT id, int start) {
    const std::string path = FilePath("saved.lmn");
    std::string wrong;
    CImageDocument* doc = RunOn(id, start, "", wrong, [](CImageDocument*) {});
    if (!doc) return wrong;
    const std::string saved = WholeLook(doc->record, true);
    const bool written = SaveNative(doc->record, path);
    Close(doc);
    if (!written) return "the file was not written";
    const std::string opened = OpenedLook(path);
    return opened == saved ? "" : "opened otherwise:\n  saved  " + saved + "\n  opened " + opened;
  }
  // A file of the test's own under the name, as the tests may run at once.
  static std::string FilePath(const std::string& name) {
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test)
      if (c == '/') c = '_';  // a parameterised test's name
    return testing::TempDir() + test + "-" + name;
  }
  static bool SaveNative(DocRecord* record, const std::string& path) {
    return ExportFile(path.c_str(), nullptr, NB_FORMAT_NATIVE, 0, record, 0, 1) == 1;
  }
  // The whole look of the native file opened, or that it did not open.
  static std::string OpenedLook(const std::string& path) {
    CImageDocument opening;
    opening.record =
        DocFromBitmap(ImgCreate(IMG_RGB24, 2, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
    opening.record->document = &opening;
    const std::string look = (new COpenFileCommand(&opening, path.c_str()))->Run(0) == 1
                                 ? WholeLook(opening.record)
                                 : "the file " + path + " did not open";
    opening.record->document = nullptr;
    DocFree(&opening.record);
    return look;
  }

  EffectDialogRunner effects_ = nullptr;
  InksDialogRunner inks_ = nullptr;
  ShadowDialogRunner shadow_ = nullptr;
  UINT_PTR timer_ = 0;
  int tool_ = 0;
};
