// The option dialogs that the stroke brush dialog's Options button opens: the dialog of each
// tool, the values they show and store, the previews a change draws again, what OK and Cancel
// leave in the settings, and a mask-outline stroke painted, undone, redone and replayed with a
// size chosen there.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/command_recorder.h"
#include "document/commands/mask_ids.h"
#include "document/commands/stroke_command.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "document/tool_ids.h"
#include "foundation/report.h"
#include "foundation/ui/window_data.h"
#include "foundation/units.h"
#include "platform/comctl/tab.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/rect.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/platform/user/golden.h"
#include "tests/tools/settings/scripted_open.h"
#include "tests/ui/controls/tab_page_of.h"
#include "tools/brush_presets.h"
#include "tools/settings/brush_library_list.h"
#include "tools/settings/pages/brush_image_page.h"
#include "tools/settings/pages/brush_name_list.h"
#include "tools/settings/pages/brush_pages.h"
#include "tools/settings/pages/image_lists.h"
#include "tools/settings/stroke_brush_dialog.h"
#include "tools/settings/stroke_option_brush.h"
#include "tools/settings/stroke_option_dlgs.h"
#include "tools/tool_settings.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"
#include "ui/controls/item_wnd.h"
#include "ui/controls/tab_pages.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_view.h"

namespace {

// Opens the option dialogs, edits their fields and checks three places the edits may reach: the
// tool state being edited, the preview images and the stored settings. Some tests go the user's
// way through the stroke brush dialog and its Options button, using ThroughOptions; others prepare
// a ToolState and run the option dialog on it directly. In both, the callback must be registered
// before the modal dialog starts and must end it. Strokes share one fixed seed, so previews can be
// compared byte by byte. Tests that replace a message box, an open dialog or a name prompt put it
// back at the end.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Returns a path in a folder below TEST_TMPDIR, or below /tmp when that is not set, and creates
// the folder. The folder outlives a run, so callers open their files with trunc to drop old
// contents.
std::string Scratch(const char* name) {
  const char* tmp = std::getenv("TEST_TMPDIR");
  const std::filesystem::path folder = std::filesystem::path(tmp ? tmp : "/tmp") / "stroke_options";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// Text longer than 255 characters is cut to fit the buffer.
std::string Caption(HWND dialog) {
  char text[256] = "";
  GetWindowTextA(dialog, text, sizeof text);
  return text;
}

// Fixture for the option dialogs. It owns the one stroke command in use and offers two ways to
// look at the stored settings: single numbers through StoredSize and StoredRoundness, or a whole
// state through Stored.
class StrokeOptions : public EffectDialogTest {
 protected:
  void TearDown() override {
    // The stroke was built on the document, so it must go before the base class takes the
    // documents down.
    stroke_.reset();
    EffectDialogTest::TearDown();
  }
  static HWND Page(HWND dialog, int i) { return TabPageOf(dialog, i); }
  // Field values come back as floating point; rounding to the nearest whole number keeps a 2.9999
  // from being read as 2.
  static int Shown(HWND window, int id) {
    return int(std::lround(VfGetValue(window, id, UNIT_COUNT_WHOLE)));
  }
  // A stroke in 1/256 pixel across 30 x 20 pixels of the document, its dabs seeded.
  CStrokeCommand* Stroke(CImageDocument* doc) {
    // Deletes the stroke of an earlier call, so only the latest returned pointer is valid.
    // Building it anew for each run also keeps edits made by one dialog out of the next.
    stroke_ = std::make_unique<CStrokeCommand>(doc, nullptr, nullptr);
    stroke_->seed = 1234;
    stroke_->AddPoint({5 * 256, 5 * 256});
    stroke_->AddPoint({35 * 256, 25 * 256});
    return stroke_.get();
  }
  // The settings file's values of a tool as a tool state loads them: the size and roundness.
  static int StoredSize() {
    ToolState state = Stored(TOOL_PAINT_FAMILY, 6495);
    return ToolStateGetSize(&state);
  }
  static int StoredRoundness() {
    ToolState state = Stored(TOOL_PAINT_FAMILY, 6495);
    return ToolStateGetAttr7108(&state);
  }
  // Loads a tool's values from the settings into a fresh state. The images are freed before it is
  // returned, so a caller that only reads numbers has nothing to release.
  static ToolState Stored(int tool, int variant) {
    ToolState state = {};
    state.toolId = tool;
    state.variantId = variant;
    ToolStateLoad(&state, 1);
    ToolStateFreeImages(&state);
    return state;
  }
  // Runs dialog 12052 on `choice` with the stroke, presses Options and lets `inOptions` work in
  // the option dialog; `after` sees 12052 once the option dialog ended, then 12052 ends with
  // `ok`.
  int ThroughOptions(CImageDocument* doc, StrokeBrushChoice choice,
                     std::function<void(HWND)> inOptions, std::function<void(HWND)> after,
                     bool ok = true) {
    WhenTheDialogRuns([&](HWND dialog) {
      // Registered from inside the outer dialog, just before the button that opens the inner one.
      // The click returns only once the option dialog has ended, so inOptions must end it itself,
      // and whatever follows sees its result.
      WhenTheDialogRuns(inOptions);
      ClickItem(dialog, SBD_OPTIONS);
      if (after) after(dialog);
      ClickItem(dialog, ok ? IDOK : IDCANCEL);
    });
    // The choice is this method's own copy, so what OK writes into it doesn't reach the caller.
    // Tests look at the settings, the previews or the returned answer instead.
    return RunDialog12052(&choice, Stroke(doc), STROKE_AREA_NONE, 1);
  }
  std::unique_ptr<CStrokeCommand> stroke_;
};

TEST_F(StrokeOptions, TheOptionsButtonOpensTheDialogOfTheChosenTool) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  // Five tools lead to three dialogs: the paint and effect brushes share the one with tabs, the
  // eraser and the colour replacer share the one with the round shape, and the stamp has its own.
  // The last two columns tell apart the tools that share a dialog.
  struct Case {
    StrokeBrushChoice choice;
    int anchor;        // a control only that dialog has
    bool liveSource;   // check box 301 enabled (on dialog 12200)
    bool similarity;   // the colour similarity shown (on dialog 12204)
  } cases[] = {
      {{TOOL_PAINT_FAMILY, 6495, -1}, SOD_TABS, false, false},
      {{TOOL_EFFECT_FAMILY, 6515, -1}, SOD_TABS, true, false},
      {{TOOL_IMAGE_STAMP, 0, 0}, SOD_STAMP_FIRST, false, false},
      {{TOOL_ERASER, 0, 0}, SOD_ROUND, false, false},
      {{TOOL_COLOR_REPLACE, 0, 0}, SOD_ROUND, false, true},
  };
  for (const Case& c : cases) {
    int tool = 0;
    bool anchor = false, preview = false, live = false, similar = false;
    const int result = ThroughOptions(
        doc, c.choice,
        [&](HWND dialog) {
          tool = StrokeOptionState(dialog)->toolId;
          anchor = GetDlgItem(dialog, c.anchor) != 0;
          preview = StrokeOptionPreview(dialog) != nullptr;
          // Looked up only where the control exists; elsewhere the flag stays false, as the table
          // expects.
          if (c.anchor == SOD_TABS)
            live = IsWindowEnabled(GetDlgItem(Page(dialog, 0), SOD_LIVE_SOURCE)) != 0;
          if (c.anchor == SOD_ROUND)
            similar = IsWindowVisible(GetDlgItem(dialog, SOD_TOLERANCE)) != 0;
          ClickItem(dialog, IDCANCEL);
        },
        nullptr, false);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(tool, c.choice.toolId);
    EXPECT_TRUE(anchor) << c.choice.toolId;
    EXPECT_TRUE(preview) << c.choice.toolId;
    EXPECT_EQ(live, c.liveSource) << c.choice.toolId;
    EXPECT_EQ(similar, c.similarity) << c.choice.toolId;
  }
}

// Both pages of the brush options lie inside the tab control's frame, leaving its edges seen.
TEST_F(StrokeOptions, TheBrushPagesLieInsideTheTabsFrame) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  RECT frame = {}, pages[2] = {};
  ThroughOptions(
      doc, {TOOL_PAINT_FAMILY, 6495, -1},
      [&](HWND dialog) {
        const HWND tab = GetDlgItem(dialog, SOD_TABS);
        GetWindowRect(tab, &frame);
        // With FALSE the message turns the tab control's window rectangle into its display area,
        // so the pages are held to the space inside the edges. Both rectangles are in screen
        // coordinates and need no conversion.
        SendMessageA(tab, TCM_ADJUSTRECT, FALSE, LPARAM(&frame));
        for (int i = 0; i < 2; ++i) GetWindowRect(Page(dialog, i), &pages[i]);
        ClickItem(dialog, IDCANCEL);
      },
      nullptr, false);
  for (const RECT& page : pages) {
    EXPECT_GE(page.left, frame.left);
    EXPECT_GE(page.top, frame.top);
    EXPECT_LE(page.right, frame.right);
    EXPECT_LE(page.bottom, frame.bottom);
  }
}

