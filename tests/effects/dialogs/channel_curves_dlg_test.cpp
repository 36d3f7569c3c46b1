// The channel curves' dialog and its curve-set files: the files read back as written, the
// positions each image type takes and the Lab swap, damaged or foreign files refused with every
// curve as it was, a failed save that leaves the old file; in the dialog the effect's tables
// from the channel and master curves, the controls each kind enables, the gamma slider and
// field, smoothing, the readout, one preview a change, Reset, the grey layout, saving and
// loading through the file dialog, its look, Cancel changing nothing and OK applying the
// tables with Undo and Redo.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/channel_curves_dlg.h"
#include "effects/dialogs/curve_set_preset.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/preset_file.h"
#include "effects/level_effects.h"
#include "foundation/curve.h"
#include "foundation/res_string.h"
#include "foundation/ui/slider.h"
#include "foundation/units.h"
#include "platform/comdlg/commdlg.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/tool_run.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/curve_edit.h"

namespace {

using Points = std::vector<std::pair<int, int>>;
using Bytes = std::vector<uint8_t>;
using Table = std::vector<int>;

// Follows the list from first to last, so the points come in curve order with both ends included;
// a curve with no bend gives two.
Points PointsOf(const CurveRec& curve) {
  Points out;
  for (const CurveNode* p = curve.first; p; p = p->next) out.push_back({p->x, p->y});
  return out;
}

// The vector copies the range and widens each entry to int. A curve's table and an effect's table
// therefore compare with a plain ==, and a copy taken earlier stays as it was while the curve
// changes.
Table TableOf(const CurveRec& curve) { return {curve.table, curve.table + curve.size}; }

Table Identity() {
  Table t(256);
  for (int i = 0; i < 256; ++i) t[size_t(i)] = i;
  return t;
}

Table EffectTable(const CEffect12114& e, int k) { return {e.tables[k], e.tables[k] + 256}; }

// Each table entry passed through the outer table.
Table Through(const Table& inner, const Table& outer) {
  // The order counts: inner is applied first. If inner[128] is 60 and outer[60] is 90, then t[128]
  // is 90. The tests pass the channel curve as inner and the master as outer.
  Table t(256);
  for (size_t i = 0; i < 256; ++i) t[i] = outer[size_t(inner[i])];
  return t;
}

// Five 256-level curves, each its own: curve i of the kind through a bend of its own, its
// table built, gamma 100 + 10 i.
struct CurveSet {
  // Curve i gets i + 1 inner points at height 200 - 30 i, so i + 3 points with the ends: curve 2
  // bends through (30, 140), (70, 140) and (110, 140). No two curves are alike, so one read into
  // the wrong position shows up.
  CurveSet() {
    for (int i = 0; i < CURVE_SET_COUNT; ++i) {
      CurveRec* c = CurveCreate(256, nullptr, 100 + 10 * i, CURVE_SMOOTH, 1);
      c->first->y = 0;
      c->last->y = 255;
      for (int k = 0; k <= i; ++k) CurveInsertPoint(c, POINT{30 + 40 * k, 200 - 30 * i});
      CurveBuildTable(c);
      // Set after the table is built, so the table stays the one built for a smooth curve whatever
      // the kind now says. The read-back tests thus compare kind and table as separate data.
      c->kind = i % 4;
      curves[i] = c;
    }
  }
  // Straight curves, as the dialog starts them.
  static CurveSet Straight() {
    // Starts from the bent set and takes out the node after the first until the two ends are left.
    // Kind and gamma must be reset before the table is rebuilt, or it would be built for the old
    // ones.
    CurveSet s;
    for (CurveRec* c : s.curves) {
      while (c->pointCount > 2) CurveRemovePoint(c, c->first->next);
      c->kind = CURVE_SMOOTH;
      c->parameter = 100;
      CurveBuildTable(c);
    }
    return s;
  }
  // The member initialiser has filled curves with null before the swap, so the source is left with
  // nulls and each curve keeps one owner. Declaring this constructor also removes the implicit
  // copy, which would free the same curves twice.
  CurveSet(CurveSet&& other) noexcept { std::swap(curves, other.curves); }
  ~CurveSet() {
    for (CurveRec* c : curves) CurveFree(c);
  }
  CurveRec* curves[CURVE_SET_COUNT] = {};
};

// What a curve is, for comparing: kind, gamma, points and table.
struct Shape {
  int kind, gamma;
  Points points;
  Table table;
  bool operator==(const Shape&) const = default;
};
// Holds values and no pointer into the curve, so a Shape stays good after its set is gone, as with
// ShapesOf(CurveSet::Straight()), whose temporary set frees its curves at the end of the
// statement.
Shape ShapeOf(const CurveRec* c) { return {c->kind, c->parameter, PointsOf(*c), TableOf(*c)}; }
std::vector<Shape> ShapesOf(const CurveSet& s) {
  std::vector<Shape> out;
  for (const CurveRec* c : s.curves) out.push_back(ShapeOf(c));
  return out;
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
// Reads the control's own style bit. IsWindowVisible would also ask whether the parent windows are
// shown, and so mix the dialog's state into the answer.
bool Visible(HWND dialog, int id) {
  return GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE;
}

CEffectDlg12114* CurvesDialog(HWND dialog) {
  return static_cast<CEffectDlg12114*>(EffectDialogOf(dialog));
}

// A press and release of the editor at curve point (x, y).
void Stroke(HWND dialog, int x, int y) {
  // The point is turned into client coordinates for the current curve and the present
  // CurveDisplayToggle, so callers give curve values whichever way the editor is turned.
  // SendMessageA returns after the editor has handled the message, so the curve can be checked
  // straight away.
  const HWND editor = GetDlgItem(dialog, FXD_CURVES_EDITOR);
  const CEffectDlg12114* dlg = CurvesDialog(dialog);
  RECT client;
  GetClientRect(editor, &client);
  const POINT at = CurveClientPoint(*dlg->Curves[dlg->CurrentCurve()], dlg->CurveDisplayToggle,
                                    client.right, client.bottom, x, y);
  SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  SendMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void Choose(HWND dialog, int combo, int index) {
  // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would cause
  // is sent by hand. Without it the dialog would not learn of the new entry.
  SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, WPARAM(index), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
               LPARAM(GetDlgItem(dialog, combo)));
}

int Selected(HWND dialog, int combo) {
  return int(SendDlgItemMessageA(dialog, combo, CB_GETCURSEL, 0, 0));
}

// The power kind's table for a gamma in hundredths, truncated.
Table Power(int gamma) {
  // The exponent is 100 / gamma, so a gamma of 250 raises to 0.4: entry 64 is 255 * (64 / 255)^0.4
  // = 146.7, cut to 146. A gamma above 100 brightens; 0 and 255 stay where they are.
  Table t(256);
  for (int i = 0; i < 256; ++i)
    t[size_t(i)] = std::min(255, int(255.0 * std::pow(i / 255.0, 100.0 / gamma)));
  return t;
}

class ChannelCurvesDialog : public EffectDialogTest {
 protected:
  void SetUp() override {
    EffectDialogTest::SetUp();
    // A folder of their own for the curve sets, so that counting its entries later finds nothing
    // else the fixture has written.
    presets_ = folder_ / "tables";
    std::filesystem::create_directories(presets_);
  }
  std::string Preset(const char* name) const { return (presets_ / name).string(); }
  std::filesystem::path presets_;
};

TEST_F(ChannelCurvesDialog, CurveSetsReadBackIntoThePositionsEachTypeTakes) {
  if (!started_) { ASSERT_TRUE(Start()); }
  const CurveSet written;
  const std::string path = Preset("five.tbl");
  // CMYK is the case below that takes all five positions, so its comparison covers each curve
  // written here.
  ASSERT_EQ(CurveSetWrite(path.c_str(), "five bends", written.curves, IMG_CMYK32), PRESET_OK);
  const std::vector<Shape> shapes = ShapesOf(written), straight = ShapesOf(CurveSet::Straight());

  // Position p holds curve p; a type reads only the positions it has.
  struct Case {
    int32_t type;
    std::vector<int> taken;
  };
  const Case cases[] = {{IMG_CMYK32, {0, 1, 2, 3, 4}}, {IMG_RGB24, {0, 1, 2, 4}},
                        {IMG_GRAY8, {4}}};
  for (const Case& c : cases) {
    // Starts straight, while each written curve has at least one inner point. A position that the
    // type does not take must still be straight afterwards: 3 for RGB, and 0 to 3 for grey.
    CurveSet read = CurveSet::Straight();
    char description[PRESET_DESCRIPTION_BYTES] = "before";
    ASSERT_EQ(CurveSetRead(path.c_str(), description, read.curves, c.type), PRESET_OK);
    EXPECT_STREQ(description, "five bends");
    std::vector<Shape> expected = straight;
    for (int i : c.taken) expected[size_t(i)] = shapes[size_t(i)];
    EXPECT_EQ(ShapesOf(read), expected) << c.type;
  }

  // Saved from Lab, the lightness curve lies in the master's place, so that an RGB image takes
  // it as its master; Lab reads it back as lightness.
  ASSERT_EQ(CurveSetWrite(path.c_str(), "lab", written.curves, IMG_LAB24), PRESET_OK);
  CurveSet rgb = CurveSet::Straight();
  char description[PRESET_DESCRIPTION_BYTES];
  ASSERT_EQ(CurveSetRead(path.c_str(), description, rgb.curves, IMG_RGB24), PRESET_OK);
  EXPECT_EQ(ShapeOf(rgb.curves[4]), shapes[0]);
  // The swap works both ways: the curve written from position 4 lies at position 0, where RGB
  // takes it as its red curve.
  EXPECT_EQ(ShapeOf(rgb.curves[0]), shapes[4]);
  CurveSet lab = CurveSet::Straight();
  ASSERT_EQ(CurveSetRead(path.c_str(), description, lab.curves, IMG_LAB24), PRESET_OK);
  EXPECT_EQ(ShapesOf(lab), (std::vector<Shape>{shapes[0], shapes[1], shapes[2], straight[3],
                                                straight[4]}));

  // Two points in a record leave only the ends; 255 characters of description fill the field.
  const CurveSet ends = CurveSet::Straight();
  ASSERT_EQ(CurveSetWrite(path.c_str(), std::string(300, 'd').c_str(), ends.curves, IMG_RGB24),
            PRESET_OK);
  // Starts bent, with up to seven points in a curve. Matching the straight set therefore shows
  // that reading drops the points a curve had before and does not merely add those from the file.
  CurveSet many;
  ASSERT_EQ(CurveSetRead(path.c_str(), description, many.curves, IMG_CMYK32), PRESET_OK);
  EXPECT_EQ(ShapesOf(many), straight);
  EXPECT_EQ(std::string(description), std::string(255, 'd'));
}

TEST_F(ChannelCurvesDialog, DamagedOrForeignCurveSetsAreRefusedAndChangeNothing) {
  if (!started_) { ASSERT_TRUE(Start()); }
  const CurveSet source;
  const std::string good = Preset("good.tbl");
  ASSERT_EQ(CurveSetWrite(good.c_str(), "good", source.curves, IMG_RGB24), PRESET_OK);
  const Bytes bytes = FileBytes(good);
  // Records of 1 + 4 + 1 + 2 n + 256 bytes; curve i has i + 3 points.
  std::vector<size_t> at = {320};
  // Collects where each record starts, and last the file's size. With 3 points the first record is
  // 268 bytes, so the offsets run 320, 588, 858, 1130, 1404 and 1680.
  for (int i = 0; i < CURVE_SET_COUNT; ++i) at.push_back(at.back() + 262 + 2 * size_t(i + 3));
  // Ties the computed offsets to the real file. If the layout changes, the test stops here, before
  // the cases below damage the wrong bytes.
  ASSERT_EQ(bytes.size(), at.back());
  auto with = [&](size_t offset, uint8_t value) {
    Bytes b = bytes;
    b[offset] = value;
    return b;
  };
  auto cut = [&](size_t size) { return Bytes(bytes.begin(), bytes.begin() + long(size)); };
  Bytes foreign = bytes;
  // The whole signature field is cleared before the other text is copied in, so no tail of the
  // first signature is left behind a shorter one.
  std::memset(foreign.data(), 0, PRESET_SIGNATURE_BYTES);
  std::strcpy(reinterpret_cast<char*>(foreign.data()), ResLoadString(7866));  // the curve shift's
  struct Case {
    const char* what;
    Bytes file;
    int result;
  };
  // Within a record, byte 0 is the kind, bytes 1 to 4 the gamma with the low byte first, byte 5
  // the point count, and the x, y pairs start at byte 6. Curve 1 has gamma 110, which fits the low
  // byte, so clearing that byte gives 0, while 0x80 in byte 4 sets the sign. In record 0 the x
  // values lie at bytes 6, 8 and 10.
  const Case cases[] = {
      {"another dialog's signature", foreign, PRESET_WRONG_KIND},
      {"shorter than a signature", cut(40), PRESET_WRONG_KIND},
      {"cut in the description", cut(300), PRESET_DAMAGED},
      {"cut inside the fourth record", cut(at[3] + 100), PRESET_DAMAGED},
      {"cut in the last table", cut(bytes.size() - 1), PRESET_DAMAGED},
      {"kind 4", with(at[1], 4), PRESET_DAMAGED},
      {"gamma 0", with(at[1] + 1, 0), PRESET_DAMAGED},
      {"gamma below 0", with(at[1] + 4, 0x80), PRESET_DAMAGED},
      {"one point", with(at[2] + 5, 1), PRESET_DAMAGED},
      {"more points than the file holds", with(at[2] + 5, 250), PRESET_DAMAGED},
      {"first point not at 0", with(at[0] + 6, 3), PRESET_DAMAGED},
      {"points not rising", with(at[0] + 8, 0), PRESET_DAMAGED},
      {"last point not at 255", with(at[0] + 6 + 2 * 2, 254), PRESET_DAMAGED},
  };
  const std::string bad = Preset("bad.tbl");
  for (const Case& c : cases) {
    WriteBytes(bad, c.file);
    CurveSet kept = CurveSet::Straight();
    const std::vector<Shape> before = ShapesOf(kept);
    char description[PRESET_DESCRIPTION_BYTES] = "kept";
    // Read as CMYK, which takes every position. In the file cut in its last table four records are
    // good, and they too must not have reached the curves when the fifth fails.
    EXPECT_EQ(CurveSetRead(bad.c_str(), description, kept.curves, IMG_CMYK32), c.result) << c.what;
    EXPECT_EQ(ShapesOf(kept), before) << c.what;
    EXPECT_STREQ(description, "kept") << c.what;
  }
  CurveSet kept;
  char description[PRESET_DESCRIPTION_BYTES];
  EXPECT_EQ(CurveSetRead(Preset("missing.tbl").c_str(), description, kept.curves, IMG_RGB24),
            PRESET_NOT_OPENED);

  // A save that cannot be completed leaves the old file whole and nothing beside it.
  rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
  // lets the write fail with an error that CurveSetWrite can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = limit;
  // The file needs 1680 bytes, so a limit of 500 stops the save part way. Lowering just the soft
  // limit allows it to be raised again afterwards.
  small.rlim_cur = 500;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked after the limit and the signal handler are restored, because
  // the limit holds for every file the process writes, the test's own output included.
  const int result = CurveSetWrite(good.c_str(), "new", kept.curves, IMG_RGB24);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, PRESET_NOT_WRITTEN);
  EXPECT_EQ(FileBytes(good), bytes);
  // A default-made directory iterator is the end, so this counts the entries: good.tbl and
  // bad.tbl. A temporary file left by the failed save would make three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(presets_), {}), 2);
}

TEST_F(ChannelCurvesDialog, TheControlsMakeTheTablesWithOnePreviewAChange) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  const Bytes photo = ImageBytes(doc->record->objects->bitmap);
  const CCommand* top = doc->GetUndoTop();
  auto* effect = new CEffect12114(doc);
  for (auto& t : effect->tables) std::memset(t, 7, 256);  // what the dialog must replace
  // Set inside the callback and checked at the end. Otherwise a dialog that never opened would
  // pass, as none of the checks in the callback would have run.
  bool ran = false;
  // The callback is handed over first and runs inside RunCommand below, so the locals it captures
  // by reference are still alive. It has to end by closing the dialog.
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12114* dlg = CurvesDialog(dialog);
    ASSERT_NE(dlg, nullptr);
    ran = true;
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Channel Curves");
    // Opens on the master, straight curves, identity tables and the readout of white.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(EffectTable(*effect, k), Identity()) << k;
    EXPECT_EQ(Selected(dialog, FXD_CURVES_CHANNEL), 0);
    EXPECT_EQ(ItemText(dialog, FXD_CURVES_CHANNEL), "RGB");
    EXPECT_EQ(ItemText(dialog, FXD_CURVES_KIND), ResLoadString(7880));
    EXPECT_EQ(SliderGetValue(dialog, FXD_CURVES_GAMMA_SLIDER), 50);
    EXPECT_DOUBLE_EQ(VfGetValue(dialog, FXD_CURVES_GAMMA, UNIT_PLAIN), 1.0);
    // Each is off for its own reason, as later steps show: the gamma controls need the power kind,
    // smoothing a hand-drawn curve, the check box a channel other than the master, and saving a
    // description.
    for (int id : {FXD_CURVES_GAMMA_SLIDER, FXD_CURVES_GAMMA, FXD_CURVES_SMOOTH,
                   FXD_CURVES_SHOW_ALL, FXD_CURVES_SAVE})
      EXPECT_FALSE(Enabled(dialog, id)) << id;
    // The row from 190 shows the picked colour by channel, and the row from 194 what the curves
    // make of it. 193 and 197, at the ends of the rows, are hidden for an RGB image.
    for (int id : {190, 191, 192, 194, 195, 196}) EXPECT_EQ(ItemText(dialog, id), "255") << id;
    for (int id : {169, 173, 177, 193, 197}) EXPECT_FALSE(Visible(dialog, id)) << id;
    for (int id : {174, 175, 176, 192, 196}) EXPECT_TRUE(Visible(dialog, id)) << id;
    Serve();

