// The mesh warp's dialog and its files: the file's layout and its refusals, the curve pieces'
// sampling, the dialog opened on the regular grid with only its inner nodes dragged, the grid
// size, meshes saved, chosen, refused and deleted through the list, its look, and OK applying
// what the effect makes of the mesh, with Undo; Cancel changing nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/auto_mesh.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/mesh_dlg.h"
#include "effects/dialogs/mesh_file.h"
#include "effects/projection_effects.h"
#include "foundation/ui/slider.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/ui/shell/app/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// Opens in binary so that no line-end translation changes the bytes. A file that cannot be opened
// gives an empty string, not an error.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what the file held. The stream is a temporary, destroyed at the end of the statement,
// so the bytes are written out and the file closed before the caller reads it.
void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Copies the bytes rather than casting the pointer, since a char buffer promises neither alignment
// nor type. The caller must make sure that four bytes follow `at`; the layout test asserts the
// file's size first.
int32_t WordAt(const std::string& bytes, size_t at) {
  int32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

float FloatAt(const std::string& bytes, size_t at) {
  float v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// A 7 x 7 mesh of distinct pixel coordinates over a 100 x 80 area.
MeshGrid SevenBySeven() {
  // Zeroed first, so the entries outside the 7 x 7 nodes hold 0. The layout test relies on that
  // when it looks at an entry past the size.
  MeshGrid m = {};
  m.meshRows = m.meshColumns = 7;
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) {
      // No two nodes share an x or a y, so a swapped row and column or a wrong stride shows up.
      // Node (2, 5) is at x 5 * 16 + 2 = 82, y 2 * 12 + 5 + 0.5 = 29.5. The last column reaches
      // past the 100 wide area (node (6, 6) has x 102), so the file must also carry fractions
      // above 1.
      m.movedX[r * AUTO_MESH_STRIDE + c] = float(c * 16 + r);
      m.movedY[r * AUTO_MESH_STRIDE + c] = float(r * 12 + c) + 0.5f;
    }
  }
  return m;
}

// Gives each test an empty folder of its own under the temporary directory, removed again
// afterwards. Tests can therefore use fixed file names and count what is left in the folder.
class MeshFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("mesh_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that was cut short may have left under the same name, which would upset
    // the count of files below.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(MeshFiles, AMeshSavedOverOneAreaIsReadOverAnotherInItsProportions) {
  const fs::path path = folder_ / "seven.msh";
  const MeshGrid saved = SevenBySeven();
  // The coordinates go into the file as fractions of the area given here, x by its width and y by
  // its height, so that a reader can lay them over an area of another size.
  ASSERT_TRUE(MeshFileWrite(path.string(), saved, 100, 80));
  const std::string bytes = Bytes(path);
  ASSERT_EQ(bytes.size(), MESH_FILE_BYTES);
  EXPECT_EQ(WordAt(bytes, 0), 0);
  EXPECT_EQ(WordAt(bytes, 4), 7);
  EXPECT_EQ(WordAt(bytes, 8), 7);
  // Node (row 2, column 5) at entry 27 of each plane.
  EXPECT_FLOAT_EQ(FloatAt(bytes, 12 + 4 * 27), saved.movedX[27] / 100);
  // The y plane starts at 496, after the 12 byte header and the x plane of 484 bytes, which is 11
  // x 11 floats. The planes keep the full stride of 11 whatever the size of the mesh, so node (2,
  // 5) is at 2 * 11 + 5 = 27.
  EXPECT_FLOAT_EQ(FloatAt(bytes, 496 + 4 * 27), saved.movedY[27] / 80);
  EXPECT_EQ(FloatAt(bytes, 12 + 4 * 7), 0.0f) << "an entry past the size carries nothing";

  MeshGrid read = {};
  // Starts at another size, so that the 7 found after the read can only come from the file.
  read.meshRows = read.meshColumns = 5;
  // Both sides of the area are doubled, so each coordinate comes back doubled: x 82 is stored as
  // 0.82 and read as 164.
  ASSERT_EQ(MeshFileRead(path.string(), 200, 160, &read), MESH_FILE_OK);
  EXPECT_EQ(read.meshRows, 7);
  EXPECT_EQ(read.meshColumns, 7);
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) {
      const int at = r * AUTO_MESH_STRIDE + c;
      EXPECT_NEAR(read.movedX[at], 2 * saved.movedX[at], 1e-3) << r << ", " << c;
      EXPECT_NEAR(read.movedY[at], 2 * saved.movedY[at], 1e-3) << r << ", " << c;
    }
  }
}