// The access keys of the controls seen together (the dialog's own and one page's) are each
// one control's, so Alt with a letter reaches the control it names.
TEST_F(StrokeOptions, EachAccessKeyNamesOneControl) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  // Collects the access keys of a window's direct children only. The controls inside a tab page
  // belong to the page, which is why each page is passed in separately.
  const auto keysOf = [](HWND parent, std::map<char, std::vector<std::string>>* keys) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      char text[256] = "";
      GetWindowTextA(child, text, sizeof text);
      for (const char* c = text; *c; ++c)
        if (c[0] == '&' && c[1] && c[1] != '&') {
          (*keys)[char(std::tolower(static_cast<unsigned char>(c[1])))].push_back(text);
          // Only the first marked letter of a text counts.
          break;
        }
    }
  };
  const StrokeBrushChoice choices[] = {
      {TOOL_PAINT_FAMILY, 6495, -1}, {TOOL_IMAGE_STAMP, 0, 0}, {TOOL_COLOR_REPLACE, 0, 0}};
  for (const StrokeBrushChoice& choice : choices) {
    std::vector<std::map<char, std::vector<std::string>>> seen;
    ThroughOptions(
        doc, choice,
        [&](HWND dialog) {
          const bool tabs = GetDlgItem(dialog, SOD_TABS) != 0;
          // One set of keys per page, each joined with the dialog's own. The two pages are not
          // seen together, so a letter may be used once on each of them, but not on a page and on
          // the dialog around it.
          for (int i = 0; i < (tabs ? 2 : 1); ++i) {
            std::map<char, std::vector<std::string>> keys;
            keysOf(dialog, &keys);
            if (tabs) keysOf(Page(dialog, i), &keys);
            seen.push_back(keys);
          }
          ClickItem(dialog, IDCANCEL);
        },
        nullptr, false);
    for (const auto& keys : seen)
      for (const auto& [key, texts] : keys)
        EXPECT_EQ(texts.size(), 1u) << choice.toolId << ": " << key << " in " << texts[0] << ", "
                                    << texts.back();
  }
}

