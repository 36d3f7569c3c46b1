// The curve shift's dialog and its preset files: the files read back as written for every kind
// of curve, damaged or foreign files refused with nothing changed, a failed save that leaves the
// old file; in the dialog the curve from points in each kind, a hand-drawn run and its
// smoothing, the reversed table, one preview a change and none for a click that changes
// nothing, Reset, the remembered preset loaded at the start, saving and loading through the
// file dialog, the object mode's name of the last edge mode, its look, Cancel changing nothing
// and OK applying the engine's run of the table.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/curve_shift_effect.h"
#include "effects/dialogs/curve_preset.h"
#include "effects/dialogs/curve_shift_dlg.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/preset_file.h"
#include "effects/effect_settings.h"
#include "effects/engine/curve_wave.h"
#include "foundation/curve.h"
#include "foundation/res_string.h"
#include "foundation/ui/slider.h"
#include "platform/comdlg/commdlg.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/options/curve_edit.h"
#include "ui/shell/document_commands.h"

namespace {

// The last test sends this id to DocumentCommand, so the effect is reached by its command there;
// the other dialog tests construct CEffect12112 themselves.
constexpr UINT CURVE_SHIFT_ROW = CMD_ID_EFFECT_FIRST + 32;
// Keys of the stored texts that name the remembered preset. The folder is stored with its closing
// slash, the file name without any folder.
constexpr UINT KEY_FOLDER = 2568, KEY_NAME = 2581;

using Points = std::vector<std::pair<int, int>>;
using Bytes = std::vector<uint8_t>;

// Walks the node list from first to last, so both ends are in the result: a curve with no inner
// points gives two pairs.
Points PointsOf(const CurveRec& curve) {
  Points out;
  for (const CurveNode* p = curve.first; p; p = p->next) out.push_back({p->x, p->y});
  return out;
}

// Widens the entries to int, so that tables compare with computed values and a failure prints
// numbers.
std::vector<int> TableOf(const CurveRec& curve) { return {curve.table, curve.table + curve.size}; }

// A 256-level curve of the kind through the points, its table built.
CurveRec* CurveThrough(int kind, const Points& inner, int y0 = 128, int y1 = 128) {
  // A fresh curve already has its two end nodes, at x 0 and 255, so just their heights are set
  // here. Heights and inner points must be in place before the table is built from them.
  CurveRec* curve = CurveCreate(256, nullptr, 100, CURVE_SMOOTH, 1);
  curve->first->y = y0;
  curve->last->y = y1;
  for (const auto& [x, y] : inner) CurveInsertPoint(curve, POINT{x, y});
  CurveBuildTable(curve);
  CurveRebuild(curve, kind);
  return curve;
}

// A press and release of the editor at curve point (x, y), with the moves of a drag between.
void Stroke(HWND dialog, const Points& path) {
  // The curve is fetched from the dialog on every call, so a stroke made after Reset or a load is
  // placed by the curve the dialog holds at that moment.
  const HWND editor = GetDlgItem(dialog, FXD_SHIFT_CURVE);
  const CurveRec& curve = *static_cast<CEffectDlg12112*>(EffectDialogOf(dialog))->curve;
  RECT client;
  GetClientRect(editor, &client);
  for (size_t i = 0; i < path.size(); ++i) {
    // The path is given in curve units and turned into pixels of the editor's client area, which
    // keeps the tests independent of the size of the control.
    const POINT at = CurveClientPoint(curve, false, client.right, client.bottom, path[i].first,
                                      path[i].second);
    // The first point is the press, later points are moves, and the release comes at the last one.
    // A path of one point is a plain click; three points send down, move, move, up. SendMessageA
    // returns after the editor has handled the message, so the result can be checked right after
    // the call.
    const UINT message = i == 0 ? WM_LBUTTONDOWN : WM_MOUSEMOVE;
    SendMessageA(editor, message, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    if (i + 1 == path.size()) SendMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
}

// The kind's value doubles as its index in the list. CB_SETCURSEL does not notify the parent, so
// the CBN_SELCHANGE a user's choice would cause is sent by hand; without it the dialog would not
// learn of the new kind.
void ChooseKind(HWND dialog, int kind) {
  SendDlgItemMessageA(dialog, FXD_SHIFT_KIND, CB_SETCURSEL, WPARAM(kind), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_SHIFT_KIND, CBN_SELCHANGE),
               LPARAM(GetDlgItem(dialog, FXD_SHIFT_KIND)));
}

// The effect's table as the dialog's curve gives it: forwards for direction 1, else backwards.
std::vector<int> ShiftTable(const CEffect12112& shift) { return {shift.curve, shift.curve + 256}; }
std::vector<int> Reversed(std::vector<int> table) { return {table.rbegin(), table.rend()}; }

// Gives the tests a folder for preset files alone. The test of damaged files counts what is in it,
// so nothing else may be written there.
class CurveShiftDialog : public EffectDialogTest {
 protected:
  // The base set-up comes first, because the path is built on its folder_.
  void SetUp() override {
    EffectDialogTest::SetUp();
    curves_ = folder_ / "curves";
    std::filesystem::create_directories(curves_);
  }
  std::string Curve(const char* name) const { return (curves_ / name).string(); }
  std::filesystem::path curves_;
};

// Writes a curve and reads it into curves of other shapes. What is read into starts with different
// values for kind, points, description and direction wherever a field left untouched could
// otherwise pass as read.
TEST_F(CurveShiftDialog, PresetFilesReadBackAsWrittenForEveryKind) {
  if (!started_) { ASSERT_TRUE(Start()); }
  const Points inner = {{40, 200}, {128, 30}, {200, 160}};
  for (const int kind : {CURVE_SMOOTH, CURVE_LINEAR, CURVE_FREEHAND}) {
    CurveRec* written = CurveThrough(kind, inner);
    // Every third entry is replaced, entry 3 by 252 for example, so the table no longer follows
    // from the points. A reader that rebuilt it from them instead of taking the stored one would
    // fail the table comparison below.
    for (int i = 0; i < 256; i += 3) written->table[i] = 255 - i;  // a table all of its own
    const std::string path = Curve("kinds.crv");
    ASSERT_EQ(CurvePresetWrite(path.c_str(), "three bends", *written, 0), PRESET_OK);
    // Into a curve of more points than the file's, and one of fewer.
    for (const Points& start : {Points{{20, 1}, {60, 2}, {100, 3}, {150, 4}, {220, 5}}, Points{}}) {
      // The file has five points. The first start has seven, so nodes must go; the second has the
      // two ends alone, so nodes must be added. The ends' heights of 0 and 255 differ from the
      // file's 128 as well.
      CurveRec* read = CurveThrough(CURVE_SMOOTH, start, 0, 255);
      char description[PRESET_DESCRIPTION_BYTES] = "before";
      int32_t direction = 1;
      ASSERT_EQ(CurvePresetRead(path.c_str(), description, read, &direction), PRESET_OK) << kind;
      EXPECT_STREQ(description, "three bends");
      EXPECT_EQ(direction, 0);
      EXPECT_EQ(read->kind, kind) << "each kind comes back as itself";
      // The file's direction is 0, and the flag has to agree with it, as it does in the dialog
      // when direction 0 is chosen.
      EXPECT_EQ(read->flag, 0);
      // Three inner points and the two ends.
      EXPECT_EQ(read->pointCount, 5);
      EXPECT_EQ(PointsOf(*read), PointsOf(*written));
      EXPECT_EQ(TableOf(*read), TableOf(*written));
      CurveFree(read);
    }
    CurveFree(written);
  }

  // Two points in the file leave only the ends; a long description is cut to 255 characters.
  CurveRec* ends = CurveThrough(CURVE_LINEAR, {}, 10, 240);
  const std::string path = Curve("ends.crv");
  ASSERT_EQ(CurvePresetWrite(path.c_str(), std::string(300, 'd').c_str(), *ends, 1), PRESET_OK);
  // Starts with four points, so both inner ones have to be removed. The direction starts at 0 and
  // must become 1, the reverse of the change checked in the loop above.
  CurveRec* read = CurveThrough(CURVE_SMOOTH, {{64, 64}, {128, 90}});
  char description[PRESET_DESCRIPTION_BYTES];
  int32_t direction = 0;
  ASSERT_EQ(CurvePresetRead(path.c_str(), description, read, &direction), PRESET_OK);
  EXPECT_EQ(PointsOf(*read), (Points{{0, 10}, {255, 240}}));
  EXPECT_EQ(std::string(description), std::string(255, 'd'));
  EXPECT_EQ(direction, 1);
  CurveFree(read);
  CurveFree(ends);
}

// Each bad file is derived from one good file, and the reader must leave the curve, description
// and direction as they were. The good file then serves to check a save that fails halfway.
TEST_F(CurveShiftDialog, DamagedOrForeignPresetFilesAreRefusedAndChangeNothing) {
  if (!started_) { ASSERT_TRUE(Start()); }
  CurveRec* source = CurveThrough(CURVE_SMOOTH, {{40, 200}, {128, 30}, {200, 160}});
  const std::string good = Curve("good.crv");
  ASSERT_EQ(CurvePresetWrite(good.c_str(), "good", *source, 1), PRESET_OK);
  const Bytes bytes = FileBytes(good);
  // Body: direction at 320, kind 321, count 322, the points from 323, then the table.
  ASSERT_EQ(bytes.size(), size_t(320 + 3 + 2 * 5 + 256));
  // Returns a copy with one byte replaced; the good bytes stay unchanged for the next case. A
  // point takes two bytes, x first, so the x values lie at 323, 325, 327, 329 and 331.
  auto with = [&](size_t at, uint8_t value) {
    Bytes b = bytes;
    b[at] = value;
    return b;
  };
  auto cut = [&](size_t size) { return Bytes(bytes.begin(), bytes.begin() + long(size)); };
  Bytes foreign = bytes;
  // Sixteen bytes are the fifteen characters and the closing null, so this is a properly ended
  // signature whose text is the wrong one.
  std::memcpy(foreign.data(), "Limner Lighting", 16);
  Bytes unended = bytes;
  // Fills the whole signature field, leaving no null in it, so a comparison that relied on one
  // would run on into the description.
  std::memset(unended.data(), 'x', PRESET_SIGNATURE_BYTES);
  Bytes huge = bytes;
  // The added bytes are zeros behind an intact preset, so nothing but the length can be the ground
  // for refusal.
  huge.resize(PRESET_FILE_MAX + 1);
  struct Case {
    const char* what;
    Bytes file;
    int result;
  };
  // A signature that does not match gives PRESET_WRONG_KIND, anything wrong behind it
  // PRESET_DAMAGED. A count of 200 would need 400 bytes from 323 on, past the file's 589. A second
  // x of 210 stands before a third of 128, so the points do not rise. A cut at 328 leaves five
  // bytes of points, two and a half of them.
  const Case cases[] = {
      {"another dialog's signature", foreign, PRESET_WRONG_KIND},
      {"a signature without its end", unended, PRESET_WRONG_KIND},
      {"shorter than a signature", cut(30), PRESET_WRONG_KIND},
      {"cut in the description", cut(200), PRESET_DAMAGED},
      {"no body", cut(320), PRESET_DAMAGED},
      {"cut in the points", cut(328), PRESET_DAMAGED},
      {"cut in the table", cut(bytes.size() - 1), PRESET_DAMAGED},
      {"direction 2", with(320, 2), PRESET_DAMAGED},
      {"kind 3", with(321, 3), PRESET_DAMAGED},
      {"one point", with(322, 1), PRESET_DAMAGED},
      {"more points than the file holds", with(322, 200), PRESET_DAMAGED},
      {"first point not at 0", with(323, 4), PRESET_DAMAGED},
      {"points not rising", with(325, 210), PRESET_DAMAGED},
      {"last point not at 255", with(331, 250), PRESET_DAMAGED},
      {"larger than a preset may be", huge, PRESET_DAMAGED},
  };
  const std::string bad = Curve("bad.crv");
  for (const Case& c : cases) {
    // The same name is overwritten for every case, which is why the folder holds two files at the
    // end.
    WriteBytes(bad, c.file);
    // Kind, points, table, description and direction all differ from those of the good file, so a
    // reader that stored some fields before finding the damage would be noticed.
    CurveRec* kept = CurveThrough(CURVE_LINEAR, {{90, 20}}, 5, 250);
    const Points points = PointsOf(*kept);
    const std::vector<int> table = TableOf(*kept);
    char description[PRESET_DESCRIPTION_BYTES] = "kept";
    int32_t direction = 0;
    EXPECT_EQ(CurvePresetRead(bad.c_str(), description, kept, &direction), c.result) << c.what;
    EXPECT_EQ(PointsOf(*kept), points) << c.what;
    EXPECT_EQ(TableOf(*kept), table) << c.what;
    EXPECT_EQ(kept->kind, CURVE_LINEAR) << c.what;
    EXPECT_STREQ(description, "kept") << c.what;
    EXPECT_EQ(direction, 0) << c.what;
    CurveFree(kept);
  }
  char description[PRESET_DESCRIPTION_BYTES];
  int32_t direction = 0;
  EXPECT_EQ(CurvePresetRead(Curve("missing.crv").c_str(), description, source, &direction),
            PRESET_NOT_OPENED);

  // A save that cannot be completed leaves the old file whole and no new file beside it.
  rlimit limit;
  // Past this limit a write fails and the process gets SIGXFSZ, whose default action ends it, so
  // the signal is ignored meanwhile. The soft limit alone is lowered, since an unprivileged
  // process cannot raise its hard limit again. At 100 bytes the 589-byte preset breaks off
  // partway.
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = limit;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int result = CurvePresetWrite(good.c_str(), "new", *source, 0);
  // The limit goes back before the signal's handling, so no write can meet the small limit with
  // the default action in force. Both are restored before the checks, whose output might itself go
  // to a file.
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, PRESET_NOT_WRITTEN);
  EXPECT_EQ(FileBytes(good), bytes);
  // Counts the directory entries: a partly written temporary file would make three, and so would
  // reading missing.crv if it created the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(curves_), {}), 2)
      << "good.crv and bad.crv only";
  CurveFree(source);
}

// Before a step pending is set to 0, and afterwards 1 means that the step asked for a preview. Two
// strokes in a row still leave 1, so it is a mark and not a count.
TEST_F(CurveShiftDialog, TheCurveInEachKindMakesTheTableWithOnePreviewAChange) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  const Bytes photo = ImageBytes(doc->record->objects->bitmap);
  const CCommand* top = doc->GetUndoTop();
  // The effect is read while its dialog is open; after RunCommand the test looks at the document
  // alone.
  auto* shift = new CEffect12112(doc);
  // A failed ASSERT inside the lambda leaves just the lambda. Since ran is set after the lookup,
  // the check at the end also shows that the dialog was found and the steps were reached.
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = static_cast<CEffectDlg12112*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    ran = true;
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Curve Shift");
    EXPECT_EQ(SliderGetValue(dialog, FXD_SHIFT_AMOUNT), 50);
    EXPECT_EQ(shift->amount, 50);
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_SHIFT_EDGES), UINT(BST_CHECKED));
    // The radio buttons have consecutive ids, so the base id plus the direction or edge mode is
    // the button that belongs to it.
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_SHIFT_DIRECTIONS + 1), UINT(BST_CHECKED));
    EXPECT_EQ(SendDlgItemMessageA(dialog, FXD_SHIFT_KIND, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(ItemText(dialog, FXD_SHIFT_KIND), ResLoadString(7880));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, FXD_SHIFT_SMOOTH)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, FXD_SHIFT_SAVE)));
    EXPECT_EQ(ShiftTable(*shift), std::vector<int>(256, 128)) << "flat: nothing moves";
    Serve();

    // Points put in the editor: the smooth curve through them is the table.
    dlg->pending = 0;
    Stroke(dialog, {{64, 220}});
    Stroke(dialog, {{180, 40}});
    EXPECT_EQ(dlg->pending, 1);
    // The expected table comes from a separate curve through the same points, so the editor's
    // handling is checked against the curve code and not against itself.
    CurveRec* smooth = CurveThrough(CURVE_SMOOTH, PointsOf(*dlg->curve));
    EXPECT_EQ(ShiftTable(*shift), TableOf(*smooth));
    // Without this, a stroke that did nothing would pass, as both tables would still be flat.
    EXPECT_NE(ShiftTable(*shift), std::vector<int>(256, 128));
    CurveFree(smooth);
    Serve();

    // Straight pieces through the same points; the same kind again changes nothing.
    const Points points = PointsOf(*dlg->curve);
    dlg->pending = 0;
    ChooseKind(dialog, CURVE_LINEAR);
    EXPECT_EQ(dlg->pending, 1);
    CurveRec* linear = CurveThrough(CURVE_SMOOTH, points);
    // The straight pieces are built directly here instead of by a change of kind, so the expected
    // table does not depend on the switch being tested.
    CurveBuildLinear(linear);
    EXPECT_EQ(ShiftTable(*shift), TableOf(*linear));
    CurveFree(linear);
    Serve();
    dlg->pending = 0;
    ChooseKind(dialog, CURVE_LINEAR);
    EXPECT_EQ(dlg->pending, 0) << "the kind shown chosen again";

    // Drawn by hand: a run drawn across the graph, then smoothed over 31 entries.
    ChooseKind(dialog, CURVE_FREEHAND);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FXD_SHIFT_SMOOTH)));
    Serve();
    dlg->pending = 0;
    Stroke(dialog, {{100, 250}, {120, 250}, {140, 10}});
    EXPECT_EQ(dlg->pending, 1);
    // Copied now, because smoothing changes the curve's table and the average below needs the
    // values from before.
    const std::vector<int> drawn = TableOf(*dlg->curve);
    EXPECT_EQ(ShiftTable(*shift), drawn);
    // Entry 110 lies between the press at 100 and the move to 120, entry 135 between the moves to
    // 120 and 140. No message named either, so the editor has to fill the entries between two
    // mouse positions.
    EXPECT_GE(drawn[110], 240);
    EXPECT_LE(drawn[135], 60);
    Serve();
    dlg->pending = 0;
    ClickItem(dialog, FXD_SHIFT_SMOOTH);
    EXPECT_EQ(dlg->pending, 1);
    std::vector<int> average(256);
    for (int i = 0; i < 256; ++i) {
      int sum = 0;
      // Indexes beyond the table repeat its end entry: for i = 0, k runs from -15 to 15 and entry
      // 0 is counted sixteen times. The divisor can therefore stay 31 everywhere.
      for (int k = i - 15; k <= i + 15; ++k) sum += drawn[size_t(std::clamp(k, 0, 255))];
      // Adding 15 rounds to the nearest whole number: a sum of 46 gives 61 / 31 = 1, a sum of 47
      // gives 62 / 31 = 2.
      average[size_t(i)] = (15 + sum) / 31;
    }
    EXPECT_EQ(ShiftTable(*shift), average);
    Serve();

    // Direction 0 reads the table backwards and shows the curve across.
    dlg->pending = 0;
    // CheckRadioButton sets the marks without telling the dialog, so the click that follows is
    // what makes it act.
    CheckRadioButton(dialog, FXD_SHIFT_DIRECTIONS, FXD_SHIFT_DIRECTIONS + 1, FXD_SHIFT_DIRECTIONS);
    ClickItem(dialog, FXD_SHIFT_DIRECTIONS);
    EXPECT_EQ(shift->direction, 0);
    EXPECT_EQ(dlg->curve->flag, 0);
    // The effect's table is turned round for direction 0, so the engine gets it ready to use: its
    // entry 0 is the curve's entry 255.
    EXPECT_EQ(ShiftTable(*shift), Reversed(average));
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    dlg->pending = 0;
    // The direction already in force is clicked again and must not ask for a preview.
    ClickItem(dialog, FXD_SHIFT_DIRECTIONS);
    EXPECT_EQ(dlg->pending, 0);
    CheckRadioButton(dialog, FXD_SHIFT_EDGES, FXD_SHIFT_EDGES + 2, FXD_SHIFT_EDGES + 2);
    ClickItem(dialog, FXD_SHIFT_EDGES + 2);
    EXPECT_EQ(shift->edgeMode, 2);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    dlg->pending = 0;
    SlideItem(dialog, FXD_SHIFT_AMOUNT, 80);
    EXPECT_EQ(shift->amount, 80);
    EXPECT_EQ(dlg->pending, 1);
    Serve();

    // A description allows saving; Reset brings back the flat curve and takes it away.
    TypeInto(dialog, FXD_SHIFT_DESCRIPTION, "bends");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FXD_SHIFT_SAVE)));
    dlg->pending = 0;
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(dlg->pending, 1);
    // Compared as one list, so a failure shows all the reset values together. The point count of 2
    // means that the drawn points are gone and the ends remain.
    EXPECT_EQ((std::vector<int>{shift->amount, shift->edgeMode, shift->direction, dlg->curveKind,
                                dlg->curve->kind, dlg->curve->pointCount}),
              (std::vector<int>{50, 0, 1, 0, CURVE_SMOOTH, 2}));
    EXPECT_EQ(ShiftTable(*shift), std::vector<int>(256, 128));
    EXPECT_EQ(SliderGetValue(dialog, FXD_SHIFT_AMOUNT), 50);
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_SHIFT_EDGES), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_SHIFT_DIRECTIONS + 1), UINT(BST_CHECKED));
    EXPECT_EQ(SendDlgItemMessageA(dialog, FXD_SHIFT_KIND, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(ItemText(dialog, FXD_SHIFT_DESCRIPTION), "");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, FXD_SHIFT_SAVE)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, FXD_SHIFT_SMOOTH)));
    // The editor works on the new curve.
    Stroke(dialog, {{128, 30}});
    // Two ends and the new point. A stroke that went to the curve from before Reset would leave
    // this count at 2.
    EXPECT_EQ(dlg->curve->pointCount, 3);
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(shift, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
  // Previews ran while the dialog was open, so this also shows that they left the document's
  // pixels as they were.
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo) << "Cancel changes nothing";
  EXPECT_EQ(doc->GetUndoTop(), top);
}

