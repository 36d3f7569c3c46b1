// Merge Selected lays the objects into the base image as the document shows them: the merged
// base equals the flattened picture of the document before the merge, at every opacity and
// merge mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/commands/object_merge_commands.h"
#include "document/composite.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "raster/image.h"
#include "tests/document/docclass/object_fixture.h"
#include "tests/document/merge_mode_cases.h"

namespace cmd_test {
namespace {

constexpr RectL WHOLE = {0, 39, 59, 0};

// The number of pixels of two RGB byte strings that differ in any channel.
int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int count = 0;
  for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
    count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
  return count;
}

TEST_F(ObjectCommandTest, MergeSelectedGivesTheFlattenedPicture) {
  for (const MergeModeCase& m : kPartialOpacityModes) {
    for (int opacity : kPartialOpacities) {
      const std::string what = std::string(m.mode) + " at " + std::to_string(opacity);
      // Two objects floated from rectangles, overlapping each other over the base.
      CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40);
      for (const RectL& r : {RectL{4, 30, 36, 6}, RectL{20, 36, 54, 12}}) {
        ObjectNode* node = AddRandomObject(doc->record, r, uint32_t(r.x0), false);
        node->nodeMask = ImageNewFilled(IMG_MASK8, RectWidth(r), RectHeight(r), 255);
        node->visible = node->selected = 1;
        node->opacity = int16_t(opacity);
        node->mergeMode = m.code;
      }
      int compositeUsed = 0, callerFrees = 0;
      ImageHeader* flat = DocGetOutputImage(doc->record, &compositeUsed, &callerFrees);
      ASSERT_NE(flat, nullptr) << what;
      const std::vector<uint8_t> shown = AreaBytes(flat, WHOLE);
      if (callerFrees) ImgFree(flat);

      ASSERT_EQ(RunMenuCommand(new CMergeIntoBaseCommand(doc, 0), RUN_INTERACTIVE | RUN_COMMIT),
                1)
          << what;
      ASSERT_EQ(doc->record->objects->next, nullptr) << what;
      const std::vector<uint8_t> merged = AreaBytes(doc->record->objects->bitmap, WHOLE);
      EXPECT_EQ(DifferingPixels(merged, shown), 0) << what;
    }
  }
}

}  // namespace
}  // namespace cmd_test
