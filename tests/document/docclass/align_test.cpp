// Lining up the selected groups: the dialog's flag word, the reference and the image as
// targets, the grid snap, the recorded call and the undo of the rects.
#include <gtest/gtest.h>

#include <cmath>

#include "document/commands/align_command.h"
#include "document/commands/undo_commands.h"
#include "document/dialogs/align_dialog.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/object_node.h"
#include "foundation/units.h"
#include "tests/document/docclass/object_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

using Align = ObjectCommandTest;

constexpr uint32_t Box(int id) { return 1u << (id - ALIGN_BOX_LEFT); }

TEST(AlignBoxes, GiveTheFlagWord) {
  EXPECT_EQ(AlignFlagsOf(Box(ALIGN_BOX_LEFT)), 1);
  EXPECT_EQ(AlignFlagsOf(Box(ALIGN_BOX_CENTRE_X)), 3);
  EXPECT_EQ(AlignFlagsOf(Box(ALIGN_BOX_RIGHT)), 2);
  EXPECT_EQ(AlignFlagsOf(Box(ALIGN_BOX_TOP)), 4);
  EXPECT_EQ(AlignFlagsOf(Box(ALIGN_BOX_CENTRE_Y)), 12);
  EXPECT_EQ(AlignFlagsOf(Box(ALIGN_BOX_BOTTOM)), 8);
  EXPECT_EQ(AlignFlagsOf(Box(ALIGN_BOX_LEFT) | Box(ALIGN_BOX_GRID)), 1 | 16);
  // No mode box on: nothing to do, whatever else is on.
  EXPECT_EQ(AlignFlagsOf(0), 0);
  EXPECT_EQ(AlignFlagsOf(Box(ALIGN_BOX_GRID)), 0);

  // The image box turns both centres on and the grid off.
  AlignBoxes boxes = {Box(ALIGN_BOX_LEFT) | Box(ALIGN_BOX_GRID), true};
  boxes = AlignBoxesClick(boxes, ALIGN_BOX_IMAGE);
  EXPECT_EQ(AlignFlagsOf(boxes.on), 3 + 12 + 32);
  // A row's box clicked again turns the row off; the grid goes with the last mode.
  boxes = AlignBoxesClick({Box(ALIGN_BOX_TOP) | Box(ALIGN_BOX_GRID), true}, ALIGN_BOX_TOP);
  EXPECT_EQ(boxes.on, 0u);
  EXPECT_FALSE(boxes.gridEnabled);
}

TEST(AlignSnap, RoundsToTheNearestLineFromTheTopLeft) {
  struct Case {
    int32_t value;
    double g;
    int32_t x, y;  // snapped across, and down in an image of height 40
  };
  const Case cases[] = {
      {0, 10, 0, -1},  {4, 10, 0, -1},    {5, 10, 10, 9},  {14, 10, 10, 9},
      {19, 7.5, 22, 17}, {39, 10, 40, 39}, {7, 0, 7, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AlignSnapX(c.value, c.g), c.x) << c.value << " / " << c.g;
    EXPECT_EQ(AlignSnapY(c.value, c.g, 40), c.y) << c.value << " / " << c.g;
  }
}

TEST_F(Align, OneGroupLinesUpWithTheImageSeveralWithTheTopmost) {
  CImageDocument* doc = Lettered("ABCD");
  Select(doc, "C");
  RectL area;
  AlignSelected(ALIGN_LEFT, doc, &area);
  EXPECT_EQ(Named(doc, 'C')->rect.x0, 0);
  EXPECT_FALSE(RectIsEmpty(&area));

  // Three groups to the top: the topmost, D, stays; B's group moves whole.
  Group(doc, "AB");
  Select(doc, "ABCD");
  const RectL d = Named(doc, 'D')->rect;
  const int32_t gap = Named(doc, 'B')->rect.top - Named(doc, 'A')->rect.top;
  AlignSelected(ALIGN_TOP, doc, &area);
  EXPECT_EQ(Named(doc, 'D')->rect, d);
  EXPECT_EQ(Named(doc, 'C')->rect.top, d.top);
  EXPECT_EQ(Named(doc, 'B')->rect.top, d.top);
  EXPECT_EQ(Named(doc, 'B')->rect.top - Named(doc, 'A')->rect.top, gap);

  // Right and bottom bring the group's own edges onto the topmost's.
  AlignSelected(ALIGN_RIGHT | ALIGN_BOTTOM, doc, &area);
  EXPECT_EQ(Named(doc, 'C')->rect.x1, d.x1);
  EXPECT_EQ(Named(doc, 'C')->rect.bottom, d.bottom);
  EXPECT_EQ(Named(doc, 'A')->rect.bottom, d.bottom);  // A is the group's lowest row

  // To the image: centred both ways.
  Select(doc, "D");
  AlignSelected(ALIGN_CENTRE_X | ALIGN_CENTRE_Y | ALIGN_IMAGE, doc, &area);
  const RectL& image = doc->record->objects->rect;
  const RectL& moved = Named(doc, 'D')->rect;
  EXPECT_EQ((moved.x0 + moved.x1) / 2, (image.x0 + image.x1) / 2);
  EXPECT_EQ((moved.top + moved.bottom) / 2, (image.top + image.bottom) / 2);
}

TEST_F(Align, GridAlignmentMovesTheTopmostToo) {
  CImageDocument* doc = Lettered("ABC");
  doc->origin[0] = UnitToInternal(UNIT_PIXEL, doc->record->xResolution, 10);
  doc->origin[1] = UnitToInternal(UNIT_PIXEL, doc->record->yResolution, 10);
  Select(doc, "BC");
  RectOffset(&Named(doc, 'C')->rect, 3, 0);  // x0 23: nearest line 20
  RectOffset(&Named(doc, 'B')->rect, 6, 0);  // x0 16: nearest line 20
  RectL area;
  AlignSelected(ALIGN_LEFT | ALIGN_GRID, doc, &area);
  EXPECT_EQ(Named(doc, 'C')->rect.x0, 20);
  EXPECT_EQ(Named(doc, 'B')->rect.x0, 20);
  EXPECT_EQ(Named(doc, 'A')->rect.x0, 0);
}

TEST_F(Align, RecordsItsFourArgumentsAndUndoes) {
  RecordInto({}, 0, 0);
  CImageDocument* doc = Lettered("ABC");
  Select(doc, "AC");
  const RectL a = Named(doc, 'A')->rect;
  ASSERT_EQ(RunMenuCommand(new CAlignCommand(doc, ALIGN_RIGHT | ALIGN_CENTRE_Y), RUN_COMMIT), 1);
  EXPECT_EQ(Calls(scriptHistory_), "136 80(1,1) 80(3,1) 31(2,3,0,0)");
  EXPECT_NE(Named(doc, 'A')->rect, a);
  ASSERT_EQ(CUndoCommand(doc).Run(RUN_NO_PUSH), 1);
  EXPECT_EQ(Named(doc, 'A')->rect, a);
  ASSERT_EQ(RunMenuCommand(new CAlignCommand(doc, ALIGN_CENTRE_X | ALIGN_CENTRE_Y | ALIGN_IMAGE), RUN_COMMIT),
            1);
  // The undone call went with its entry.
  EXPECT_EQ(Calls(scriptHistory_), "136 80(1,1) 80(3,1) 31(3,3,1,0)");
}

}  // namespace
}  // namespace cmd_test