TEST_F(MeshFiles, ADamagedFileIsRefusedAndTheMeshStays) {
  const fs::path good = folder_ / "good.msh";
  ASSERT_TRUE(MeshFileWrite(good.string(), SevenBySeven(), 100, 80));
  const std::string bytes = Bytes(good);
  // Makes a copy of the good file with the one word at `at` replaced; the good bytes stay as they
  // are for the next case.
  const auto with = [&](size_t at, int32_t word) {
    std::string b = bytes;
    std::memcpy(b.data() + at, &word, 4);
    return b;
  };
  // The word helper takes integers, so the float's bit pattern is carried over in one.
  const float nan = std::nanf("");
  int32_t nanWord;
  std::memcpy(&nanWord, &nan, 4);
  // The size cases change both header words: `with(8, n)` sets the columns and the `replace`
  // copies the rows word from a second altered copy. Rows and columns then agree, and the refusal
  // must come from the size itself; "rows unlike columns" alone tests the mismatch. The last case
  // damages node (6, 6), the last one a 7 x 7 mesh uses, so the check has to reach the end of the
  // y plane.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"one byte short", bytes.substr(0, MESH_FILE_BYTES - 1)},
      {"one byte long", bytes + '\0'},
      {"size 12", with(8, 12).replace(4, 4, with(4, 12).substr(4, 4))},
      {"size 4", with(8, 4).replace(4, 4, with(4, 4).substr(4, 4))},
      {"size past the planes", with(8, 1 << 20).replace(4, 4, with(4, 1 << 20).substr(4, 4))},
      {"rows unlike columns", with(8, 6)},
      {"not a number in y", with(496 + 4 * (6 * 11 + 6), nanWord)},
  };
  for (const auto& c : cases) {
    const fs::path path = folder_ / "bad.msh";
    Put(path, c.bytes);
    MeshGrid mesh = SevenBySeven();
    // A size unlike the file's, over filled planes, so that a partly stored header or plane would
    // show in the byte comparison.
    mesh.meshRows = mesh.meshColumns = 5;
    const MeshGrid before = mesh;
    EXPECT_EQ(MeshFileRead(path.string(), 10, 10, &mesh), MESH_FILE_DAMAGED) << c.what;
    EXPECT_EQ(std::memcmp(&mesh, &before, sizeof mesh), 0) << c.what;
  }
  MeshGrid mesh = {};
  // A path with no file and a path that is a folder are both reported as missing, which the caller
  // can tell apart from a damaged file.
  EXPECT_EQ(MeshFileRead((folder_ / "none.msh").string(), 1, 1, &mesh), MESH_FILE_MISSING);
  EXPECT_EQ(MeshFileRead(folder_.string(), 1, 1, &mesh), MESH_FILE_MISSING);
}

TEST_F(MeshFiles, AWriteThatFailsLeavesTheFileBeforeIt) {
  const fs::path path = folder_ / "kept.msh";
  ASSERT_TRUE(MeshFileWrite(path.string(), SevenBySeven(), 100, 80));
  const std::string before = Bytes(path);
  MeshGrid tooLarge = SevenBySeven();
  // One more than the 11 entries a plane's row has room for, so the write must be refused before
  // it touches the existing file.
  tooLarge.meshRows = tooLarge.meshColumns = 12;
  EXPECT_FALSE(MeshFileWrite(path.string(), tooLarge, 100, 80));
  EXPECT_EQ(Bytes(path), before);
  // A folder in the file's place cannot be replaced.
  fs::create_directories(folder_ / "taken.msh");
  EXPECT_FALSE(MeshFileWrite((folder_ / "taken.msh").string(), SevenBySeven(), 100, 80));
  EXPECT_TRUE(fs::is_directory(folder_ / "taken.msh"));
  // The two are kept.msh and the folder taken.msh. A temporary file left behind by either failed
  // write would make it three.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2)
      << "no file left beside them";
}

