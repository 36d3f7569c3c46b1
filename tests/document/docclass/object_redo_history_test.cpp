// The history the object commands leave after Undo and Redo: a redo records the selection the
// run recorded, whatever the change did to the objects' places, so that the calls still replay.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/server_methods.h"
#include "document/commands/align_command.h"
#include "document/commands/arrange_commands.h"
#include "document/commands/object_geometry_commands.h"
#include "document/commands/object_geometry_methods.h"
#include "document/commands/object_list_commands.h"
#include "document/commands/object_merge_commands.h"
#include "document/commands/object_methods.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/object_node.h"
#include "tests/document/docclass/object_fixture.h"

namespace cmd_test {
namespace {

using ObjectRedoHistory = ObjectCommandTest;

// Every object above the base: its rect, whether it is selected and its pixels.
std::string Objects(CImageDocument* doc) {
  std::string s;
  for (const ObjectNode* n = doc->record->objects->next; n; n = n->next) {
    const RectL all = {0, n->bitmap->height - 1, n->bitmap->width - 1, 0};
    s += std::to_string(n->rect.x0) + "," + std::to_string(n->rect.top) + "," +
         std::to_string(n->rect.x1) + "," + std::to_string(n->rect.bottom) +
         (n->selected ? "*" : "") + ":" + std::to_string(AreaHash(n->bitmap, all)) + " ";
  }
  return s;
}

TEST_F(ObjectRedoHistory, RedoRecordsWhatTheRunRecordedAndTheCallsReplay) {
  struct Case {
    const char* name;
    const char* selected;
    std::function<CCommand*(CImageDocument*)> make;
  };
  const Case cases[] = {
      {"duplicate", "B", [](CImageDocument* d) { return new CDuplicateObjectsCommand(d); }},
      {"delete", "B", [](CImageDocument* d) { return new CDeleteObjectsCommand(d); }},
      {"merge selected", "AB", [](CImageDocument* d) { return new CMergeIntoBaseCommand(d, 0); }},
      {"combine", "AB", [](CImageDocument* d) { return new CCombineToNewObjectCommand(d); }},
      {"group", "AB", [](CImageDocument* d) { return new CGroupCommand(d); }},
      {"to front", "A", [](CImageDocument* d) { return NewArrangeCommand(d, ARRANGE_TO_FRONT); }},
      {"reverse", "AC", [](CImageDocument* d) { return NewArrangeCommand(d, ARRANGE_REVERSE); }},
      {"align", "AB",
       [](CImageDocument* d) { return new CAlignCommand(d, ALIGN_RIGHT | ALIGN_CENTRE_Y); }},
      {"flip", "B", [](CImageDocument* d) { return new CFlipObjectsHorizontalCommand(d); }},
  };
  AutoRegisterServerMethods();
  ObjectCommandsRegisterMethods();
  ObjectGeometryRegisterMethods();
  for (const Case& c : cases) {
    CImageDocument* doc = Lettered("ABC");
    Select(doc, c.selected);
    ASSERT_EQ(RunMenuCommand(c.make(doc), RUN_COMMIT), 1) << c.name;
    const std::string calls = Calls(doc->history), after = Objects(doc);
    for (int round = 1; round <= 2; ++round) {
      ASSERT_EQ(doc->Undo(), 1) << c.name;
      ASSERT_EQ(doc->Redo(), 1) << c.name;
      EXPECT_EQ(Objects(doc), after) << c.name << " round " << round;
      EXPECT_EQ(Calls(doc->history), calls) << c.name << " round " << round;
    }
    CImageDocument* again = Lettered("ABC");
    ReplayFailure failure;
    EXPECT_TRUE(ReplayOnto(doc->history, again, &failure))
        << c.name << ": " << failure.id << " " << failure.code;
    EXPECT_EQ(Objects(again), after) << c.name;
  }
}

// A repeat records the selection it finds, and the played selection calls go with the
// command it plays: its undo takes them back and its redo records them again, so that the
// history and the recorded script replay as the document stands.
TEST_F(ObjectRedoHistory, ARepeatsSelectionCallsGoAndComeBackWithItsCommand) {
  AutoRegisterServerMethods();
  ObjectCommandsRegisterMethods();
  auto start = [&] {
    CImageDocument* d = Lettered("ABC");
    Select(d, "B");
    return d;
  };
  CImageDocument* doc = start();
  RecordInto({}, 0, 0);
  const std::string before = Calls(doc->history), objectsBefore = Objects(doc);
  ASSERT_EQ(RunMenuCommand(new CDuplicateObjectsCommand(doc), RUN_COMMIT), 1);
  const std::string duplicated = Calls(doc->history);
  g_automationServerClass = nullptr;  // the real server plays the repeat
  doc->OnEditRepeat();
  const std::string repeated = Calls(doc->history), objectsRepeated = Objects(doc);
  EXPECT_EQ(repeated, duplicated + " 136 80(4,1) 136 80(4,1) 22");
  EXPECT_EQ(Calls(scriptHistory_), repeated);
  // Played onto a fresh copy out of the script's sight.
  auto replaysAs = [&](const std::string& objects, const std::string& when) {
    CImageDocument* again = start();
    ReplayFailure failure;
    script_.recording = 0;
    EXPECT_TRUE(ReplayOnto(doc->history, again, &failure))
        << when << ": " << failure.id << " " << failure.code;
    script_.recording = 1;
    EXPECT_EQ(Objects(again), objects) << when;
  };
  for (int round = 1; round <= 2; ++round) {
    const std::string when = "round " + std::to_string(round);
    ASSERT_EQ(doc->Undo(), 1) << when;
    ASSERT_EQ(doc->Undo(), 1) << when;
    EXPECT_EQ(Calls(doc->history), before) << when;
    EXPECT_EQ(Calls(scriptHistory_), before) << when;
    EXPECT_EQ(Objects(doc), objectsBefore) << when;
    replaysAs(objectsBefore, "undone " + when);
    ASSERT_EQ(doc->Redo(), 1) << when;
    EXPECT_EQ(Calls(doc->history), duplicated) << when;
    ASSERT_EQ(doc->Redo(), 1) << when;
    EXPECT_EQ(Calls(doc->history), repeated) << when;
    EXPECT_EQ(Calls(scriptHistory_), repeated) << when;
    EXPECT_EQ(Objects(doc), objectsRepeated) << when;
    replaysAs(objectsRepeated, "redone " + when);
  }
}

}  // namespace
}  // namespace cmd_test