    // The master raised at 128: every channel's table, and red 128 reads out its value.
    dlg->pending = 0;
    Stroke(dialog, 128, 200);
    EXPECT_EQ(dlg->pending, 1);
    const Table master = TableOf(*dlg->Curves[4]);
    // The editor works in whole pixels, so the curve need not pass through exactly 200. The checks
    // that follow use the table it really made.
    EXPECT_GT(master[128], 180);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(EffectTable(*effect, k), master) << k;
    // The components run blue, green, red, so the third one, 128, is the red value. Green is 0,
    // which is why its result field shows master[0].
    const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 128, 0);
    dlg->OnColorPicked(&red);
    EXPECT_EQ(ItemText(dialog, 190), "128");
    EXPECT_EQ(ItemText(dialog, 194), std::to_string(master[128]));
    EXPECT_EQ(ItemText(dialog, 195), std::to_string(master[0]));
    Serve();

    // Each control on the red curve, in turn: what it enables and the red table it makes under
    // the master.
    dlg->pending = 0;
    Choose(dialog, FXD_CURVES_CHANNEL, 1);
    // The combo box counts differently from the curves: entry 0 is the master, Curves[4], and
    // entries 1 to 3 are Curves[0] to Curves[2].
    EXPECT_EQ(dlg->CurrentCurve(), 0);
    EXPECT_TRUE(Enabled(dialog, FXD_CURVES_SHOW_ALL));
    Serve();
    // The steps run in order on one dialog, each from the state the last one left, so they cannot
    // be reordered. The expected table is a function because it is called after the action: the
    // hand-drawn steps know theirs only then.
    struct Step {
      const char* what;
      std::function<void()> act;
      int kind;
      bool gammaOn, smoothOn;
      std::function<Table()> red;
      int previews;
    };
    // Lives outside the steps because one step fills it and the next works out its smoothed table
    // from it.
    Table drawn;
    const Step steps[] = {
        {"gamma kind", [&] { Choose(dialog, FXD_CURVES_KIND, CURVE_POWER); }, CURVE_POWER, true,
         false, [] { return Power(100); }, 1},
        {"slider at 100", [&] { SlideItem(dialog, FXD_CURVES_GAMMA_SLIDER, 100); }, CURVE_POWER,
         true, false, [] { return Power(1000); }, 1},
        {"field 2.50", [&] { TypeInto(dialog, FXD_CURVES_GAMMA, "2.50"); }, CURVE_POWER, true,
         false, [] { return Power(250); }, 1},
        {"the same kind again", [&] { Choose(dialog, FXD_CURVES_KIND, CURVE_POWER); },
         CURVE_POWER, true, false, [] { return Power(250); }, 0},
        {"smoothing a gamma curve", [&] { ClickItem(dialog, FXD_CURVES_SMOOTH); }, CURVE_POWER,
         true, false, [] { return Power(250); }, 0},
        {"drawn by hand", [&] {
           Choose(dialog, FXD_CURVES_KIND, CURVE_FREEHAND);
           // Taken as the change of kind leaves it. This copy is the unsmoothed input for the next
           // step, which alters the curve itself.
           drawn = TableOf(*dlg->Curves[0]);
         }, CURVE_FREEHAND, false, true, [&] { return drawn; }, 1},
        {"smoothed over five", [&] { ClickItem(dialog, FXD_CURVES_SMOOTH); }, CURVE_FREEHAND,
         false, true, [&] {
           // Beyond either end the end entry is repeated, so entry 0 uses drawn[0] three times.
           // The added 2 rounds to the nearest: 10, 11, 12, 14 and 15 sum to 62, and 64 / 5 gives
           // 12 for a mean of 12.4.
           Table t(256);
           for (int i = 0; i < 256; ++i) {
             int sum = 0;
             for (int k = i - 2; k <= i + 2; ++k) sum += drawn[size_t(std::clamp(k, 0, 255))];
             t[size_t(i)] = (2 + sum) / 5;
           }
           return t;
         }, 1},
        {"the curve straightened", [&] { ClickItem(dialog, FXD_CURVES_RESET_CURVE); },
         CURVE_SMOOTH, false, false, [] { return Identity(); }, 1},
    };
    for (const Step& s : steps) {
      // Cleared by hand before each action, so the value checked next comes from that action
      // alone, and a step that changes nothing must leave it at 0.
      dlg->pending = 0;
      s.act();
      EXPECT_EQ(dlg->pending, s.previews) << s.what;
      EXPECT_EQ(dlg->Curves[0]->kind, s.kind) << s.what;
      EXPECT_EQ(Selected(dialog, FXD_CURVES_KIND), s.kind) << s.what;
      EXPECT_EQ(Enabled(dialog, FXD_CURVES_GAMMA_SLIDER), s.gammaOn) << s.what;
      EXPECT_EQ(Enabled(dialog, FXD_CURVES_GAMMA), s.gammaOn) << s.what;
      EXPECT_EQ(Enabled(dialog, FXD_CURVES_SMOOTH), s.smoothOn) << s.what;
      const Table red = s.red();
      EXPECT_EQ(TableOf(*dlg->Curves[0]), red) << s.what;
      // The effect holds the combined table, red first and then the master, while the curve keeps
      // its own. Green, still straight, must go on giving the bare master.
      EXPECT_EQ(EffectTable(*effect, 0), Through(red, master)) << s.what;
      EXPECT_EQ(EffectTable(*effect, 1), master) << s.what;
      Serve();
    }
    EXPECT_EQ(dlg->gamma, 100);
    EXPECT_DOUBLE_EQ(VfGetValue(dialog, FXD_CURVES_GAMMA, UNIT_PLAIN), 1.0);

    // Gamma 10.00 shows on the slider's end; back to the master the check box goes.
    Choose(dialog, FXD_CURVES_KIND, CURVE_POWER);
    SlideItem(dialog, FXD_CURVES_GAMMA_SLIDER, 100);
    EXPECT_DOUBLE_EQ(VfGetValue(dialog, FXD_CURVES_GAMMA, UNIT_PLAIN), 10.0);
    // CheckDlgButton sets the mark without telling the dialog; the click after it brings the
    // command.
    CheckDlgButton(dialog, FXD_CURVES_SHOW_ALL, BST_CHECKED);
    ClickItem(dialog, FXD_CURVES_SHOW_ALL);
    dlg->pending = 0;
    Choose(dialog, FXD_CURVES_CHANNEL, 0);
    EXPECT_EQ(dlg->pending, 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_CURVES_SHOW_ALL), UINT(BST_UNCHECKED));
    EXPECT_FALSE(Enabled(dialog, FXD_CURVES_SHOW_ALL));
    EXPECT_EQ(Selected(dialog, FXD_CURVES_KIND), CURVE_SMOOTH) << "the master's kind";
    EXPECT_FALSE(Enabled(dialog, FXD_CURVES_GAMMA_SLIDER));
    ClickItem(dialog, FXD_CURVES_TURN);
    EXPECT_EQ(dlg->CurveDisplayToggle, 1);
    Serve();

    // Reset: straight curves, identity tables, the master, no description.
    TypeInto(dialog, FXD_CURVES_DESCRIPTION, "bends");
    EXPECT_TRUE(Enabled(dialog, FXD_CURVES_SAVE));
    dlg->pending = 0;
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(dlg->pending, 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(EffectTable(*effect, k), Identity()) << k;
    EXPECT_EQ(ShapesOf(CurveSet::Straight())[0], ShapeOf(dlg->Curves[0]));
    EXPECT_EQ((std::vector<int>{dlg->channel, dlg->kind, dlg->gamma, dlg->CurveDisplayToggle}),
              (std::vector<int>{0, 0, 100, 0}));
    EXPECT_EQ(ItemText(dialog, FXD_CURVES_DESCRIPTION), "");
    EXPECT_FALSE(Enabled(dialog, FXD_CURVES_SAVE));
    EXPECT_EQ(ItemText(dialog, 190), "255");
    Serve();
    dlg->pending = 0;
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(dlg->pending, 0) << "Reset on the defaults";
    // The editor works on the new master.
    Stroke(dialog, 64, 20);
    // The two ends and the point from the stroke. The curve is looked up in the dialog again, so
    // the count is of the one in use after Reset.
    EXPECT_EQ(dlg->Curves[4]->pointCount, 3);
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(effect, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo) << "Cancel changes nothing";
  // The undo list must have the same top entry as before, so Cancel has added no step to it.
  EXPECT_EQ(doc->GetUndoTop(), top);
}