// A size typed in draws the option dialog's preview again; OK saves it and 12052 shows the
// stroke with it, Cancel leaves both the settings and the preview as they were.
TEST_F(StrokeOptions, ASizeReachesThePreviewsAndTheSettingsOnOkOnly) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  const int before = StoredSize();
  // Must differ from the stored size, or typing it would change nothing and the preview checks
  // would fail: a stored 30 gives 31, anything else gives 30.
  const int wanted = before == 30 ? 31 : 30;
  // Cancel runs first, while the settings still hold the old size. The OK pass overwrites them, so
  // the other order would break the comparison with before.
  for (const bool ok : {false, true}) {
    std::vector<uint8_t> outer, outerAfter, inner, innerAfter;
    int typed = 0;
    ThroughOptions(
        doc, {TOOL_PAINT_FAMILY, 6495, -1},
        [&](HWND dialog) {
          // The bytes are copied before typing, because the edit replaces the preview.
          inner = ImageBytes(StrokeOptionPreview(dialog));
          TypeInto(Page(dialog, 0), SOD_SIZE, std::to_string(wanted).c_str());
          typed = ToolStateGetSize(StrokeOptionState(dialog));
          if (ImageHeader* p = StrokeOptionPreview(dialog)) innerAfter = ImageBytes(p);
          ClickItem(dialog, ok ? IDOK : IDCANCEL);
        },
        [&](HWND dialog) {
          if (ImageHeader* p = StrokeBrushDialogPreview(dialog)) outerAfter = ImageBytes(p);
        });
    EXPECT_EQ(typed, wanted);
    EXPECT_FALSE(innerAfter.empty());
    EXPECT_NE(innerAfter, inner);
    EXPECT_EQ(StoredSize(), ok ? wanted : before) << ok;
    // The outer preview against a fresh one of the settings stored now.
    std::vector<uint8_t> fresh;
    // Opens the dialog a second time to get a preview drawn purely from the stored settings. If
    // the outer dialog redrew correctly after the options closed, the two are the same, byte for
    // byte.
    WhenTheDialogRuns([&](HWND dialog) {
      fresh = ImageBytes(StrokeBrushDialogPreview(dialog));
      ClickItem(dialog, IDCANCEL);
    });
    StrokeBrushChoice choice = {TOOL_PAINT_FAMILY, 6495, -1};
    RunDialog12052(&choice, Stroke(doc), STROKE_AREA_NONE, 1);
    EXPECT_EQ(outerAfter, fresh) << ok;
  }
}