TEST_F(CurveShiftDialog, PresetsAreLoadedRememberedAndSavedThroughTheFileDialog) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  // A hand-drawn curve shifting rows, remembered as the last preset.
  CurveRec* drawn = CurveThrough(CURVE_FREEHAND, {{80, 220}});
  // The identity table replaces the one made from the points, so the ramp seen in the dialog can
  // come from the file's table alone.
  for (int i = 0; i < 256; ++i) drawn->table[i] = i;
  const std::string remembered = Curve("ramp.crv");
  ASSERT_EQ(CurvePresetWrite(remembered.c_str(), "a ramp", *drawn, 0), PRESET_OK);
  const std::string damaged = Curve("damaged.crv");
  Bytes cut = FileBytes(remembered);
  // Ten bytes short, the file ends inside its table, while its signature and description remain
  // readable.
  cut.resize(cut.size() - 10);
  WriteBytes(damaged, cut);
  // Both texts must be stored before the effect is made and its dialog opens, as the preset is
  // expected to be there from the start.
  EffectSaveText(KEY_FOLDER, (curves_.string() + "/").c_str());
  EffectSaveText(KEY_NAME, "ramp.crv");

  auto* shift = new CEffect12112(doc);
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = static_cast<CEffectDlg12112*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    ran = true;
    EXPECT_EQ(ItemText(dialog, FXD_SHIFT_DESCRIPTION), "a ramp");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FXD_SHIFT_SAVE)));
    EXPECT_EQ(SendDlgItemMessageA(dialog, FXD_SHIFT_KIND, CB_GETCURSEL, 0, 0), CURVE_FREEHAND);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FXD_SHIFT_SMOOTH)));
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_SHIFT_DIRECTIONS), UINT(BST_CHECKED));
    std::vector<int> ramp(256);
    for (int i = 0; i < 256; ++i) ramp[size_t(i)] = 255 - i;
    EXPECT_EQ(ShiftTable(*shift), ramp) << "direction 0: an identity curve read backwards";
    Serve();

    // Saved under a new name: the file holds the dialog's curve, its name is remembered.
    ClickItem(dialog, FXD_RESET);
    Stroke(dialog, {{128, 40}});
    TypeInto(dialog, FXD_SHIFT_DESCRIPTION, "one bend");
    const std::string saved = Curve("bend.crv");
    // The answer is prepared before the click, because the file dialog opens and closes within it.
    // The description has to be typed earlier still: Reset emptied it, and Save is disabled
    // without one.
    AnswerFileDialog(saved);
    ClickItem(dialog, FXD_SHIFT_SAVE);
    // The chosen path is kept in two parts, and the slash stays with the folder.
    EXPECT_STREQ(shift->presetName, "bend.crv");
    EXPECT_EQ(std::string(shift->presetFolder), curves_.string() + "/");
    CurveRec* back = CurveThrough(CURVE_LINEAR, {});
    char description[PRESET_DESCRIPTION_BYTES];
    int32_t direction = 0;
    ASSERT_EQ(CurvePresetRead(saved.c_str(), description, back, &direction), PRESET_OK);
    EXPECT_STREQ(description, "one bend");
    EXPECT_EQ(direction, 1);
    // Compared with the dialog's curve, not with the effect's table: the file stores the table as
    // drawn and the direction beside it.
    EXPECT_EQ(PointsOf(*back), PointsOf(*dlg->curve));
    EXPECT_EQ(TableOf(*back), TableOf(*dlg->curve));
    CurveFree(back);
    Serve();

    // A damaged file is told and changes nothing, though its name is remembered.
    const Points points = PointsOf(*dlg->curve);
    const std::vector<int> table = ShiftTable(*shift);
    const size_t boxes = g_boxes.size();
    AnswerFileDialog(damaged);
    ClickItem(dialog, FXD_SHIFT_LOAD);
    Serve();
    // Exactly one more message box, checked with ASSERT so that the text below is read from the
    // new box and not from an older one.
    ASSERT_EQ(g_boxes.size(), boxes + 1);
    EXPECT_NE(g_boxes.back().find(ResLoadString(PRESET_STR_DAMAGED)), std::string::npos);
    EXPECT_EQ(PointsOf(*dlg->curve), points);
    EXPECT_EQ(ShiftTable(*shift), table);
    EXPECT_EQ(ItemText(dialog, FXD_SHIFT_DESCRIPTION), "one bend");
    EXPECT_STREQ(shift->presetName, "damaged.crv");

    // The first preset loaded again: its curve, its description and a preview.
    dlg->pending = 0;
    AnswerFileDialog(remembered);
    ClickItem(dialog, FXD_SHIFT_LOAD);
    // After Reset the direction was 1; the backward ramp shows that the file's direction 0 was
    // taken over along with its table.
    EXPECT_EQ(ShiftTable(*shift), ramp);
    EXPECT_EQ(ItemText(dialog, FXD_SHIFT_DESCRIPTION), "a ramp");
    EXPECT_STREQ(shift->presetName, "ramp.crv");
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(shift, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
  CurveFree(drawn);
}

