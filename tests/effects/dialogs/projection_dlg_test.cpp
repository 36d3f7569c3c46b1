// The dialogs of the four-corner effects: the box opened unturned with its front face, the
// sliders turning it and a click choosing a visible face or none; the corner view opened on the
// unit square, a drag's axis, the perspective and shear rules, a mode switch, a portrait frame
// and Cancel; their looks; and the box's main road through OK, Undo and Redo.
#include <gtest/gtest.h>

#include <vector>

#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/projection_dlgs.h"
#include "effects/projection_effects.h"
#include "foundation/ui/slider.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"

namespace {

using ProjectionDialogs = EffectDialogTest;

// A press, moves and a release of the left button at points of the view item `view`'s client
// coordinates, as the dialog hears them.
void Mouse(HWND dialog, UINT message, POINT inView) {
  ::MapWindowPoints(::GetDlgItem(dialog, FXD_CORNER_VIEW), dialog, &inView, 1);
  SendMessageA(dialog, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
               MAKELPARAM(inView.x, inView.y));
}

// The middle of a face of the box as its view draws it, in the view's client coordinates.
POINT FaceMiddle(HWND dialog, CEffect12171* cube, int face) {
  float points[24];
  CEffect12171::ProjectPoints(cube->projection, 8, cube->cubeX, cube->cubeY, cube->cubeZ, points);
  cube->ScalePoints(points);
  RECT client;
  ::GetClientRect(::GetDlgItem(dialog, FXD_CORNER_VIEW), &client);
  int order[4];
  CEffect12171::GetCornerOrder(face, order);
  float x = 0, y = 0;
  for (int k : order) x += points[k] / 4, y += points[8 + k] / 4;
  return {(client.right - 20) / 2 + int(x) + 10, client.bottom / 2 + int(y)};
}

TEST_F(ProjectionDialogs, TheBoxTurnsByItsSlidersAndTakesTheFaceClicked) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  auto* cube = new CEffect12171(doc);
  cube->turn = 20, cube->tilt = 10, cube->face = 3, cube->fitToArea = 1;
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg* dlg = EffectDialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    ran = true;
    // Unturned, face 0 and no fit, only the front face shown.
    EXPECT_EQ(cube->turn, 0);
    EXPECT_EQ(cube->tilt, 0);
    EXPECT_EQ(cube->face, 0);
    EXPECT_EQ(cube->fitToArea, 0);
    EXPECT_EQ(SliderGetValue(dialog, FXD_BOX_TURN), 0);
    EXPECT_EQ(SliderGetValue(dialog, FXD_BOX_TILT), 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_CORNER_FIT), UINT(BST_UNCHECKED));
    RECT view;
    ::GetClientRect(::GetDlgItem(dialog, FXD_CORNER_VIEW), &view);
    EXPECT_EQ(cube->previewScale, int((view.bottom - 35) * 0.5f));
    Serve();
    Mouse(dialog, WM_LBUTTONDOWN, FaceMiddle(dialog, cube, 0));
    EXPECT_EQ(cube->face, 0);
    Serve();
    // Turned to -30 the right-hand face shows; a click there chooses it.
    dlg->pending = 0;
    SlideItem(dialog, FXD_BOX_TURN, -30);
    EXPECT_EQ(cube->turn, -30);
    EXPECT_NEAR(cube->GetAngle1(), -30, 1e-4);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    Mouse(dialog, WM_LBUTTONDOWN, FaceMiddle(dialog, cube, 1));
    EXPECT_EQ(cube->face, 1);
    Serve();
    EXPECT_EQ(DialogShot(dialog, "dialog_12171_turned"), "");
    // Outside every face the face stays, and the preview is still asked.
    dlg->pending = 0;
    Mouse(dialog, WM_LBUTTONDOWN, {2, 2});
    EXPECT_EQ(cube->face, 1);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    CheckDlgButton(dialog, FXD_CORNER_FIT, BST_CHECKED);
    ClickItem(dialog, FXD_CORNER_FIT);
    EXPECT_EQ(cube->fitToArea, 1);
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(cube->turn, 0);
    EXPECT_EQ(cube->face, 0);
    EXPECT_EQ(cube->fitToArea, 0);
    EXPECT_EQ(SliderGetValue(dialog, FXD_BOX_TURN), 0);
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(cube, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

// The preview's result, handed over on OK, is what the Do makes: paper round the face.
TEST_F(ProjectionDialogs, TheBoxAppliesWhatItShowsAndUndoes) {
  CImageDocument* doc = OpenPhoto(90, 70);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg* dlg = EffectDialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    SlideItem(dialog, FXD_BOX_TURN, 40);
    Serve();
    Tick(FXD_DELAY);
    SlideItem(dialog, FXD_BOX_TILT, 30);
    Serve();
    Tick(FXD_DELAY);
    EXPECT_EQ(dlg->pending, 0);
    EXPECT_EQ(dlg->resultCurrent, 1);
    ClickItem(dialog, IDOK);
    Serve();
  });
  EXPECT_EQ(RunCommand(new CEffect12171(doc), 7), 1);
  const std::vector<uint8_t> boxed = ImageBytes(doc->record->objects->bitmap);
  EXPECT_NE(boxed, photo);
  // The same as the effect made with those values and run without its dialog.
  CImageDocument* direct = OpenPhoto(90, 70);
  auto* cube = new CEffect12171(direct);
  cube->turn = 40;
  cube->tilt = 30;
  EXPECT_EQ(RunCommand(cube, 2), 1);
  EXPECT_EQ(ImageBytes(direct->record->objects->bitmap), boxed);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), boxed);
}