// Roundness 100 shows flatness 0 and flatness 30 stores roundness 70; a bristle count of 0
// shows and becomes 1.
TEST_F(StrokeOptions, FlatnessIsTheRestOfTheRoundnessAndNoBristlesShowOne) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  // Stores the two edge values first, since the dialog opened through the button loads its state
  // from the settings.
  ToolState seed = Stored(TOOL_PAINT_FAMILY, 6495);
  ToolStateSetAttr7108(&seed, 100);
  seed.nib.bristles = 0;
  seed.presetChanged = 1;
  ToolStateSave(&seed);
  int flatness = -1, bristles = -1, roundness = -1, stateBristles = -1;
  ThroughOptions(
      doc, {TOOL_PAINT_FAMILY, 6495, -1},
      [&](HWND dialog) {
        const HWND page = Page(dialog, 0);
        flatness = Shown(page, SOD_FLATNESS);
        bristles = Shown(page, SOD_BRISTLES);
        // Read before anything is typed: the 0 becomes 1 in the state on opening, without an edit
        // by the user.
        stateBristles = StrokeOptionState(dialog)->nib.bristles;
        TypeInto(page, SOD_FLATNESS, "30");
        // The field holds 100 minus the roundness, so typing 30 leaves 70 in the state at once; OK
        // then stores it.
        roundness = ToolStateGetAttr7108(StrokeOptionState(dialog));
        ClickItem(dialog, IDOK);
      },
      nullptr);
  EXPECT_EQ(flatness, 0);
  EXPECT_EQ(bristles, 1);
  EXPECT_EQ(stateBristles, 1);
  EXPECT_EQ(roundness, 70);
  EXPECT_EQ(StoredRoundness(), 70);
}

// A one-bit image paints only normally: the list is disabled on the normal merge mode.
TEST_F(StrokeOptions, AOneBitImageKeepsTheNormalMergeMode) {
  ASSERT_TRUE(Start());
  const ColorRec white = ClrPlain(CLR_BW, 255, 0, 0, 0);
  DocRecord* record = DocFromBitmap(ImgCreate(IMG_BITS1, 40, 30, 0, 0, 2, &white, nullptr));
  DocSetFileName(record, "bits.png");
  ASSERT_EQ(OpenDocWindow(record), 1);
  Pump();
  CImageDocument* doc = record->document;
  ToolState seed = Stored(TOOL_PAINT_FAMILY, 6495);
  // Stores a mode other than normal, so finding the normal one in the dialog proves that it was
  // forced and not merely loaded.
  ToolStateSetMergeModeId(&seed, MERGE_NAME_NORMAL + 3);
  seed.presetChanged = 1;
  ToolStateSave(&seed);
  // Starts at values the checks reject, in case the callback doesn't run.
  bool enabled = true;
  int mode = 0;
  ThroughOptions(
      doc, {TOOL_PAINT_FAMILY, 6495, -1},
      [&](HWND dialog) {
        enabled = IsWindowEnabled(GetDlgItem(dialog, SOD_MERGE)) != 0;
        mode = ToolStateGetMergeModeId(StrokeOptionState(dialog));
        ClickItem(dialog, IDCANCEL);
      },
      nullptr, false);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(mode, MERGE_NAME_NORMAL);
}

// The colour replacer's per-component tolerances show their fields; one tolerance hides them.
TEST_F(StrokeOptions, TheToleranceModeShowsTheFieldsOfItsTolerances) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  bool oneShows = true, perShows = false;
  int mode = -1;
  ThroughOptions(
      doc, {TOOL_COLOR_REPLACE, 0, 0},
      [&](HWND dialog) {
        // The stored mode is not known here, so the first click sets one and the second switches
        // to the other. Visibility is read after each click, before the next one changes it.
        SendMessageA(GetDlgItem(dialog, SOD_ONE_TOLERANCE), BM_CLICK, 0, 0);
        oneShows = IsWindowVisible(GetDlgItem(dialog, SOD_TOLERANCE_3)) != 0;
        SendMessageA(GetDlgItem(dialog, SOD_PER_COMPONENT), BM_CLICK, 0, 0);
        perShows = IsWindowVisible(GetDlgItem(dialog, SOD_TOLERANCE_3)) != 0;
        mode = ToolStateGetToleranceMode(StrokeOptionState(dialog));
        ClickItem(dialog, IDCANCEL);
      },
      nullptr, false);
  EXPECT_FALSE(oneShows);
  EXPECT_TRUE(perShows);
  EXPECT_EQ(mode, 1);
}