TEST(MeshCurves, APieceIsSampledByTheLengthOfItsControlPolygon) {
  // The expected counts follow the first two legs of the control polygon, each measured as |dx| +
  // |dy|: their sum over 5 is the number of pieces, at least 5, and the line has two points more
  // than that. For the third case the legs are 15 + 15 = 30 and 15 + 5 = 20, so 50 / 5 = 10 pieces
  // and 12 points.
  const struct {
    POINT p0, p1, p2, p3;
    size_t points;  // the start, one a piece, the end
  } cases[] = {
      {{0, 0}, {5, 0}, {10, 0}, {15, 0}, 7},      // legs 10: 2 pieces, raised to 5
      {{0, 0}, {10, 0}, {20, 0}, {30, 0}, 7},     // legs 20: 4, raised to 5
      {{0, 0}, {15, 15}, {30, 20}, {45, 10}, 12}, // legs 30 + 20: 10
      {{0, 0}, {50, 0}, {100, 0}, {150, 0}, 22},  // legs 100: 20
      {{3, 7}, {3, 57}, {3, 107}, {3, 157}, 22},  // the same upright
  };
  for (const auto& c : cases) {
    const std::vector<POINT> line = MeshBezierPoints(c.p0, c.p1, c.p2, c.p3);
    ASSERT_EQ(line.size(), c.points) << c.p3.x << ", " << c.p3.y;
    // The ends must be the control points exactly, without rounding, or neighbouring pieces of a
    // curve would not meet.
    EXPECT_EQ(line.front().x, c.p0.x);
    EXPECT_EQ(line.front().y, c.p0.y);
    EXPECT_EQ(line.back().x, c.p3.x);
    EXPECT_EQ(line.back().y, c.p3.y);
  }
  // Control points evenly on a line give evenly spaced samples, 7.5 apart here and rounded
  // half up, however far out.
  const std::vector<POINT> far =
      MeshBezierPoints({-300000, 5000}, {-200000, 5000}, {-100000, 5000}, {0, 5000});
  // Legs of 100000 + 100000 over 5 make 40000 pieces. Over a length of 300000 that puts the
  // samples 7.5 apart.
  ASSERT_EQ(far.size(), size_t(40000 + 2));
  for (size_t k = 1; k + 1 < far.size(); ++k) {
    // The integer form of 7.5 * k rounded half up: k = 1 gives 16 / 2 = 8, so -299992 for the
    // exact -299992.5. At k = 40000 the sample is already the end point 0, which the last entry
    // then repeats.
    EXPECT_EQ(far[k].x, -300000 + (15 * LONG(k) + 1) / 2) << k;
    EXPECT_EQ(far[k].y, 5000);
    // Stops at the first wrong sample, as one fault would otherwise be reported up to 40000 times.
    if (HasFailure()) break;
  }
  // A bent piece passes through its midpoint (p0 + 3 p1 + 3 p2 + p3) / 8.
  const std::vector<POINT> bent = MeshBezierPoints({0, 0}, {0, 80}, {80, 80}, {80, 0});
  ASSERT_EQ(bent.size(), size_t(32 + 2));
  // Entry 16 of 32 pieces is the curve's middle: x (0 + 0 + 3 * 80 + 80) / 8 = 40 and y (0 + 3 *
  // 80 + 3 * 80 + 0) / 8 = 60.
  EXPECT_EQ(bent[16].x, 40);
  EXPECT_EQ(bent[16].y, 60);
}

using MeshDialog = EffectDialogTest;

