// The objects' state flags with the panel's change words, the attributes that keep no undo
// data, and the object modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/commands/object_attribute_commands.h"
#include "document/commands/object_list_commands.h"
#include "document/commands/object_mode_commands.h"
#include "document/commands/object_state_commands.h"
#include "document/commands/undo_commands.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/docclass/shell_hooks.h"
#include "document/object_node.h"
#include "platform/base/msgbox_codes.h"
#include "tests/document/docclass/object_fixture.h"

namespace cmd_test {
namespace {

using ObjectState = ObjectCommandTest;

// Runs the object commands on small lettered documents and reads the result as strings of the
// letters that are selected, visible or editable. State commands go through RunState, which points
// the command at an object and its panel row, and returns one change word for each row. The other
// tests build commands directly, then look at the undo and redo lists, the recorded calls or the
// document's mode flags. The mode tests also replace the shell's yes/no question and must put the
// old hooks back before they end.
constexpr int MENU = RUN_INTERACTIVE | RUN_COMMIT;
constexpr uint32_t S = OBJECT_FLAG_SELECTED, V = OBJECT_FLAG_VISIBLE, E = OBJECT_FLAG_EDITABLE;

// The low 16 bits say which flags were touched, the high 16 their new values. Word(V | E, V) means
// that both were touched, that the object is now visible and that it is not editable.
uint32_t Word(uint32_t touched, uint32_t values) { return touched | values << 16; }
// The undo command is a temporary that is gone after this line, so it runs with RUN_NO_PUSH.
int Undo(CImageDocument* doc) { return CUndoCommand(doc).Run(RUN_NO_PUSH); }

// Runs a state command on the object (rows count from the topmost, 0) and gives the words.
std::vector<uint32_t> RunState(CImageDocument* doc, CObjectStateCommand* command, char letter,
                               int value) {
  // The count takes in the base, so "AB" gives three words. The odd starting value shows that the
  // command writes every word, with 0 for the rows it leaves alone.
  std::vector<uint32_t> words(size_t(DocCountObjects(doc->record)), 0xdeadu);
  command->targetNode = ObjectCommandTest::Named(doc, letter);
  int32_t row = 0;
  // Rows run from the top down while the list runs from the base up, so the walk follows prev: in
  // "AB", B is row 0, A row 1 and the base row 2.
  for (ObjectNode* n = NodeTop(doc->record->objects); n != command->targetNode; n = n->prev) ++row;
  command->rowIndex = row;
  command->newValue = value;
  command->changeWords = words.data();
  command->objectCount = int32_t(words.size());
  EXPECT_EQ(RunMenuCommand(command, RUN_COMMIT), 1);
  return words;
}

TEST_F(ObjectState, ChangeWordsSayWhatChanged) {
  {  // hiding a selected editable object: all three touched, all now 0
    CImageDocument* doc = Lettered("AB");
    Select(doc, "B");
    const auto words = RunState(doc, new CSetVisibleCommand(doc), 'B', 0);
    EXPECT_EQ(words, (std::vector<uint32_t>{Word(S | V | E, 0), 0, 0}));
    EXPECT_EQ(Visible(doc) + "/" + Editable(doc) + "/" + Selected(doc), "A/A/");
  }
  {  // making a hidden object editable shows it
    CImageDocument* doc = Lettered("AB");
    Named(doc, 'A')->visible = Named(doc, 'A')->editable = 0;
    const auto words = RunState(doc, new CSetEditableCommand(doc, nullptr), 'A', 1);
    // Only V and E are reported: the object was not selected and making it editable does not
    // select it.
    EXPECT_EQ(words, (std::vector<uint32_t>{0, Word(V | E, V | E), 0}));
    EXPECT_EQ(Visible(doc) + "/" + Editable(doc), "AB/AB");
  }
  {  // with one editable object, B takes the flag from A
    CImageDocument* doc = Lettered("AB");
    doc->objectModeFlags = DOC_OBJECTS_SELECT_VISIBLE;
    // Together with the next line this leaves A as the one editable object, the state this mode
    // expects.
    doc->record->objects->editable = 0;
    Named(doc, 'B')->visible = Named(doc, 'B')->editable = 0;
    const auto words = RunState(doc, new CSetEditableCommand(doc, nullptr), 'B', 1);
    // A's word has E alone: it loses the editable flag to B but stays visible.
    EXPECT_EQ(words, (std::vector<uint32_t>{Word(V | E, V | E), Word(E, 0), 0}));
    EXPECT_EQ(Editable(doc), "B");
    // Hiding the editable one keeps it shown and says so.
    const auto hidden = RunState(doc, new CSetVisibleCommand(doc), 'B', 0);
    // V is touched with the value 1 although 0 was asked for, which tells the panel to show the
    // object as visible again. The command still returns 1, as RunState checks.
    EXPECT_EQ(hidden, (std::vector<uint32_t>{Word(V, V), 0, 0}));
    EXPECT_EQ(Visible(doc), "AB");
  }
}

TEST_F(ObjectState, AMemberChangesItsWholeGroupWithOneUndo) {
  CImageDocument* doc = Lettered("ABCD");
  Group(doc, "ABC");
  const auto words = RunState(doc, new CSetVisibleCommand(doc), 'B', 0);
  EXPECT_EQ(Visible(doc), "D");
  // From the top: D is untouched, then C, B and A carry the same word though only B was named, and
  // the base is untouched.
  EXPECT_EQ(words, (std::vector<uint32_t>{0, Word(V | E, 0), Word(V | E, 0), Word(V | E, 0), 0}));
  ASSERT_EQ(Undo(doc), 1);
  EXPECT_EQ(Visible(doc) + "/" + Editable(doc), "ABCD/ABCD");
  // Hiding through one member and showing through another must act on the same whole group.
  RunState(doc, new CSetVisibleCommand(doc), 'A', 0);
  RunState(doc, new CSetVisibleCommand(doc), 'C', 1);
  EXPECT_EQ(Visible(doc), "ABCD");
}

// Hiding or locking a selected object also deselects it (and hiding locks it): Undo gives each
// flag back, Redo takes them again.
TEST_F(ObjectState, UndoGivesBackEveryFlagTheChangeTouched) {
  struct Case {
    const char* what;
    bool visible;  // the visible command, else the editable one
    const char* after;  // selected / visible / editable afterwards
  };
  const Case cases[] = {
      {"hide", true, "A/AC/AC"},
      {"lock", false, "A/ABC/AC"},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = Lettered("ABC");
    Select(doc, "AB");
    const auto flags = [doc] { return Selected(doc) + "/" + Visible(doc) + "/" + Editable(doc); };
    // The two commands are different types, so one branch is cast to their common base to give the
    // conditional expression a type.
    CObjectStateCommand* command =
        c.visible ? static_cast<CObjectStateCommand*>(new CSetVisibleCommand(doc))
                  : new CSetEditableCommand(doc, nullptr);
    RunState(doc, command, 'B', 0);
    EXPECT_EQ(flags(), c.after) << c.what;
    ASSERT_EQ(Undo(doc), 1) << c.what;
    EXPECT_EQ(flags(), "AB/ABC/ABC") << c.what;
    ASSERT_EQ(CRedoCommand(doc).Run(RUN_NO_PUSH), 1) << c.what;
    EXPECT_EQ(flags(), c.after) << c.what;
  }
}

TEST_F(ObjectState, AllEditableIsRefusedWithOneEditableObject) {
  CImageDocument* doc = Lettered("AB");
  doc->objectModeFlags = DOC_OBJECTS_SELECT_VISIBLE;
  EXPECT_EQ(RunMenuCommand(new CSetAllEditableCommand(doc, nullptr, 1), MENU), 0);
  // A refused command must leave no step on the undo list.
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  doc->objectModeFlags = 0;
  // A starts hidden and locked, so the command has to show it as well as make it editable, and the
  // undo has to take both flags back.
  Named(doc, 'A')->visible = Named(doc, 'A')->editable = 0;
  ASSERT_EQ(RunMenuCommand(new CSetAllEditableCommand(doc, nullptr, 1), MENU), 1);
  EXPECT_EQ(Visible(doc) + "/" + Editable(doc), "AB/AB");
  ASSERT_EQ(Undo(doc), 1);
  EXPECT_EQ(Visible(doc) + "/" + Editable(doc), "B/B");
}

// A document with an entry on each list: two groups made, the second undone.
CImageDocument* WithHistory(CImageDocument* doc) {
  ObjectCommandTest::Select(doc, "AB");
  EXPECT_EQ(RunMenuCommand(new CGroupCommand(doc), MENU), 1);
  ObjectCommandTest::Select(doc, "CD");
  EXPECT_EQ(RunMenuCommand(new CGroupCommand(doc), MENU), 1);
  // Undoing the second group moves it to the redo list, while the first stays on the undo list
  // with its record. The document needs at least the letters A to D.
  EXPECT_EQ(Undo(doc), 1);
  EXPECT_NE(doc->GetRedoTop(), nullptr);
  EXPECT_NE(doc->GetUndoTop()->undoRecord, nullptr);
  return doc;
}

TEST_F(ObjectState, AttributesDiscardEveryUndoRecord) {
  // The lambdas capture nothing, so they convert to plain function pointers and each pass can make
  // a new command for its own document.
  std::vector<std::pair<const char*, CCommand* (*)(CImageDocument*)>> makers = {
      {"rename", [](CImageDocument* d) -> CCommand* { return new CRenameObjectCommand(d, 2, "X"); }},
      {"merge", [](CImageDocument* d) -> CCommand* { return new CSetMergeModeCommand(d, 6352); }},
      {"opacity", [](CImageDocument* d) -> CCommand* { return new CSetOpacityCommand(d, 40); }},
  };
  for (const auto& [name, make] : makers) {
    CImageDocument* doc = WithHistory(Lettered("ABCDE"));
    ASSERT_EQ(RunMenuCommand(make(doc), MENU), 1) << name;
    EXPECT_EQ(doc->GetRedoTop(), nullptr) << name;
    // Entries may stay on the list, but none may keep a record: these commands store no undo data,
    // and an older record would restore a state from before their change.
    for (POSITION pos = doc->undoList.GetHeadPosition(); pos;)
      EXPECT_EQ(doc->undoList.GetNext(pos)->undoRecord, nullptr) << name;
  }
  // An index past the list fails and keeps the undo data.
  CImageDocument* doc = WithHistory(Lettered("ABCDE"));
  // The index has to be checked before any history is discarded; otherwise a failed rename would
  // cost the user the undo steps.
  EXPECT_EQ(RunMenuCommand(new CRenameObjectCommand(doc, 7, "X"), MENU), 0);
  EXPECT_NE(doc->GetRedoTop(), nullptr);
  EXPECT_NE(doc->GetUndoTop()->undoRecord, nullptr);
  EXPECT_EQ(RunMenuCommand(new CRenameObjectCommand(doc, 2, "X"), MENU), 1);
  EXPECT_EQ(Named(doc, 'X'), NodeNth(doc->record->objects, 2));
}

TEST_F(ObjectState, RepeatedSettingsLeaveOneEntry) {
  CImageDocument* doc = Lettered("ABC");
  Select(doc, "AC");
  RecordInto({}, 0, 0);
  ASSERT_EQ(RunMenuCommand(new CSetMergeModeCommand(doc, 6352), MENU), 1);
  ASSERT_EQ(RunMenuCommand(new CSetMergeModeCommand(doc, 6355), MENU), 1);
  // Two merge settings in a row on the same selection leave a single 89 call, and the selection
  // calls are not repeated either.
  EXPECT_EQ(Calls(scriptHistory_), "136 80(1,1) 80(3,1) 89(5)");
  EXPECT_EQ(Named(doc, 'A')->mergeMode, 10);
  EXPECT_EQ(Named(doc, 'B')->mergeMode, 0);
  // Opacity passes over 1-bit and paletted objects.
  ImageHeader*& bitmap = Named(doc, 'C')->bitmap;
  ImgFree(bitmap);
  bitmap = ImgCreate(IMG_BITS1, 8, 6, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_EQ(RunMenuCommand(new CSetOpacityCommand(doc, 30), MENU), 1);
  ASSERT_EQ(RunMenuCommand(new CSetOpacityCommand(doc, 40), MENU), 1);
  EXPECT_EQ(Named(doc, 'A')->opacity, 40);
  // C is selected but keeps its 100. The command still returns 1, because A takes the value.
  EXPECT_EQ(Named(doc, 'C')->opacity, 100);
  // Opacity is a different setting, so it gets its own calls after the merge mode's. Of the two
  // opacity runs, 30 and then 40, only the last remains. C is still recorded as selected, though
  // it was passed over.
  EXPECT_EQ(Calls(scriptHistory_), "136 80(1,1) 80(3,1) 89(5) 136 80(1,1) 80(3,1) 27(40)");
}

// Globals, because the hook is a lambda without captures and has nowhere else to find its answer
// or keep its count.
int g_answer = IDNO, g_asked = 0;

TEST_F(ObjectState, PickObjectTogglesTheModesOneStepEach) {
  CImageDocument* doc = Lettered("AB");
  EXPECT_FALSE(CNewObjectCommand::CanRun(doc));
  ASSERT_EQ(RunMenuCommand(new CPickObjectCommand(doc), MENU), 1);
  EXPECT_EQ(doc->objectModeFlags, 3);
  EXPECT_TRUE(CNewObjectCommand::CanRun(doc));
  ASSERT_EQ(RunMenuCommand(new CPickObjectCommand(doc), MENU), 1);
  EXPECT_EQ(doc->objectModeFlags, 0);
  // Each toggle is its own step: the first undo goes back from 0 to 3, the second from 3 to 0.
  ASSERT_EQ(Undo(doc), 1);
  EXPECT_EQ(doc->objectModeFlags, 3);
  ASSERT_EQ(Undo(doc), 1);
  EXPECT_EQ(doc->objectModeFlags, 0);

  // An object outside the image asks first; No changes nothing.
  ShellHooks hooks = ShellHooksOf();
  // The copy keeps the other hooks as they are and replaces only the question.
  hooks.askYesNo = [](LPCSTR) { ++g_asked; return g_answer; };
  const ShellHooks* before = ShellSetHooks(&hooks);
  RectOffset(&Named(doc, 'B')->rect, 55, 0);
  const std::string editable = Editable(doc);
  EXPECT_EQ(RunMenuCommand(new CPickObjectCommand(doc), MENU), 0);
  EXPECT_EQ(g_asked, 1);
  EXPECT_EQ(doc->objectModeFlags, 0);
  EXPECT_EQ(Editable(doc), editable);
  g_answer = IDYES;
  EXPECT_EQ(RunMenuCommand(new CPickObjectCommand(doc), MENU), 1);
  EXPECT_EQ(doc->objectModeFlags, 3);
  // The hooks live in a local variable, so the former ones have to be back before the test
  // returns.
  ShellSetHooks(before);
}


TEST_F(ObjectState, ARedoOfObjectModeAsksNothingAgain) {
  // The question about objects outside the image was answered when the mode was entered; the
  // redo enters it again without asking, so that a No cannot drop the step.
  CImageDocument* doc = Lettered("AB");
  ShellHooks hooks = ShellHooksOf();
  hooks.askYesNo = [](LPCSTR) { ++g_asked; return g_answer; };
  const ShellHooks* before = ShellSetHooks(&hooks);
  RectOffset(&Named(doc, 'B')->rect, 55, 0);
  // The count is shared with the test above, which leaves it above 0, so it is reset here.
  g_asked = 0;
  g_answer = IDYES;
  ASSERT_EQ(RunMenuCommand(new CPickObjectCommand(doc), MENU), 1);
  ASSERT_EQ(Undo(doc), 1);
  EXPECT_EQ(doc->objectModeFlags, 0);
  // Were the redo to ask, this No would refuse the mode, so the three checks that follow would
  // fail.
  g_answer = IDNO;
  EXPECT_EQ(CRedoCommand(doc).Run(RUN_NO_PUSH), 1);
  EXPECT_EQ(doc->objectModeFlags, 3);
  EXPECT_EQ(g_asked, 1);
  ASSERT_EQ(Undo(doc), 1);
  EXPECT_EQ(doc->objectModeFlags, 0);
  ShellSetHooks(before);
}

}  // namespace
}  // namespace cmd_test