// Mask > Stroke Path with a size chosen in the options: the outline painted with it, undone,
// redone, and its recorded calls painting the same.
TEST_F(StrokeOptions, AMaskOutlineStrokePaintsAndReplaysWithTheSizeChosen) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  // The stroke command follows the outline of the mask, so an area has to be selected first.
  SelectRects(doc, {{16, 36, 48, 12}});
  const auto image = [&] { return ImageBytes(NodeGetBitmap(doc->record, doc->record->objects)); };
  const std::vector<uint8_t> plain = image();
  // Runs the whole menu command and returns the image after it. The command opens two dialogs, so
  // two answers are registered in advance: one is simply accepted, the other goes through the
  // options to type the size. The third answer is registered inside, for the option dialog.
  const auto stroke = [&](const char* size) {
    WhenTheDialogRuns([](HWND dialog) { ClickItem(dialog, IDOK); });
    WhenTheDialogRuns([&](HWND dialog) {
      WhenTheDialogRuns([&](HWND options) {
        if (size) TypeInto(Page(options, 0), SOD_SIZE, size);
        ClickItem(options, size ? IDOK : IDCANCEL);
      });
      ClickItem(dialog, SBD_OPTIONS);
      ClickItem(dialog, IDOK);
    });
    doc->OnMaskCommand(ID_CMD_MASK_STROKE_PATH);
    Serve();
    return image();
  };
  const std::vector<uint8_t> thin = stroke("2");
  ASSERT_NE(thin, plain);
  // Back to the plain image, so that the thick stroke is not painted over the thin one.
  ASSERT_EQ(doc->Undo(), 1);
  // Taken after the undo: entries from this index on belong to the thick stroke, and only those
  // are replayed.
  const INT_PTR calls = doc->history->GetCount();
  const std::vector<uint8_t> thick = stroke("20");
  EXPECT_NE(thick, thin);
  CCommandHistory script(AutoMethodTypeInfo(), "calls");
  // The entries are copied into a list of their own, so the script stays the same whatever is done
  // to the document's history afterwards.
  for (INT_PTR i = calls; i < doc->history->GetCount(); ++i)
    script.GetList().AddTail(new CHistoryEntry(*doc->history->EntryAt(i)));
  ASSERT_GT(script.GetCount(), 0);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(image(), plain);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(image(), thick);
  // The stored settings go back to the thin nib; the recorded calls still paint the thick one.
  ASSERT_EQ(doc->Undo(), 1);
  // The last stroke left size 20 in the settings. If that stayed, a replay that wrongly read its
  // size from there would still look right; with 2 stored, only the recorded size can give the
  // thick outline.
  ToolState thinAgain = Stored(TOOL_PAINT_FAMILY, 6495);
  ToolStateSetSize(&thinAgain, 2);
  thinAgain.presetChanged = 1;
  ToolStateSave(&thinAgain);
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetDocument(doc);
  POSITION pos = doc->GetFirstViewPosition();
  server->SetView(static_cast<CImageView*>(doc->GetNextView(pos)));
  server->SetExternal(0);
  // Accepts any method, so no recorded call is turned down by the policy.
  const ReplayPolicy any = {nullptr, [](DISPID) { return true; }};
  ReplayFailure failure;
  EXPECT_TRUE(CCommandRecorder::Replay(script.GetList(), server->GetIDispatch(FALSE), any,
                                       &failure))
      << failure.id;
  // GetIDispatch(FALSE) adds no reference, so this gives up the server's own one. It has to come
  // after the replay, and the server must not be used again.
  server->GetIDispatch(FALSE)->Release();
  Serve();
  EXPECT_EQ(image(), thick);
}

// The image stamp's range of images: one out of 1..N shows as 1..N, raising the first above the
// last moves the last up, lowering the last below the first moves the first down.
TEST_F(StrokeOptions, TheStampsRangeStaysOrderedWithinTheImageCount) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  // The last image, 9, lies beyond the count of 5, so the range is invalid when the dialog opens.
  ToolState state = Stored(TOOL_IMAGE_STAMP, 0);
  state.stampCount = 5;
  state.stampFirst = 2;
  state.stampLast = 9;
  std::vector<int> seen;
  // Appends the first and last shown at this moment; the four calls give the eight numbers
  // compared below.
  const auto range = [&](HWND dialog) {
    seen.push_back(Shown(dialog, SOD_STAMP_FIRST));
    seen.push_back(Shown(dialog, SOD_STAMP_LAST));
  };
  WhenTheDialogRuns([&](HWND dialog) {
    range(dialog);
    TypeInto(dialog, SOD_STAMP_LAST, "3");
    TypeInto(dialog, SOD_STAMP_FIRST, "4");
    range(dialog);
    TypeInto(dialog, SOD_STAMP_LAST, "2");
    range(dialog);
    TypeInto(dialog, SOD_STAMP_LAST, "7");  // held to the count
    range(dialog);
    ClickItem(dialog, IDCANCEL);
  });
  const RectL area = {0, -1, -1, 0};
  EXPECT_EQ(RunStrokeOptionDialog(Stroke(doc), &state, 1, area, 0), 0);
  // In pairs: 2..9 with 5 images opens as 1..5. Last 3 and then first 4 pushes the last up, giving
  // 4..4. Last 2 pulls the first down, giving 2..2. Last 7 is held to 5, giving 2..5.
  EXPECT_EQ(seen, (std::vector<int>{1, 5, 4, 4, 2, 2, 2, 5}));
  // The dialog edits the caller's state in place, so the final range is still there after Cancel.
  // A caller that wants the old values back has to keep its own copy.
  EXPECT_EQ(state.stampFirst, 2);
  EXPECT_EQ(state.stampLast, 5);
}