TEST_F(CurveShiftDialog, InObjectModeTheLastEdgeModeClears) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  ImageHeader* pixels = ImageOfBytes(IMG_RGB24, 80, 60, ImageBytes(doc->record->objects->bitmap));
  ImageHeader* shape = ImgCreate(IMG_MASK8, 80, 60, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_TRUE(pixels && shape);
  DrawContext* ctx = CtxCreate();
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  // The rectangle's edges are inclusive, so 80 x 60 pixels end at 79 and 59. The mask is painted
  // at 255 over the whole object.
  const RectL whole = {0, 59, 79, 0};
  ImgPaintRect(ctx, shape, &whole, &open);
  CtxFree(ctx);
  AddObjectOverLockedBase(doc, pixels, shape);
  // Set before the effect runs, since the name of the third edge mode is expected to be the object
  // mode's as soon as the dialog opens.
  doc->objectModeFlags = DOC_OBJECTS_WHOLE;
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    ran = true;
    EXPECT_EQ(ItemText(dialog, FXD_SHIFT_EDGES + 2), ResLoadString(7868));
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(new CEffect12112(doc), RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

TEST_F(CurveShiftDialog, LooksAsReviewed) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  g_effectDlgLayout = 1;
  WhenTheDialogRuns([&](HWND dialog) {
    // Reset comes first so that the picture starts from the defaults, whatever the dialog opened
    // with.
    SendMessageA(dialog, WM_COMMAND, FXD_RESET, 0);
    Stroke(dialog, {{60, 230}});
    Stroke(dialog, {{150, 40}});
    Stroke(dialog, {{210, 170}});
    SlideItem(dialog, FXD_SHIFT_AMOUNT, 100);
    TypeInto(dialog, FXD_SHIFT_DESCRIPTION, "three bends");
    EXPECT_EQ(DialogShot(dialog, "dialog_12112"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12112(doc), RUN_INTERACTIVE);
}

TEST_F(CurveShiftDialog, OkFromTheEffectsRowAppliesTheEnginesRunOfTheTableAndUndoes) {
  constexpr int W = 160, H = 120;
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  const Bytes photo = ImageBytes(doc->record->objects->bitmap);
  // Kept outside the lambda, because the dialog is closed by the time the engine's run needs the
  // table.
  uint8_t table[256] = {};
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    ran = true;
    auto* dlg = static_cast<CEffectDlg12112*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    Stroke(dialog, {{70, 230}});
    Stroke(dialog, {{190, 30}});
    SlideItem(dialog, FXD_SHIFT_AMOUNT, 90);
    CheckRadioButton(dialog, FXD_SHIFT_EDGES, FXD_SHIFT_EDGES + 2, FXD_SHIFT_EDGES + 1);
    ClickItem(dialog, FXD_SHIFT_EDGES + 1);
    // Taken after the last setting and before OK, while the dialog and its effect can still be
    // reached through dlg.
    std::memcpy(table, dlg->shift->curve, sizeof table);
    Serve();
    ClickItem(dialog, IDOK);
    Serve();
  });
  ASSERT_EQ(DocumentCommand(doc, CURVE_SHIFT_ROW, CN_COMMAND, nullptr, 0), 1);
  // The document must be idle before its pixels are compared, or the effect might still be at work
  // on them; the same holds after undo and redo.
  WaitIdle(doc);
  ASSERT_TRUE(ran);

  // Source and destination both start as the untouched photo. The run gets amount 90, edge mode 1
  // and direction 1, the values the dialog was left with, and the table as the effect held it.
  ImageHeader* src = ImageOfBytes(IMG_RGB24, W, H, photo);
  ImageHeader* dst = ImageOfBytes(IMG_RGB24, W, H, photo);
  ASSERT_TRUE(src && dst);
  const RectL whole = {0, H - 1, W - 1, 0};
  ASSERT_EQ(FxCurveShiftRun(dst, &whole, src, &whole, &whole, nullptr, 90, 1, 1, table,
                            ClrPlain(CLR_RGB, 0, 0, 0, 0)),
            0);
  const Bytes shifted = ImageBytes(dst);
  ImgFree(src);
  ImgFree(dst);
  // If the engine moved nothing, the next comparison would pass even when OK had applied nothing.
  ASSERT_NE(shifted, photo);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), shifted);
  // The undo entry is the effect itself; the cast gives null if another command is on top.
  auto* done = dynamic_cast<CEffect12112*>(doc->GetUndoTop());
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(done->curve, done->curve + 256), Bytes(table, table + 256));
  EXPECT_EQ((std::vector<int>{done->amount, done->edgeMode, done->direction}),
            (std::vector<int>{90, 1, 1}));
  doc->OnEditUndo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
  doc->OnEditRedo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), shifted);
}

}  // namespace
