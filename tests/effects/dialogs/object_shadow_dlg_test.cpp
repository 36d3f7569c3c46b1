// The shadow dialog in the running application: the distances shown in the document's unit and
// read back in pixels, held to the selection's size, a distance typed into one field given to
// the other while they are linked; Cancel after a preview leaving no shadow; OK taking over the
// preview's shadows, which one undo takes away; a change dropping a preview's shadows, or making
// them again while the preview is live.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/commands/command.h"
#include "document/commands/object_shadow_command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "effects/dialogs/object_shadow_dlg.h"
#include "foundation/units.h"
#include "platform/user/input.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "ui/controls/value_field_api.h"

namespace {

class ShadowDialog : public EffectDialogTest {
 protected:
  // A 64 x 48 photo with a selected 20 x 16 object.
  CImageDocument* WithObject() {
    CImageDocument* doc = OpenPhoto(64, 48);
    if (!doc) return nullptr;
    AddObjectOverLockedBase(doc, ImageNewFilled(IMG_RGB24, 20, 16, 200),
                            ImageNewFilled(IMG_MASK8, 20, 16, 255));
    doc->record->objects->next->selected = 1;
    return doc;
  }
};

std::vector<std::string> Names(CImageDocument* doc) {
  std::vector<std::string> names;
  for (const ObjectNode* n = doc->record->objects->next; n; n = n->next) names.push_back(n->name);
  return names;
}

TEST_F(ShadowDialog, LinkedDistancesFollowEachOtherWithinTheSelection) {
  CImageDocument* doc = WithObject();
  ASSERT_NE(doc, nullptr);
  auto* command = new CObjectShadowCommand(doc);
  command->params.offsetX = 5;
  command->params.offsetY = 50;  // more than the selection's height
  command->params.linkXY = 1;
  // Shown in the document's unit, read back in pixels, held to the selection's size.
  WhenTheDialogRuns([&](HWND dialog) {
    EXPECT_EQ(std::lround(VfGetValue(dialog, SHD_OFFSET_X, UNIT_PIXEL)), 5);
    EXPECT_EQ(std::lround(VfGetValue(dialog, SHD_OFFSET_Y, UNIT_PIXEL)), 16);
    ClickItem(dialog, IDCANCEL);
  });
  ASSERT_EQ(ShadowDialogRun(command), 0);
  doc->SetUnitX(UNIT_PIXEL);
  doc->SetUnitY(UNIT_PIXEL);
  WhenTheDialogRuns([&](HWND dialog) {
    TypeInto(dialog, SHD_OFFSET_X, "9");
    EXPECT_EQ(std::lround(VfGetValue(dialog, SHD_OFFSET_Y, UNIT_PIXEL)), 9);
    ClickItem(dialog, IDOK);
  });
  ASSERT_EQ(ShadowDialogRun(command), 1);
  EXPECT_EQ(command->params.offsetX, 9);
  EXPECT_EQ(command->params.offsetY, 9);
  delete command;
}

TEST_F(ShadowDialog, CancelAfterAPreviewLeavesNoShadowAndOkKeepsItOnce) {
  CImageDocument* doc = WithObject();
  ASSERT_NE(doc, nullptr);
  for (const int ok : {0, 1}) {
    WhenTheDialogRuns([&](HWND dialog) {
      ClickItem(dialog, SHD_PREVIEW);
      EXPECT_EQ(Names(doc).size(), 2u) << "the preview's shadow is in the document";
      ClickItem(dialog, ok ? IDOK : IDCANCEL);
    });
    EXPECT_EQ(RunCommand(new CObjectShadowCommand(doc), RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND), ok);
    EXPECT_EQ(Names(doc).size(), ok ? 2u : 1u);
  }
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Names(doc).size(), 1u);
}

TEST_F(ShadowDialog, AChangeDropsTheShadowsOfAPreviewOrRendersThemAgainWhenLive) {
  CImageDocument* doc = WithObject();
  ASSERT_NE(doc, nullptr);
  const auto shadowX = [&] { return doc->record->objects->next->rect.x0; };
  WhenTheDialogRuns([&](HWND dialog) {
    ClickItem(dialog, SHD_PREVIEW);
    ASSERT_EQ(Names(doc).size(), 2u);
    ClickItem(dialog, int(SHD_DIRECTION_FIRST) + SHADOW_RIGHT_UP);
    EXPECT_EQ(Names(doc).size(), 1u) << "a preview of other values goes";
    ClickItem(dialog, SHD_LIVE);
    ASSERT_EQ(Names(doc).size(), 2u);
    EXPECT_GT(shadowX(), 0) << "right of the object";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, SHD_PREVIEW)));
    ClickItem(dialog, int(SHD_DIRECTION_FIRST) + SHADOW_LEFT_UP);
    EXPECT_EQ(Names(doc).size(), 2u);
    EXPECT_LT(shadowX(), 0) << "left of it";
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(RunCommand(new CObjectShadowCommand(doc), RUN_INTERACTIVE | RUN_COMMIT), 1);
  EXPECT_EQ(Names(doc).size(), 2u);
  EXPECT_LT(shadowX(), 0);
}

}  // namespace