// Removing the texture empties its name and draws the stroke again.
TEST_F(StrokeOptions, RemovingTheTextureEmptiesItsName) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  ToolState state = Stored(TOOL_PAINT_FAMILY, 6495);
  // Only the name is set, so that there is something for the button to clear.
  std::strcpy(state.nib.texturePath, "gone.png");
  const ImageHeader *before = nullptr, *after = nullptr;
  WhenTheDialogRuns([&](HWND dialog) {
    before = StrokeOptionPreview(dialog);
    // The texture controls are on the second page, so the click goes to that page and not to the
    // dialog.
    ClickItem(Page(dialog, 1), CMD_BRUSH_IMAGE_NONE);
    after = StrokeOptionPreview(dialog);
    ClickItem(dialog, IDCANCEL);
  });
  const RectL area = {0, -1, -1, 0};
  EXPECT_EQ(RunStrokeOptionDialog(Stroke(doc), &state, 1, area, 0), 0);
  EXPECT_STREQ(state.nib.texturePath, "");
  EXPECT_NE(after, nullptr);
  // A new image pointer shows that the preview was drawn again.
  EXPECT_NE(after, before);
}

// A brush stored under a name from the dialog is listed and named in the title; edited and
// then chosen again, the named brush is loaded into the copy and drawn. Cancel takes the name
// out of the family file again, OK keeps the name and the choice.
TEST_F(StrokeOptions, ANameStoredAndChosenStaysOnlyWithOk) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  // Answers the name prompt without showing it: the name goes into the buffer and 1 stands for
  // accepted. The replacement is global, so it is taken out again at the end of the test.
  BrushNamesSetAsk([](HWND, char* name) {
    std::strcpy(name, "Fine");
    return 1;
  });
  const int before = StoredSize();
  // Differs from the stored size, and is never the 3 typed later, so each step makes a visible
  // change.
  const int wanted = before == 7 ? 8 : 7;
  // Cancel goes first. It must leave the family file without the name, so the OK pass again finds
  // a list that grows to two entries with the new one at index 1.
  for (const bool ok : {false, true}) {
    ToolState state = Stored(TOOL_PAINT_FAMILY, 6495);
    char path[MAX_PATH];
    BrushFamilyFilePath(&state, path);
    // The whole file is kept, to check after Cancel that it is the same byte for byte.
    const std::string file = FileBytes(path);
    std::vector<int> counts;
    std::string named;
    int changedAfterStore = -1, loaded = 0, shown = 0, changedAfterLoad = -1;
    bool redrawn = false;
    WhenTheDialogRuns([&](HWND dialog) {
      TypeInto(Page(dialog, 0), SOD_SIZE, std::to_string(wanted).c_str());
      ClickItem(dialog, SOD_STORE_NAME);
      // Storing under a name clears the changed mark, and so does loading the named brush further
      // down.
      changedAfterStore = StrokeOptionState(dialog)->presetChanged;
      named = Caption(dialog);
      counts.push_back(int(SendDlgItemMessageA(dialog, PAGE_BRUSH_NAMES, CB_GETCOUNT, 0, 0)));
      counts.push_back(int(SendDlgItemMessageA(dialog, PAGE_BRUSH_NAMES, CB_GETCURSEL, 0, 0)));
      // Edited past its name, then the name chosen again.
      TypeInto(Page(dialog, 0), SOD_SIZE, "3");
      const std::vector<uint8_t> edited = ImageBytes(StrokeOptionPreview(dialog));
      // Sends the notification a pick in the list would cause. The dialog then loads the named
      // brush over the edited state, bringing the size back from 3 to the wanted one.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(PAGE_BRUSH_NAMES, CBN_SELCHANGE),
                   LPARAM(GetDlgItem(dialog, PAGE_BRUSH_NAMES)));
      loaded = ToolStateGetSize(StrokeOptionState(dialog));
      shown = Shown(Page(dialog, 0), SOD_SIZE);
      changedAfterLoad = StrokeOptionState(dialog)->presetChanged;
      redrawn = ImageBytes(StrokeOptionPreview(dialog)) != edited;
      ClickItem(dialog, ok ? IDOK : IDCANCEL);
    });
    const RectL area = {0, -1, -1, 0};
    EXPECT_EQ(RunStrokeOptionDialog(Stroke(doc), &state, 1, area, 0), ok ? 1 : 0);
    EXPECT_NE(named.find("Fine"), std::string::npos) << named;
    EXPECT_EQ(changedAfterStore, 0);
    EXPECT_EQ(counts, (std::vector<int>{2, 1}));
    EXPECT_EQ(loaded, wanted);
    EXPECT_EQ(shown, wanted);
    EXPECT_EQ(changedAfterLoad, 0);
    EXPECT_TRUE(redrawn);
    ToolState reloaded = Stored(TOOL_PAINT_FAMILY, 6495);
    if (!ok) {
      ASSERT_EQ(FileBytes(path), file) << "the family file as it was";
      EXPECT_EQ(ToolStateGetSize(&reloaded), before);
    } else {
      // Index 1 is the stored name's place in the list. It has to be both in the caller's state
      // and in the settings, so that the next load finds the same brush.
      EXPECT_EQ(state.presetIndex, 1);
      EXPECT_EQ(reloaded.presetIndex, 1);
      EXPECT_EQ(ToolStateGetSize(&reloaded), wanted);
    }
    ToolStateFreeImages(&state);
  }
  BrushNamesSetAsk(nullptr);
}