// The view's point of a corner of the effect.
POINT CornerPoint(HWND dialog, CEffect12172* quad, int corner) {
  RECT client;
  ::GetClientRect(::GetDlgItem(dialog, FXD_CORNER_VIEW), &client);
  return {(client.right - 1) * 24 / 100 + int(quad->cornerX[corner]),
          (client.bottom - 1) * 24 / 100 + int(quad->cornerY[corner])};
}

POINT Plus(POINT p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

TEST_F(ProjectionDialogs, CornersMoveByTheirModesRules) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  auto* quad = new CEffect12172(doc);
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = static_cast<CEffectDlg12172*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    ran = true;
    RECT view;
    ::GetClientRect(::GetDlgItem(dialog, FXD_CORNER_VIEW), &view);
    const int c = (view.bottom - 1) / 2;
    EXPECT_EQ(quad->referenceSize, c);
    EXPECT_EQ(quad->dragMode, FXD_MODE_PERSPECTIVE);
    EXPECT_EQ(quad->fitToArea, 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_BOX_TILT), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_CORNER_FIT), UINT(BST_CHECKED));
    // A landscape frame: the square's width, centred down.
    const float g = float(c) * 60 / 80;
    const int top = int(c - g) / 2;
    const float frameX[4] = {0, float(c), float(c), 0};
    const float frameY[4] = {float(top), float(top), top + g, top + g};
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(quad->cornerX[i], frameX[i]) << i;
      EXPECT_FLOAT_EQ(quad->cornerY[i], frameY[i]) << i;
    }
    Serve();
    // Perspective: the top-left corner down takes the bottom-left up as far...
    const int y0 = int(quad->cornerY[0]), y3 = int(quad->cornerY[3]);
    POINT at = CornerPoint(dialog, quad, 0);
    Mouse(dialog, WM_LBUTTONDOWN, at);
    Mouse(dialog, WM_MOUSEMOVE, Plus(at, 0, 5));
    EXPECT_EQ(int(quad->cornerY[0]), y0 + 5);
    EXPECT_EQ(int(quad->cornerY[3]), y3 - 5);
    EXPECT_FLOAT_EQ(quad->cornerX[0], 0);
    // ... and stops before they meet.
    const int gap = y3 - y0 - 10;
    Mouse(dialog, WM_MOUSEMOVE, Plus(at, 0, 5 + (gap + 1) / 2 + 1));
    EXPECT_EQ(int(quad->cornerY[0]), y0 + 5);
    EXPECT_LT(quad->cornerY[0], quad->cornerY[3]);
    dlg->pending = 0;
    Mouse(dialog, WM_LBUTTONUP, at);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    // A drag begun mostly across stays across.
    at = CornerPoint(dialog, quad, 1);
    const float y1 = quad->cornerY[1], x1 = quad->cornerX[1];
    Mouse(dialog, WM_LBUTTONDOWN, at);
    Mouse(dialog, WM_MOUSEMOVE, Plus(at, -4, 1));
    Mouse(dialog, WM_MOUSEMOVE, Plus(at, -6, 12));
    EXPECT_EQ(quad->cornerY[1], y1);
    EXPECT_EQ(int(quad->cornerX[1]), int(x1) - 6);
    EXPECT_EQ(int(quad->cornerX[0]), 6);
    Mouse(dialog, WM_LBUTTONUP, at);
    EXPECT_EQ(DialogShot(dialog, "dialog_12172_dragged"), "");
    // Shear: the switch puts the corners back on the frame; the top-right corner to the right
    // takes the top-left along.
    ClickItem(dialog, FXD_BOX_TURN);
    EXPECT_EQ(quad->dragMode, FXD_MODE_SHEAR);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(quad->cornerX[i], frameX[i]) << i;
      EXPECT_FLOAT_EQ(quad->cornerY[i], frameY[i]) << i;
    }
    at = CornerPoint(dialog, quad, 1);
    Mouse(dialog, WM_LBUTTONDOWN, at);
    Mouse(dialog, WM_MOUSEMOVE, Plus(at, 8, 0));
    EXPECT_GE(quad->cornerX[1], float(c + 8));
    EXPECT_GE(quad->cornerX[0], 8.0f);
    EXPECT_FLOAT_EQ(quad->cornerX[0] - frameX[0], quad->cornerX[1] - frameX[1]);
    EXPECT_FLOAT_EQ(quad->cornerX[2], frameX[2]);
    Mouse(dialog, WM_LBUTTONUP, at);
    Serve();
    // Cancel gives back the corners in percent.
    ClickItem(dialog, IDCANCEL);
    const float x[4] = {0, 100, 100, 0}, y[4] = {0, 0, 100, 100};
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(quad->cornerX[i], x[i]) << i;
      EXPECT_FLOAT_EQ(quad->cornerY[i], y[i]) << i;
    }
  });
  EXPECT_EQ(RunCommand(quad, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

TEST_F(ProjectionDialogs, APortraitFrameIsNarrowerThanTheSquareAndCentred) {
  CImageDocument* doc = OpenPhoto(40, 80);
  ASSERT_NE(doc, nullptr);
  auto* quad = new CEffect12172(doc);
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    ran = true;
    const float c = float(quad->referenceSize), f = c * 40 / 80;
    const float left = float(int(c - f) / 2);
    EXPECT_FLOAT_EQ(quad->cornerX[0], left);
    EXPECT_FLOAT_EQ(quad->cornerX[1], left + f);
    EXPECT_FLOAT_EQ(quad->cornerY[0], 0);
    EXPECT_FLOAT_EQ(quad->cornerY[3], c);
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(quad, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

}  // namespace