// A press, moves and a release at client points of the preview, as the preview hears them.
void Mouse(HWND dialog, UINT message, POINT at) {
  // Sent, not posted, so the dialog has dealt with the message when this returns and the tests can
  // look at the mesh at once.
  SendMessageA(GetDlgItem(dialog, FXD_SOURCE_VIEW), message,
               message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(at.x, at.y));
}

// Reads the mesh as it is now, in pixels of the work area. A point taken before a drag, a change
// of size or another list entry is out of date afterwards, and once OK has turned the mesh into
// fractions the result means nothing.
POINT NodeOnScreen(CEffectDlg12118* dlg, int r, int c) {
  const int at = r * AUTO_MESH_STRIDE + c;
  return dlg->ScreenOf(dlg->mesh->movedX[at], dlg->mesh->movedY[at]);
}

// The mesh's node in pixels of the work area that a drag to the client point makes.
float DraggedX(CEffectDlg12118* dlg, POINT p, POINT origin) {
  // Undoes the preview's scaling, with `origin` being the screen point of the area's (0, 0). If an
  // area 640 wide were shown 320 wide, a point 30 to the right of the origin would be x 60. The
  // division is done in double and narrowed once at the end.
  return float(double(p.x - origin.x) * dlg->areaWidth / dlg->previewWidth);
}

// Expects the n nodes of a side at equal steps, rounded down. A width of 160 gives 0, 40, 80, 120,
// 160 for n = 5, and starts 0, 26, 53 for n = 7. The size assertions leave this helper only; the
// calling test goes on.
void ExpectRegular(const MeshGrid& m, int n, int w, int h) {
  ASSERT_EQ(m.meshRows, n);
  ASSERT_EQ(m.meshColumns, n);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      EXPECT_EQ(m.movedX[r * AUTO_MESH_STRIDE + c], std::floor(double(w) / (n - 1) * c));
      EXPECT_EQ(m.movedY[r * AUTO_MESH_STRIDE + c], std::floor(double(h) / (n - 1) * r));
    }
  }
}

// CB_GETLBTEXT is given no buffer length, so the entries read here must stay below 64 characters.
std::string ListTextOf(HWND dialog, int index) {
  char text[64] = {};
  SendDlgItemMessageA(dialog, FXD_MESH_LIST, CB_GETLBTEXT, WPARAM(index), LPARAM(text));
  return text;
}

// Setting the selection from code sends no notification, so the CBN_SELCHANGE that a user's choice
// would cause is sent by hand. Without it the dialog would not load the entry.
void ChooseEntry(HWND dialog, int index) {
  SendDlgItemMessageA(dialog, FXD_MESH_LIST, CB_SETCURSEL, WPARAM(index), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_MESH_LIST, CBN_SELCHANGE),
               LPARAM(GetDlgItem(dialog, FXD_MESH_LIST)));
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