// The amount takes the effect brush variant's range, and is greyed where the brush has none.
TEST_F(StrokeOptions, TheAmountFollowsTheVariantsRange) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  struct Case {
    int tool, variant;
    bool enabled;
    const char* typed;
    int amount;
  } cases[] = {{TOOL_EFFECT_FAMILY, 6517, true, "-40", -40},
               {TOOL_EFFECT_FAMILY, 6519, true, "-170", -170},
               {TOOL_PAINT_FAMILY, 6495, false, nullptr, 0}};
  // The state is built by hand for each variant, as the variant decides the range: one takes -40,
  // another goes as far as -170. The paint brush has no amount, so nothing is typed and only the
  // greyed field is checked.
  for (const Case& c : cases) {
    ToolState state = {};
    state.toolId = c.tool;
    state.variantId = c.variant;
    state.presetIndex = -1;
    ToolStateLoad(&state, 0);
    // Starts at the opposite of the expected value, so the callback has to set it.
    bool enabled = !c.enabled, redrawn = false;
    int amount = 0;
    WhenTheDialogRuns([&](HWND dialog) {
      enabled = IsWindowEnabled(GetDlgItem(dialog, PAGE_AMOUNT)) != 0;
      const ImageHeader* before = StrokeOptionPreview(dialog);
      if (c.typed) TypeInto(dialog, PAGE_AMOUNT, c.typed);
      amount = StrokeOptionState(dialog)->nib.amount;
      redrawn = StrokeOptionPreview(dialog) != before;
      ClickItem(dialog, IDCANCEL);
    });
    const RectL area = {0, -1, -1, 0};
    RunStrokeOptionDialog(Stroke(doc), &state, 1, area, 0);
    EXPECT_EQ(enabled, c.enabled) << c.variant;
    if (c.typed) {
      EXPECT_EQ(amount, c.amount) << c.variant;
      EXPECT_TRUE(redrawn) << c.variant;
    }
    ToolStateFreeImages(&state);
  }
}