TEST_F(ChannelCurvesDialog, AGreyImageHasOneCurveAndOneReadout) {
  const std::string rgb = (folder_ / "photo.png").string(), grey = (folder_ / "grey.png").string();
  // Opened for the photo.png in the test's folder, which the tool then turns into a grey file. The
  // rest of the test works on the document opened from that one.
  ASSERT_NE(OpenPhoto(40, 30), nullptr);
  ASSERT_EQ(RunTool({"convert", rgb, "-colorspace", "Gray", "-type", "Grayscale", grey}), 0);
  CImageDocument* doc = Open(grey, false);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->record->objects->bitmap->type, IMG_GRAY8);
  auto* effect = new CEffect12114(doc);
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12114* dlg = CurvesDialog(dialog);
    ran = true;
    EXPECT_FALSE(Enabled(dialog, FXD_CURVES_CHANNEL));
    EXPECT_FALSE(Enabled(dialog, FXD_CURVES_CHANNEL_LABEL));
    EXPECT_EQ(ItemText(dialog, FXD_CURVES_CHANNEL), "Grey");
    for (int id : {169, 180, 184, 190, 194}) EXPECT_TRUE(Visible(dialog, id)) << id;
    for (int id : {155, 174, 181, 191, 195, 193, 197}) EXPECT_FALSE(Visible(dialog, id)) << id;
    Stroke(dialog, 100, 40);
    // The single grey curve is the master's, Curves[4], and table 0 carries it unchanged.
    EXPECT_EQ(EffectTable(*effect, 0), TableOf(*dlg->Curves[4]));
    const ColorRec level = ClrPlain(CLR_GRAY, 100, 0, 0, 0);
    dlg->OnColorPicked(&level);
    EXPECT_EQ(ItemText(dialog, 190), "100");
    EXPECT_EQ(ItemText(dialog, 194), std::to_string(dlg->Curves[4]->table[100]));
    // The stroke lands on a whole pixel of the editor, so the height may miss 40 slightly; hence
    // the margin of 2.
    EXPECT_NEAR(dlg->Curves[4]->table[100], 40, 2);
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(effect, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

TEST_F(ChannelCurvesDialog, CurveSetsAreSavedAndLoadedThroughTheFileDialog) {
  CImageDocument* doc = OpenPhoto(60, 40);
  ASSERT_NE(doc, nullptr);
  const std::string damaged = Preset("damaged.tbl"), saved = Preset("bends.tbl");
  // 400 bytes is longer than the 320 that come before the first record, so the file is refused for
  // its signature and not for being short, and the message expected below is the one for a wrong
  // kind.
  WriteBytes(damaged, Bytes(400, 1));
  auto* effect = new CEffect12114(doc);
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12114* dlg = CurvesDialog(dialog);
    ran = true;
    Stroke(dialog, 128, 60);
    Choose(dialog, FXD_CURVES_CHANNEL, 2);
    Choose(dialog, FXD_CURVES_KIND, CURVE_POWER);
    SlideItem(dialog, FXD_CURVES_GAMMA_SLIDER, 80);
    const std::vector<Table> tables = {EffectTable(*effect, 0), EffectTable(*effect, 1),
                                       EffectTable(*effect, 2)};
    // The gamma for slider position 80 is taken from the dialog, to be compared after loading
    // without repeating the slider's scale here.
    const int gamma = dlg->gamma;
    TypeInto(dialog, FXD_CURVES_DESCRIPTION, "two bends");
    // The answer has to be in place before the click, since the click itself opens the file
    // dialog.
    AnswerFileDialog(saved);
    ClickItem(dialog, FXD_CURVES_SAVE);
    EXPECT_STREQ(effect->presetName, "bends.tbl");
    EXPECT_EQ(std::string(effect->presetFolder), presets_.string() + "/");
    Serve();

    // Reset, then the saved set loaded: its tables, its description, the channel's gamma.
    ClickItem(dialog, FXD_RESET);
    // Reset has gone back to the master. Green is chosen again before loading, so that the checks
    // below show the kind and gamma controls following the curve just loaded.
    Choose(dialog, FXD_CURVES_CHANNEL, 2);
    Serve();
    dlg->pending = 0;
    AnswerFileDialog(saved);
    ClickItem(dialog, FXD_CURVES_LOAD);
    EXPECT_EQ(dlg->pending, 1);
    EXPECT_EQ((std::vector<Table>{EffectTable(*effect, 0), EffectTable(*effect, 1),
                                  EffectTable(*effect, 2)}),
              tables);
    EXPECT_EQ(ItemText(dialog, FXD_CURVES_DESCRIPTION), "two bends");
    EXPECT_EQ(Selected(dialog, FXD_CURVES_KIND), CURVE_POWER);
    EXPECT_EQ(dlg->gamma, gamma);
    EXPECT_EQ(SliderGetValue(dialog, FXD_CURVES_GAMMA_SLIDER), 80);
    Serve();

    // A damaged file is told and changes nothing, though its name is remembered.
    const size_t boxes = g_boxes.size();
    AnswerFileDialog(damaged);
    ClickItem(dialog, FXD_CURVES_LOAD);
    Serve();
    ASSERT_EQ(g_boxes.size(), boxes + 1);
    EXPECT_NE(g_boxes.back().find(ResLoadString(CURVE_SET_STR_WRONG_KIND)), std::string::npos);
    EXPECT_EQ(EffectTable(*effect, 1), tables[1]);
    EXPECT_STREQ(effect->presetName, "damaged.tbl");
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(effect, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

TEST_F(ChannelCurvesDialog, LooksAsReviewed) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  g_effectDlgLayout = 1;
  WhenTheDialogRuns([&](HWND dialog) {
    Stroke(dialog, 70, 110);
    // A second bent curve besides the master's, so that the picture has more than one shape to
    // draw with the check box set.
    Choose(dialog, FXD_CURVES_CHANNEL, 1);
    Stroke(dialog, 180, 220);
    CheckDlgButton(dialog, FXD_CURVES_SHOW_ALL, BST_CHECKED);
    ClickItem(dialog, FXD_CURVES_SHOW_ALL);
    TypeInto(dialog, FXD_CURVES_DESCRIPTION, "warm");
    EXPECT_EQ(DialogShot(dialog, "dialog_12114"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12114(doc), RUN_INTERACTIVE);
}

TEST_F(ChannelCurvesDialog, OkAppliesTheTablesAndUndoes) {
  constexpr int W = 96, H = 64;
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  const Bytes photo = ImageBytes(doc->record->objects->bitmap);
  Table master, red, blue;
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12114* dlg = CurvesDialog(dialog);
    ran = true;
    Stroke(dialog, 100, 160);
    Choose(dialog, FXD_CURVES_CHANNEL, 1);
    Choose(dialog, FXD_CURVES_KIND, CURVE_POWER);
    SlideItem(dialog, FXD_CURVES_GAMMA_SLIDER, 70);
    Choose(dialog, FXD_CURVES_CHANNEL, 3);
    Stroke(dialog, 60, 20);
    // Copied while the dialog is open, because the expected pixels are worked out after it has
    // closed.
    master = TableOf(*dlg->Curves[4]);
    red = TableOf(*dlg->Curves[0]);
    blue = TableOf(*dlg->Curves[2]);
    Serve();
    ClickItem(dialog, IDOK);
    Serve();
  });
  auto* effect = new CEffect12114(doc);
  // A result of 1 means the effect was applied, where the cancelled runs above return 0.
  ASSERT_EQ(RunCommand(effect, RUN_INTERACTIVE | RUN_COMMIT), 1);
  ASSERT_TRUE(ran);
  // Rows of blue, green, red bytes: red through its curve, blue through its own, green through
  // the master alone.
  const Table r = Through(red, master), g = master, b = Through(blue, master);
  Bytes expected = photo;
  // Rows are padded to a multiple of four bytes. A width of 96 needs 288 and no padding; 97 would
  // need 291 and take 292.
  const size_t stride = (size_t(W) * 3 + 3) / 4 * 4;
  for (size_t y = 0; y < size_t(H); ++y)
    for (size_t x = 0; x < size_t(W); ++x) {
      uint8_t* p = expected.data() + y * stride + 3 * x;
      p[0] = uint8_t(b[p[0]]);
      p[1] = uint8_t(g[p[1]]);
      p[2] = uint8_t(r[p[2]]);
    }
  // Makes sure the tables change this photo at all. If they did not, the checks of OK, Undo and
  // Redo would pass without showing anything.
  ASSERT_NE(expected, photo);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), expected);
  doc->OnEditUndo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
  doc->OnEditRedo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), expected);
}

}  // namespace