TEST_F(MeshDialog, OpensOnTheRegularGridAndDragsOnlyItsInnerNodes) {
  CImageDocument* doc = OpenPhoto(160, 120);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  auto* warp = new CEffect12118(doc);
  // The checks run in a callback. Without this flag the test would also pass if the dialog never
  // opened.
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = dynamic_cast<CEffectDlg12118*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    ran = true;
    // The mesh spans the area as the effect's does: the last node one past the last pixel.
    EXPECT_EQ(dlg->areaWidth, 160);
    EXPECT_EQ(dlg->areaHeight, 120);
    ExpectRegular(warp->mesh, 5, 160, 120);
    // The slider counts the cells along a side, one less than the nodes: 4 stands for a 5 x 5
    // mesh.
    EXPECT_EQ(SliderGetValue(dialog, FXD_MESH_SIZE), 4);
    EXPECT_EQ(ListTextOf(dialog, 0), "Regular grid");
    EXPECT_EQ(SendDlgItemMessageA(dialog, FXD_MESH_LIST, CB_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(Enabled(dialog, FXD_MESH_DELETE));
    EXPECT_FALSE(Enabled(dialog, FXD_PREVIEW_1)) << "the preview follows by itself";
    Serve();

    // No border node moves, however it is pressed.
    const MeshGrid before = warp->mesh;
    // Two opposite corners, a node of the top edge and one of the left edge.
    for (const POINT corner : {NodeOnScreen(dlg, 0, 0), NodeOnScreen(dlg, 0, 2),
                               NodeOnScreen(dlg, 4, 4), NodeOnScreen(dlg, 2, 0)}) {
      Mouse(dialog, WM_LBUTTONDOWN, corner);
      Mouse(dialog, WM_MOUSEMOVE, {corner.x + 9, corner.y + 9});
      Mouse(dialog, WM_LBUTTONUP, {corner.x + 9, corner.y + 9});
      EXPECT_EQ(dlg->dragging, 0);
    }
    EXPECT_EQ(std::memcmp(&warp->mesh, &before, sizeof before), 0);

    // An inner node follows the pointer, grabbed anywhere in its box.
    const POINT origin = dlg->ScreenOf(0, 0);
    const POINT node = NodeOnScreen(dlg, 1, 1);
    // Cleared so that the 1 found after the release must come from this drag.
    dlg->pending = 0;
    // Pressed 3 to the right of the node and 4 above it. The offset is not kept: the node ends
    // under the pointer itself, as the expected values below are worked out from `to` alone.
    Mouse(dialog, WM_LBUTTONDOWN, {node.x + 3, node.y - 4});
    EXPECT_EQ(dlg->dragging, 1);
    const POINT to = {node.x + 17, node.y + 11};
    Mouse(dialog, WM_MOUSEMOVE, {node.x + 8, node.y + 2});
    Mouse(dialog, WM_LBUTTONUP, to);
    EXPECT_EQ(dlg->dragging, 0);
    EXPECT_EQ(dlg->pending, 1);
    // Entry 12 is node (1, 1), at 1 * 11 + 1.
    EXPECT_FLOAT_EQ(warp->mesh.movedX[12], DraggedX(dlg, to, origin));
    EXPECT_FLOAT_EQ(warp->mesh.movedY[12],
                    float(double(to.y - origin.y) * dlg->areaHeight / dlg->previewHeight));
    Serve();

    // Dropped exactly onto its right neighbour's x, the two are held 1 apart.
    const POINT next = NodeOnScreen(dlg, 2, 2);
    const POINT onto = {next.x + 30, next.y};
    // Puts the right neighbour, node (2, 3), by hand at the very x that the drop will give node
    // (2, 2), as a drag in whole screen pixels might not hit it exactly.
    warp->mesh.movedX[2 * AUTO_MESH_STRIDE + 3] = DraggedX(dlg, onto, origin);
    Mouse(dialog, WM_LBUTTONDOWN, next);
    Mouse(dialog, WM_LBUTTONUP, onto);
    EXPECT_EQ(std::fabs(warp->mesh.movedX[2 * AUTO_MESH_STRIDE + 3] -
                        warp->mesh.movedX[2 * AUTO_MESH_STRIDE + 2]),
              1.0f);
    Serve();
    EXPECT_EQ(DialogShot(dialog, "dialog_12118_dragged"), "");

    // A larger grid is regular again, the regular entry chosen.
    SlideItem(dialog, FXD_MESH_SIZE, 6);
    ExpectRegular(warp->mesh, 7, 160, 120);
    EXPECT_EQ(SendDlgItemMessageA(dialog, FXD_MESH_LIST, CB_GETCURSEL, 0, 0), 0);
    // Which nodes count as border must follow the current size: a 5 x 5 grid has no row 5, and in
    // a 7 x 7 grid it is the last inner row.
    const POINT inner = NodeOnScreen(dlg, 5, 5);
    Mouse(dialog, WM_LBUTTONDOWN, inner);
    EXPECT_EQ(dlg->dragging, 1) << "row 5 of 7 is inner";
    Mouse(dialog, WM_LBUTTONUP, {inner.x - 5, inner.y});
    Serve();
    Tick(FXD_DELAY);
    // Cancelled after several drags and a preview, so the checks below show that none of it
    // reached the document or the settings.
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(warp, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
  EXPECT_EQ(Bytes(Settings()).find("MeshFile"), std::string::npos)
      << "the chosen entry is kept on OK only";
}

TEST_F(MeshDialog, ThePreviewOfAnAreaShownReducedFollowsADraggedNode) {
  CImageDocument* doc = OpenPhoto(640, 480);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = dynamic_cast<CEffectDlg12118*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    Serve();
    // The preview image is read after the messages are served and the delay has passed, here for
    // the regular grid and again after the drag, so the two can be compared.
    Tick(FXD_DELAY);
    ASSERT_NE(dlg->previewImage, nullptr);
    const std::vector<uint8_t> regular = ImageBytes(dlg->previewImage);
    const POINT node = NodeOnScreen(dlg, 2, 2);
    Mouse(dialog, WM_LBUTTONDOWN, node);
    Mouse(dialog, WM_LBUTTONUP, {node.x + 30, node.y - 20});
    Serve();
    Tick(FXD_DELAY);
    EXPECT_NE(ImageBytes(dlg->previewImage), regular) << "the preview shows the warp";
    EXPECT_EQ(dlg->pending, 0);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(new CEffect12118(doc), RUN_INTERACTIVE), 0);
}

TEST_F(MeshDialog, OkAppliesTheDraggedMeshAsTheEffectDoesAndUndoes) {
  CImageDocument* doc = OpenPhoto(120, 90);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  auto* warp = new CEffect12118(doc);
  MeshGrid handed = {};
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = dynamic_cast<CEffectDlg12118*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    Serve();
    const POINT node = NodeOnScreen(dlg, 2, 2);
    Mouse(dialog, WM_LBUTTONDOWN, node);
    // To the right and upwards, so the centre node, which starts at half the width and height,
    // must end with x above 0.5 and y below it.
    Mouse(dialog, WM_LBUTTONUP, {node.x + 12, node.y - 9});
    Serve();
    Tick(FXD_DELAY);
    ClickItem(dialog, IDOK);
    // Copied after OK, when the mesh holds fractions, and while the callback can still reach the
    // effect.
    handed = warp->mesh;
    Serve();
  });
  EXPECT_EQ(RunCommand(warp, RUN_INTERACTIVE), 1);
  const std::vector<uint8_t> warped = ImageBytes(doc->record->objects->bitmap);
  EXPECT_NE(warped, photo);
  // Handed over in fractions of the area, the moved node inside it.
  EXPECT_GT(handed.movedX[2 * AUTO_MESH_STRIDE + 2], 0.5f);
  EXPECT_LT(handed.movedY[2 * AUTO_MESH_STRIDE + 2], 0.5f);
  // Entry 4 is the top right node, at x 120 of 120, so its fraction is exactly 1.
  EXPECT_FLOAT_EQ(handed.movedX[4], 1.0f);
  EXPECT_NE(Bytes(Settings()).find("MeshFile=Regular grid"), std::string::npos);

  CImageDocument* direct = OpenPhoto(120, 90);
  auto* same = new CEffect12118(direct);
  // Gives a second effect the same fractions on a fresh copy of the photo and runs it with no
  // dialog callback set up. Equal pixels show that the dialog adds nothing of its own to the
  // result.
  same->mesh = handed;
  EXPECT_EQ(RunCommand(same, 2), 1);
  EXPECT_EQ(ImageBytes(direct->record->objects->bitmap), warped);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), warped);
}