// The nib page lists the library the settings name; an entry chosen becomes the copy's brush.
// The dialog made the shared library and deletes it again.
TEST_F(StrokeOptions, ALibraryEntryChosenBecomesTheCopysBrush) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  const std::string library = Scratch("options.lbl");
  {
    std::ofstream out(library, std::ios::binary | std::ios::trunc);
    out << "[Library]\nCount=3\n";
    // Writes three brushes, Brush0 to Brush2, with nib sizes 5, 9 and 14. They all differ, so the
    // size alone tells which entry was loaded.
    for (int i = 0, sizes[] = {5, 9, 14}; i < 3; ++i)
      out << "[Brush" << i << "]\nNibSize=" << sizes[i] << "\n";
  }
  // Must be set before the dialog opens, because the nib page fills its list from the library
  // named here.
  ToolSection(7019u).SetText(7610u, library.c_str());
  // No shared library exists yet, so the one the dialog uses is its own. The same check after the
  // run shows that it was deleted again.
  ASSERT_EQ(g_panelLibrary, nullptr);
  ToolState state = Stored(TOOL_PAINT_FAMILY, 6495);
  int count = 0, size = 0;
  bool redrawn = false;
  WhenTheDialogRuns([&](HWND dialog) {
    const HWND page = Page(dialog, 0);
    const HWND list = GetDlgItem(page, BRUSH_LIBRARY_LIST);
    // Stays 0 if the handle has no list object behind it, and the count check then fails.
    if (const CItemListWnd* wnd = ItemWndFromHandle(list)) count = wnd->m_desc->itemCount;
    const ImageHeader* before = StrokeOptionPreview(dialog);
    ItemWndSetCurrent(list, 2);
    // The selection is set in code, so the page is told by hand. Index 2 is the third entry, which
    // gives size 14.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(BRUSH_LIBRARY_LIST, ITEM_WND_SELECT), LPARAM(list));
    size = ToolStateGetSize(StrokeOptionState(dialog));
    redrawn = StrokeOptionPreview(dialog) != before;
    ClickItem(dialog, IDCANCEL);
  });
  const RectL area = {0, -1, -1, 0};
  RunStrokeOptionDialog(Stroke(doc), &state, 1, area, 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(size, 14);
  EXPECT_TRUE(redrawn);
  EXPECT_EQ(g_panelLibrary, nullptr);
  ToolStateFreeImages(&state);
}

// The stamp's list file: a damaged file is refused with a message and the list stays.
TEST_F(StrokeOptions, ADamagedListFileLeavesTheStampsList) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  const std::string damaged = Scratch("damaged.png");
  {
    std::ofstream out(damaged, std::ios::binary | std::ios::trunc);
    // A correct PNG signature followed by 40 bytes that form no valid chunk: the file starts out
    // like an image and fails when it is read.
    out << "\x89PNG\r\n\x1a\n" << std::string(40, '\x7f');
  }
  // Static because the message box replacement is a plain function pointer and can capture
  // nothing. It is cleared since it keeps its contents if the test is repeated in the same
  // process.
  static std::vector<std::string> told;
  told.clear();
  const ReportMessageBoxProc was = ReportSetMessageBox([](HWND, LPCSTR text, LPCSTR, UINT) {
    told.push_back(text ? text : "");
    return IDOK;
  });
  OpenScript script;
  // Points at a local object, so it must be set back to null before the test ends.
  g_open = &script;
  ImportSetOpenDialog(ScriptedOpen);
  ToolState state = Stored(TOOL_IMAGE_STAMP, 0);
  state.stampCount = 5;
  std::strcpy(state.imagePath34531, "/kept/stars.lmn");
  size_t toldBefore = 0;
  WhenTheDialogRuns([&](HWND dialog) {
    // Messages may already have come while the dialog was opening; only those after this point
    // count for the damaged file.
    toldBefore = told.size();
    script.chosen = damaged;
    ClickItem(dialog, CMD_LIST_LOAD);
    ClickItem(dialog, IDCANCEL);
  });
  const RectL area = {0, -1, -1, 0};
  RunStrokeOptionDialog(Stroke(doc), &state, 1, area, 0);
  ImportSetOpenDialog(nullptr);
  g_open = nullptr;
  ReportSetMessageBox(was);
  // Shows that the button really asked for a file, once. Otherwise the unchanged list below would
  // prove nothing.
  EXPECT_EQ(script.starts.size(), 1u);
  EXPECT_GT(told.size(), toldBefore) << "the damaged file is told";
  // Path and count must both be the old ones: a refused file changes neither of them.
  EXPECT_STREQ(state.imagePath34531, "/kept/stars.lmn");
  EXPECT_EQ(state.stampCount, 5);
  ToolStateFreeImages(&state);
}

TEST_F(StrokeOptions, Looks) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  // One picture for each of the three option dialogs; tools that share a dialog are shown by one
  // of them.
  struct Case {
    StrokeBrushChoice choice;
    const char* golden;
  } cases[] = {{{TOOL_PAINT_FAMILY, 6495, -1}, "dialog_12200"},
               {{TOOL_IMAGE_STAMP, 0, 0}, "dialog_12203"},
               {{TOOL_COLOR_REPLACE, 0, 0}, "dialog_12204"}};
  for (const Case& c : cases) {
    ThroughOptions(
        doc, c.choice,
        [&](HWND dialog) {
          // Gives the focus a fixed place and then repaints everything at once, so the picture
          // doesn't depend on which control had the focus when the dialog opened.
          SetFocus(GetDlgItem(dialog, IDOK));
          Serve();
          RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
          Serve();
          EXPECT_EQ(CompareWindowGolden(dialog, "tools/settings", c.golden), "");
          ClickItem(dialog, IDCANCEL);
        },
        nullptr, false);
  }
}

}  // namespace
