// The EPS options: the first run's choices, a cancel that stores nothing, the mask offered before
// the path collections (only those with a path of three points), a remembered collection no
// longer offered, and OK storing every choice where the EPS writer reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "framework/core/list.h"
#include "framework/core/module_state.h"
#include "geometry/paths/path_points.h"
#include "io/dialogs/export_options_dialog.h"
#include "platform/backend/headless/headless.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/profile/profile.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "tests/io/dialogs/options/dialog_steps.h"
#include "tests/platform/user/golden.h"
#include "ui/controls/value_field_api.h"

namespace {

// Runs the export options dialog modally and checks what it shows and what it leaves in the
// profile. A test queues a lambda with Steps before DoModal; the lambda gets the dialog's window
// while the dialog is up, copies control states into locals and closes it with OK or Cancel, and
// the expectations compare those locals afterwards. The profile file is shared between runs, so
// SetUp deletes the eight values and Stored reads them back in the order of KEYS.
enum : int {
  ID_PREVIEW = 1001, ID_KIND = 1002, ID_DEPTH = 1003, ID_RESOLUTION = 1004, ID_CLIP = 1005,
  ID_CLIP_MASK = 1006, ID_CLIP_PATHS = 1007, ID_PATHS = 1008, ID_CLIP_OPTION = 1009,
};
// The default for a missing key. It must differ from what the dialog can store, and -1 would not
// do, since that is stored when no clip source is chosen.
constexpr int UNSET = -7;
// String ids of the profile keys. Their order fixes the positions in Stored: the third value is
// the depth's list index, the fourth the resolution, the last the path collection.
constexpr UINT KEYS[] = {4156, 4157, 4158, 4159, 4160, 4161, 4162, 4163};

class EpsOptions : public testing::Test {
 protected:
  void SetUp() override {
    AfxSetResourceHandle(g_resModule);
    ASSERT_TRUE(ControlsRegisterClasses());
    // The first run: no key yet.
    for (UINT key : KEYS)
      WritePrivateProfileStringA(ResLoadString(4155), ResLoadString(key), nullptr, IniGetPath());
  }
  // Steps left over by a test that failed early would otherwise act on the next test's dialog.
  void TearDown() override { PendingKeySteps().clear(); }
};

std::vector<int> Stored() {
  std::vector<int> out;
  for (UINT key : KEYS) out.push_back(IniGetInt(ResLoadString(4155), ResLoadString(key), UNSET));
  return out;
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
int Selected(HWND dialog, int id) { return int(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0)); }

// A collection of one path of `points` corners.
CPathCollection* Collection(int points) {
  auto* collection = new CPathCollection;
  // Four corners are all there are, so `points` may be at most 4.
  const GeoPoint corners[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
  collection->AddNewPath()->SetPoints(corners, points);
  return collection;
}

TEST_F(EpsOptions, TheFirstRunAsksForNoPreviewNorClipAndCancelStoresNothing) {
  std::vector<bool> state;
  std::vector<int> lists;
  double resolution = 0;
  std::string golden;
  Steps({[&](HWND dialog) {
           state = {Checked(dialog, ID_PREVIEW), Enabled(dialog, ID_KIND), Enabled(dialog, ID_DEPTH),
                    Enabled(dialog, ID_RESOLUTION), Checked(dialog, ID_CLIP), Enabled(dialog, ID_CLIP),
                    Enabled(dialog, ID_CLIP_MASK), Enabled(dialog, ID_CLIP_PATHS),
                    Checked(dialog, ID_CLIP_OPTION)};
           lists = {Selected(dialog, ID_KIND), Selected(dialog, ID_DEPTH),
                    int(SendDlgItemMessageA(dialog, ID_PATHS, CB_GETCOUNT, 0, 0))};
           resolution = VfGetValue(dialog, ID_RESOLUTION, UNIT_COUNT_WHOLE);
           // Paints what is still pending, so that the screenshot shows finished controls.
           UpdateWindow(dialog);
           RECT r;
           GetWindowRect(dialog, &r);
           Surface screen;
           // An empty string means that the picture matches; otherwise the text says what went
           // wrong.
           golden = HeadlessScreenshot(&screen)
                        ? CompareGolden(SurfaceCrop(screen, r), "io/dialogs", "eps_options")
                        : "no screenshot";
           Command(dialog, IDCANCEL);
         }});
  EXPECT_EQ(CExportOptionsDlg(0, nullptr, -1, 0).DoModal(), IDCANCEL);
  // With mask 0 and no collection list there is nothing to clip by, so even the clip box is
  // disabled, while the option box is still ticked.
  EXPECT_EQ(state, (std::vector<bool>{false, false, false, false, false, false, false, false, true}));
  EXPECT_EQ(lists, (std::vector<int>{0, 4, 0}));
  EXPECT_EQ(resolution, 72);
  EXPECT_EQ(golden, "");
  EXPECT_EQ(Stored(), std::vector<int>(8, UNSET));

  // OK stores the choices as shown: no clip source, the box stored inverted.
  Steps({[](HWND dialog) { Command(dialog, IDOK); }});
  EXPECT_EQ(CExportOptionsDlg(0, nullptr, -1, 0).DoModal(), IDOK);
  EXPECT_EQ(Stored(), (std::vector<int>{0, 0, 4, 72, 0, -1, 0, 0}));
}

TEST_F(EpsOptions, TheMaskComesFirstAndOnlyCollectionsWithAShapeAreOffered) {
  // AddHead puts each collection in front of the last, so the indexes are 0 for the triangle, 1
  // for the line and 2 for the square.
  CObList collections;
  // In list order: a triangle, a line, a square.
  CPathCollectionList::AddHead(&collections, Collection(4));
  CPathCollectionList::AddHead(&collections, Collection(2));
  CPathCollectionList::AddHead(&collections, Collection(3));
  std::vector<bool> before, clipped, onPaths;
  std::vector<int> offered;
  int sourceShown = -1, chosenData = -1;
  Steps({[&](HWND dialog) {
    before = {Enabled(dialog, ID_CLIP), Enabled(dialog, ID_CLIP_MASK), Enabled(dialog, ID_PATHS)};
    // The item data is the collection's index in the whole list, not its place in the combo box,
    // so leaving out the line gives 0 and 2.
    for (int i = 0; i < int(SendDlgItemMessageA(dialog, ID_PATHS, CB_GETCOUNT, 0, 0)); ++i)
      offered.push_back(int(SendDlgItemMessageA(dialog, ID_PATHS, CB_GETITEMDATA, WPARAM(i), 0)));
    chosenData = int(SendDlgItemMessageA(dialog, ID_PATHS, CB_GETITEMDATA,
                                         WPARAM(Selected(dialog, ID_PATHS)), 0));
    Click(dialog, ID_CLIP, true);
    sourceShown = Checked(dialog, ID_CLIP_MASK) ? 0 : Checked(dialog, ID_CLIP_PATHS) ? 1 : -1;
    clipped = {Enabled(dialog, ID_CLIP_MASK), Enabled(dialog, ID_CLIP_PATHS), Enabled(dialog, ID_PATHS),
               Enabled(dialog, ID_CLIP_OPTION)};
    // CheckRadioButton moves the mark without telling the dialog; the click sent next is what
    // makes it enable the path list.
    CheckRadioButton(dialog, ID_CLIP_MASK, ID_CLIP_PATHS, ID_CLIP_PATHS);
    Command(dialog, ID_CLIP_PATHS);
    onPaths = {Enabled(dialog, ID_PATHS)};
    Pick(dialog, ID_PATHS, 1);  // the square
    Click(dialog, ID_CLIP_OPTION, false);
    Command(dialog, IDOK);
  }});
  // The remembered collection, the line, is not offered.
  EXPECT_EQ(CExportOptionsDlg(1, &collections, 1, 0).DoModal(), IDOK);
  EXPECT_EQ(before, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(offered, (std::vector<int>{0, 2}));
  // The remembered index 1 has no entry, so the first entry is selected instead.
  EXPECT_EQ(chosenData, 0);
  EXPECT_EQ(sourceShown, 0);
  EXPECT_EQ(clipped, (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(onPaths, (std::vector<bool>{true}));
  // The second combo entry is stored as 2, the square's list index, and the cleared option box as
  // 1.
  EXPECT_EQ(Stored(), (std::vector<int>{0, 0, 4, 72, 1, 1, 1, 2}));
  CPathCollectionList::RemoveAll(&collections);
}

}  // namespace