TEST_F(MeshDialog, MeshesAreSavedChosenRefusedAndDeletedThroughTheList) {
  CImageDocument* doc = OpenPhoto(100, 80);
  ASSERT_NE(doc, nullptr);
  auto* warp = new CEffect12118(doc);
  // The mesh dialog, its window and the dragged mesh are kept out here because the test goes on
  // through three callbacks: the mesh dialog, the save dialog over it, and the mesh dialog again.
  CEffectDlg12118* dlg = nullptr;
  HWND meshDialog = 0;
  MeshGrid dragged = {};
  std::string folder;
  WhenTheDialogRuns([&](HWND dialog) {
    meshDialog = dialog;
    dlg = dynamic_cast<CEffectDlg12118*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    folder = dlg->meshFolder;
    Serve();
    const POINT node = NodeOnScreen(dlg, 1, 3);
    Mouse(dialog, WM_LBUTTONDOWN, node);
    Mouse(dialog, WM_LBUTTONUP, {node.x - 7, node.y + 6});
    dragged = warp->mesh;
    // Posted, not sent: the save dialog runs its own message loop, and a sent click would not
    // return to this callback until that dialog had closed.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_MESH_SAVE, BN_CLICKED), 0);
  });
  // The save dialog opens in the mesh folder on the entry's text.
  WhenTheDialogRuns([&](HWND files) {
    char name[64] = {};
    GetDlgItemTextA(files, edt1, name, sizeof name);
    EXPECT_STREQ(name, "Regular grid");
    // Typed without an extension; the file is expected as wave.msh.
    SetDlgItemTextA(files, edt1, "wave");
    ClickItem(files, IDOK);
    Serve();
  });
  const auto thenInTheList = [&](HWND dialog) {
    // The third callback must find the first dialog again, not a new one.
    ASSERT_EQ(dialog, meshDialog);
    ASSERT_TRUE(fs::exists(folder + "wave.msh")) << (g_boxes.empty() ? "" : g_boxes.back());
    EXPECT_EQ(fs::file_size(folder + "wave.msh"), MESH_FILE_BYTES);
    EXPECT_EQ(ListTextOf(dialog, 1), "wave.msh");
    EXPECT_EQ(SendDlgItemMessageA(dialog, FXD_MESH_LIST, CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Enabled(dialog, FXD_MESH_DELETE));
    // Compares within a tolerance because the file stores fractions: dividing by the area and
    // multiplying back in float need not give the same bits. All entries of the planes are
    // compared, those outside the mesh too.
    const auto near = [&](const MeshGrid& a, const MeshGrid& b) {
      for (int i = 0; i < AUTO_MESH_NODES; ++i)
        if (std::fabs(a.movedX[i] - b.movedX[i]) > 1e-3 ||
            std::fabs(a.movedY[i] - b.movedY[i]) > 1e-3)
          return false;
      return a.meshRows == b.meshRows;
    };
    EXPECT_TRUE(near(warp->mesh, dragged)) << "the saved file read back";

    // The regular entry lays the grid out and disables Delete; the file brings the mesh back.
    ChooseEntry(dialog, 0);
    ExpectRegular(warp->mesh, 5, 100, 80);
    EXPECT_FALSE(Enabled(dialog, FXD_MESH_DELETE));
    dlg->pending = 0;
    ChooseEntry(dialog, 1);
    EXPECT_TRUE(near(warp->mesh, dragged));
    EXPECT_EQ(dlg->pending, 1);
    EXPECT_TRUE(Enabled(dialog, FXD_MESH_DELETE));

    // A damaged file is refused with a message and the mesh stays.
    std::string bad = Bytes(folder + "wave.msh");
    // Twelve nodes a side do not fit the planes, so the reader refuses this file although its
    // length is right.
    const int32_t twelve = 12;
    std::memcpy(bad.data() + 4, &twelve, 4);
    std::memcpy(bad.data() + 8, &twelve, 4);
    Put(folder + "bent.msh", bad);
    ChooseEntry(dialog, 0);
    // The list reread with the new file in it.
    dlg->RefreshMeshList();
    // Looked up by its text, searching from the top, so the test does not depend on where the list
    // sorts the new file.
    const LRESULT bent = SendDlgItemMessageA(dialog, FXD_MESH_LIST, CB_FINDSTRINGEXACT,
                                             WPARAM(-1), LPARAM("bent.msh"));
    ASSERT_NE(bent, CB_ERR);
    const MeshGrid before = warp->mesh;
    // Emptied so that the one message counted below is the one for this file.
    g_boxes.clear();
    ChooseEntry(dialog, int(bent));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("bent.msh"), std::string::npos) << g_boxes[0];
    EXPECT_EQ(std::memcmp(&warp->mesh, &before, sizeof before), 0);

    // Delete takes the chosen file away, and the list goes back to the regular grid.
    ChooseEntry(dialog, int(SendDlgItemMessageA(dialog, FXD_MESH_LIST, CB_FINDSTRINGEXACT,
                                                WPARAM(-1), LPARAM("wave.msh"))));
    // The chosen file goes and bent.msh stays, so Delete acts on the selection and not on the
    // whole folder.
    ClickItem(dialog, FXD_MESH_DELETE);
    EXPECT_FALSE(fs::exists(folder + "wave.msh"));
    EXPECT_TRUE(fs::exists(folder + "bent.msh"));
    EXPECT_EQ(SendDlgItemMessageA(dialog, FXD_MESH_LIST, CB_FINDSTRINGEXACT, WPARAM(-1),
                                  LPARAM("wave.msh")),
              CB_ERR);
    EXPECT_EQ(SendDlgItemMessageA(dialog, FXD_MESH_LIST, CB_GETCURSEL, 0, 0), 0);
    ExpectRegular(warp->mesh, 5, 100, 80);
    // A typed name never leads out of the mesh folder.
    Put(folder + "../outside.msh", bad);
    // The file is really there, one folder up, so finding it afterwards proves that Delete refused
    // the name rather than missed the file.
    SetDlgItemTextA(dialog, FXD_MESH_LIST, "../outside.msh");
    ClickItem(dialog, FXD_MESH_DELETE);
    EXPECT_TRUE(fs::exists(folder + "../outside.msh"));
  };
  WhenTheDialogRuns([&](HWND dialog) {
    // A failed assertion in there returns from that function only, so Cancel is still clicked and
    // the dialog does not stay open.
    thenInTheList(dialog);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(warp, RUN_INTERACTIVE), 0);
  EXPECT_NE(meshDialog, HWND(0));
}

// The entry chosen on OK comes back with its file read at the next opening.
TEST_F(MeshDialog, TheNextDialogOpensOnTheMeshChosenLast) {
  CImageDocument* doc = OpenPhoto(100, 80);
  ASSERT_NE(doc, nullptr);
  std::string folder;
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = dynamic_cast<CEffectDlg12118*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    folder = dlg->meshFolder;
    // Creates the folder if it is not there yet, since the file is written directly and not
    // through the dialog's Save.
    fs::create_directories(folder);
    MeshGrid seven = SevenBySeven();
    ASSERT_TRUE(MeshFileWrite(folder + "seven.msh", seven, 100, 80));
    // The list does not know of a file put in the folder behind its back until it is read again.
    // The file is then entry 1, after the regular grid.
    dlg->RefreshMeshList();
    ChooseEntry(dialog, 1);
    // The slider takes its place from the file: 7 nodes a side are value 6.
    EXPECT_EQ(SliderGetValue(dialog, FXD_MESH_SIZE), 6);
    Serve();
    ClickItem(dialog, IDOK);
    Serve();
  });
  EXPECT_EQ(RunCommand(new CEffect12118(doc), RUN_INTERACTIVE), 1);
  // A new effect, so the 7 x 7 mesh found in it must come from the remembered entry and its file.
  auto* again = new CEffect12118(doc);
  WhenTheDialogRuns([&](HWND dialog) {
    EXPECT_EQ(ListTextOf(dialog, int(SendDlgItemMessageA(dialog, FXD_MESH_LIST, CB_GETCURSEL,
                                                         0, 0))),
              "seven.msh");
    EXPECT_EQ(again->mesh.meshRows, 7);
    EXPECT_EQ(SliderGetValue(dialog, FXD_MESH_SIZE), 6);
    // Saved and read over the same 100 wide area, so node (2, 5) is back at its pixel x of 82.
    EXPECT_NEAR(again->mesh.movedX[2 * AUTO_MESH_STRIDE + 5], (5 * 16 + 2) / 100.0f * 100, 1e-3);
    EXPECT_TRUE(Enabled(dialog, FXD_MESH_DELETE));
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(again, RUN_INTERACTIVE), 0);
}

}  // namespace
