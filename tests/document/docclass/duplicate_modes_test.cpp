// A duplicate of a document in an object mode enters that mode through the mode's own command:
// the copy's history records the step (so that a script saved from the copy replays it) and
// the copy's undo list takes it back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "document/commands/object_ids.h"
#include "document/commands/object_mode_commands.h"
#include "document/commands/rotate_commands.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/doc_info.h"
#include "tests/document/docclass/command_fixture.h"
#include "tests/document/docclass/whole_image_fixture.h"

namespace cmd_test {
namespace {

class DuplicateModes : public WholeImageTest {};

TEST_F(DuplicateModes, TheCopyEntersTheSourcesObjectModeByItsCommand) {
  struct Case {
    const char* name;
    bool whole;  // object mode proper, else the one-editable mode
    int32_t modes;
    DISPID recorded;
  };
  const Case cases[] = {
      {"object mode", true, DOC_OBJECTS_SELECT_VISIBLE | DOC_OBJECTS_WHOLE, AUTO_ID_PICK_OBJECT},
      {"one editable", false, DOC_OBJECTS_SELECT_VISIBLE, AUTO_ID_TOGGLE_PICK},
  };
  for (const Case& c : cases) {
    for (const int merge : {0, 1}) {
      CImageDocument* doc = ThreeLayerDocument();
      CPickObjectCommand* enter = c.whole ? new CPickObjectCommand(doc)
                                          : new CTogglePickObjectCommand(doc);
      ASSERT_EQ(enter->Run(RUN_COMMIT), 1) << c.name;
      ASSERT_EQ(doc->objectModeFlags, c.modes) << c.name;
      Opened().clear();
      auto* command = new CDuplicateCommand(doc);
      std::strcpy(command->duplicate.name, "/tmp/copy.png");
      command->duplicate.mergeToOneImage = merge;
      ASSERT_EQ(command->Run(RUN_COMMIT), 1) << c.name << merge;
      ASSERT_EQ(Opened().size(), 1u);
      CImageDocument* copy = Opened()[0];
      EXPECT_EQ(copy->objectModeFlags, c.modes) << c.name << merge;
      EXPECT_EQ(DocCountEditable(copy->record), 1) << c.name << merge;
      EXPECT_EQ(NewestCall(copy).id, c.recorded) << c.name << merge;
      EXPECT_EQ(NewestCall(copy).args, std::vector<int32_t>{c.modes}) << c.name << merge;
      EXPECT_EQ(NewestCall(doc).id, 86) << c.name << merge;
      ASSERT_EQ(copy->Undo(), 1) << c.name << merge;
      EXPECT_EQ(copy->objectModeFlags, 0) << c.name << merge;
      ASSERT_EQ(copy->Redo(), 1) << c.name << merge;
      EXPECT_EQ(copy->objectModeFlags, c.modes) << c.name << merge;
      EXPECT_EQ(doc->objectModeFlags, c.modes) << c.name << merge;
      delete copy;
      Opened().clear();
      Shell().active = nullptr;
    }
  }
}

}  // namespace
}  // namespace cmd_test
