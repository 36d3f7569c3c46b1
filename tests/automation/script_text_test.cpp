// Script texts: the file a recorder is written as, read back into the same calls, and the
// scripts that cannot be read, each refused with its line and what is wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/recording_driver.h"
#include "automation/script_files.h"
#include "automation/script_header.h"
#include "automation/script_text.h"
#include "foundation/res_module.h"
#include "tests/automation/variants.h"

namespace {

namespace fs = std::filesystem;

void Nothing(CAutomationServer&, AutoArgs&) {}
constexpr DISPID DRAW = 9100, GROUP = 9101, MARK = 9102;
// The parameter types set up the faults tested below: Group's 16-bit integer makes 40000 out of
// range, Draw mixes numbers with a text so that each can stand in the other's place, and Mark
// takes nothing, which shows how a call without arguments is written.
const AutoMethodRow kRows[] = {
    {DRAW, "Draw", VTS_I4 VTS_R8 VTS_BSTR VTS_BOOL, AUTO_ARGS_ALWAYS, Nothing},
    {GROUP, "Group", VTS_I2, AUTO_ARGS_ALWAYS, Nothing},
    {MARK, "Mark", "", AUTO_ARGS_ALWAYS, Nothing},
};

// The rows' type information with the names of Draw's parameters too.
class NamedTypeInfo : public ITypeInfo {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The fixture holds this object as a member, so references are not counted and Release never
  // deletes it.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetNames(DISPID id, BSTR* names, UINT maxNames, UINT* count) override {
    const HRESULT got = AutoMethodTypeInfo()->GetNames(id, names, maxNames, count);
    // Parameter names follow what the registered rows gave, and only as far as the caller's array
    // reaches: with the method's name already there and room for 3, Count and Size are added and
    // Label and Filled are not. Other methods keep their names without parameters.
    if (SUCCEEDED(got) && id == DRAW)
      for (const char* name : {"Count", "Size", "Label", "Filled"})
        if (*count < maxNames) names[(*count)++] = SysAllocStringUtf8(name);
    return got;
  }
  // Passed on as it is; the parameter names are added in GetNames alone.
  HRESULT GetIDsOfNames(OLECHAR** names, UINT count, DISPID* ids) override {
    return AutoMethodTypeInfo()->GetIDsOfNames(names, count, ids);
  }
};

class ScriptTextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
    AutoRegisterMethods(kRows);
    // The process id keeps test runs going on at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("script_text_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    AutoUnregisterMethods(kRows);
    fs::remove_all(folder_);
  }

  // Adds the call to `list`; the block in dispatch order.
  static CRecordedCommand* Add(CRecordedCommandList* list, DISPID id, std::vector<VARIANT> block,
                               std::vector<DISPID> named = {}) {
    DISPPARAMS params = {block.data(), named.data(), UINT(block.size()), UINT(named.size())};
    // A history entry rather than a plain record, because the tests on switched-off entries cast
    // the result to CHistoryEntry.
    auto* record = new CHistoryEntry;
    record->SetFromCall(id, 0, DISPATCH_METHOD, &params);
    // The record holds its own copies by now, so the caller's values can be freed. The record
    // itself passes to the list.
    for (VARIANT& v : block) VariantClear(&v);
    list->AddTail(record);
    return record;
  }

  // Every record's line, one tab deeper for each level.
  static std::string Lines(CRecordedCommandList* list, int depth = 0) {
    std::string out;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      const CRecordedCommand* record = list->GetNext(pos);
      // FormatText gives the call without its period, and nothing here tells whether an entry is
      // switched on. Equal Lines therefore mean equal calls and nesting, not equal switches.
      out += std::string(size_t(depth), '\t') + record->FormatText().GetString() + "\n";
      if (record->SubList()) out += Lines(record->SubList(), depth + 1);
    }
    return out;
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // path is returned. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  NamedTypeInfo named_;
  fs::path folder_;
};

// The number of tabs is the level: the two calls under Group stand one tab deeper and the next
// .Mark closes the group by stepping back. A call without arguments keeps the blank after its
// name. The last Draw leaves out Size, so its text has to be named with .Label:=.
constexpr char kGolden[] =
    "Script \"Limner Commands\"\n"
    "\t.Draw 3, 0.5, \"a\" & Chr(9) & \"b\", True\n"
    "\t.Draw 1, 2, Chr(7) & \"x\", False\n"
    "\t.Draw 0, 0, \"   \", False\n"
    "\t.Group 2\n"
    "\t\t.Draw -4, 1.25, \"\", True\n"
    "\t\t.Mark \n"
    "\t.Mark \n"
    "\t.Draw 5, .Label:=\"say \" & Chr(34) & \"hi\" & Chr(34)\n"
    "End Script Text\n";

TEST_F(ScriptTextFile, AFixedListIsWrittenAsItsGoldenTextAndReadBackIntoTheSameCalls) {
  CCommandHistory history(&named_, SCRIPT_NAME);
  CRecordedCommandList& list = history.GetList();
  // Blocks are in dispatch order, last parameter first: True, the text, 0.5, 3 is written as 3,
  // 0.5, the text, True.
  Add(&list, DRAW, {Var(VT_BOOL, 1), VarText("a\tb"), Var(VT_R8, 0.5), VarInt(3)});
  Add(&list, DRAW, {Var(VT_BOOL, 0), VarText("\x07x"), Var(VT_R8, 2), VarInt(1)});
  Add(&list, DRAW, {Var(VT_BOOL, 0), VarText("   "), Var(VT_R8, 0), VarInt(0)});
  CRecordedCommand* group = Add(&list, GROUP, {Var(VT_I2, 2)});
  Add(group->MakeSubList(), DRAW, {Var(VT_BOOL, 1), VarText(""), Var(VT_R8, 1.25), VarInt(-4)});
  // The second MakeSubList on the same record has to give back the list made by the first, or the
  // Draw before this Mark would be missing from the text.
  Add(group->MakeSubList(), MARK, {});
  Add(&list, MARK, {});
  // The one named id, 2, goes with the block's first value: the text is parameter 2, Label, and 5
  // is the positional Count.
  Add(&list, DRAW, {VarText("say \"hi\""), VarInt(5)}, {2});
  std::string text;
  EXPECT_EQ(ScriptWriteText(&history, &text, nullptr), 1);
  EXPECT_EQ(text, kGolden);

  CCommandHistory read(&named_, SCRIPT_NAME);
  ScriptTextError error;
  ASSERT_TRUE(ScriptReadText(&read, &named_, text, &read.GetList(), &error)) << error.what;
  // Comparing lines covers the values and the nesting; the comparison of the texts below also
  // covers the Script lines around them.
  EXPECT_EQ(Lines(&read.GetList()), Lines(&list));
  // Written again, the calls read give the same text.
  std::string again;
  ScriptWriteText(&read, &again, nullptr);
  EXPECT_EQ(again, text);
  // A call written without type information is known by its id.
  CRecordedCommandList unnamed;
  // Method9101 is the fallback name for id 9101, which is Group's, so the call comes back under
  // its real name. The records go into the list passed in, here not the recorder's own.
  ASSERT_TRUE(ScriptReadText(&read, &named_, "Script \"\"\n\t.Method9101 4\nEnd Script Text\n",
                             &unnamed, &error))
      << error.what;
  EXPECT_EQ(Lines(&unnamed), "Group 4\n");
  // This list belongs to no recorder, so its records are deleted by hand.
  RecordListDelete(&unnamed);
}

// A line edited by hand may drop or add blanks and tabs around the arguments, separators and
// concatenations and at its end: it reads as the call written with the usual spacing. Blanks
// inside quotes stay.
TEST_F(ScriptTextFile, BlanksAroundTheArgumentsOfALineEditedByHandReadAsTheWrittenCall) {
  // The written forms lack the period because they are compared with Lines. In "Draw 4, , """ the
  // empty place is an argument left out: if the reader skipped it as mere blanks, the text would
  // become the second argument instead of the third.
  const struct {
    std::string edited, written;
  } cases[] = {
      {"Draw 3,0.5,\"a\"&Chr(9)&\"b\",True", "Draw 3, 0.5, \"a\" & Chr(9) & \"b\", True"},
      {"Draw  1 ,\t2 , Chr(7)  &  \" x \" , False \t", "Draw 1, 2, Chr(7) & \" x \", False"},
      {"Draw 5,  .Label := \"hi\"", "Draw 5, .Label:=\"hi\""},
      {"Draw 4, , \"\"", "Draw 4, , \"\""},
      {"Mark", "Mark "},
      {"Mark\t ", "Mark "},
  };
  for (const auto& c : cases) {
    // A new recorder for each case, so that Lines shows the one call just read.
    CCommandHistory read(&named_, SCRIPT_NAME);
    ScriptTextError error;
    ASSERT_TRUE(ScriptReadText(&read, &named_,
                               "Script \"\"\n\t." + c.edited + "\nEnd Script Text\n",
                               &read.GetList(), &error))
        << c.edited << ": " << error.what;
    EXPECT_EQ(Lines(&read.GetList()), c.written + "\n") << c.edited;
  }
  // Two values with no separator between them are no call.
  CCommandHistory read(&named_, SCRIPT_NAME);
  // Were a blank taken for a separator, this line would read as Draw 1, 2; it has to fail instead.
  ScriptTextError error;
  EXPECT_FALSE(ScriptReadText(&read, &named_, "Script \"\"\n\t.Draw 1 2\nEnd Script Text\n",
                              &read.GetList(), &error));
}

// A switched-off entry is written as a comment of its call, its group's calls too, so that a
// script runner passes over it; read back it is the same entry, switched off. A comment that
// only looks like one stays a comment.
TEST_F(ScriptTextFile, ASwitchedOffEntryIsACommentOfItsCallAndReadsBackSwitchedOff) {
  CCommandHistory history(&named_, SCRIPT_NAME);
  CRecordedCommandList& list = history.GetList();
  Add(&list, MARK, {});
  // The cast holds because Add makes every record a CHistoryEntry.
  auto* group = static_cast<CHistoryEntry*>(Add(&list, GROUP, {Var(VT_I2, 2)}));
  Add(group->MakeSubList(), MARK, {});
  // Only the group's own switch is changed. The Mark inside is not touched, and still it is
  // written behind an apostrophe because its group is off.
  group->SetEnabled(0);
  Add(&list, DRAW, {Var(VT_BOOL, 1), VarText("a"), Var(VT_R8, 1), VarInt(2)});
  std::string text;
  ScriptWriteText(&history, &text, nullptr);
  EXPECT_EQ(text,
            "Script \"Limner Commands\"\n"
            "\t.Mark \n"
            "\t'.Group 2\n"
            "\t\t'.Mark \n"
            "\t.Draw 2, 1, \"a\", True\n"
            "End Script Text\n");
  CCommandHistory read(&named_, SCRIPT_NAME);
  ScriptTextError error;
  ASSERT_TRUE(ScriptReadText(&read, &named_, text, &read.GetList(), &error)) << error.what;
  EXPECT_EQ(Lines(&read.GetList()), Lines(&list));
  // Lines does not show the switches, so they are read one by one. EntryAt counts the top level
  // only: Mark, Group and Draw give 1, 0, 1, and the Mark inside the group is not among them.
  std::vector<int> enabled;
  for (INT_PTR i = 0; i < read.GetCount(); ++i) enabled.push_back(read.EntryAt(i)->IsEnabled());
  EXPECT_EQ(enabled, std::vector<int>({1, 0, 1}));
  std::string again;
  ScriptWriteText(&read, &again, nullptr);
  EXPECT_EQ(again, text);
  // Comments that hold no call, or stand where no call can, are passed over.
  for (const char* line : {"\t'.Nothing known\n", "'.Mark \n", "\t\t\t'.Mark \n", "\t'. see below\n"}) {
    // The four lines fail in different ways: a method nobody registered, a call without its tab, a
    // call three tabs deep with no group above it, and a blank after the period. Without the
    // apostrophe such a line would refuse the script; behind it the line is dropped and the Mark
    // after it is still read.
    CCommandHistory plain(&named_, SCRIPT_NAME);
    ASSERT_TRUE(ScriptReadText(&plain, &named_,
                               std::string("Script \"\"\n") + line + "\t.Mark \nEnd Script Text\n",
                               &plain.GetList(), &error))
        << line << error.what;
    EXPECT_EQ(Lines(&plain.GetList()), "Mark \n") << line;
  }
}

TEST_F(ScriptTextFile, ADescriptionHeadsTheFileOnOneLineAndIsWhatThePreviewShows) {
  CCommandHistory history(AutoMethodTypeInfo(), SCRIPT_NAME);
  Add(&history.GetList(), MARK, {});
  const std::string path = (folder_ / "described.lsc").string();
  // The line break inside the description has to become one blank. Left as it is, it would put
  // "lines" on a line of its own, outside the comment.
  ASSERT_EQ(ScriptTextFileWrite(&history, path.c_str(), "Two\r\nlines"), RECFILE_OK);
  EXPECT_EQ(std::string(history.FilePath()), path);
  std::ifstream in(path);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "' Two lines");
  // Only the fixed beginning of this line is compared; the rest is taken from the file as it was
  // written.
  EXPECT_EQ(second.rfind("Rem Recorded ", 0), 0u) << second;
  char description[120];
  ASSERT_EQ(ScriptReadDescription(path.c_str(), description), 0);
  // The preview drops the comment mark: substr(4) cuts "Rem " from the second line, and the first
  // loses its apostrophe and blank. Each line ends with a line feed.
  EXPECT_EQ(std::string(description), "Two lines\n" + second.substr(4) + "\n");

  CCommandHistory read(AutoMethodTypeInfo(), SCRIPT_NAME);
  CString message;
  // The two comment lines ahead of the Script line must not keep the script from being read.
  ASSERT_EQ(ScriptFileRead(&read, path.c_str(), &message), RECFILE_OK) << message;
  EXPECT_EQ(Lines(&read.GetList()), "Mark \n");
}

TEST_F(ScriptTextFile, TheDescriptionComesFromTheFirstTwoCommentLinesCutAt119) {
  const std::string longText(200, 'x');
  // The mark may be an apostrophe or Rem in either case, and the blanks after it are dropped. Only
  // two comment lines count, so "third" is left out, while a line that is no comment uses up
  // neither place. Of 200 characters 119 remain, which with the closing zero fill the buffer of
  // 120; the line feed is cut off too.
  const struct {
    const char* what;
    std::string text;
    std::string description;
  } cases[] = {
      {"an apostrophe line and a keyword line", "'  first\nREM second\nrem third\n",
       "first\nsecond\n"},
      {"a line that is no comment adds nothing", "Script \"x\"\n' second\n", "second\n"},
      {"a long line is cut at 119", "' " + longText + "\n", longText.substr(0, 119)},
      {"an empty file", "", ""},
  };
  for (const auto& c : cases) {
    const std::string path = Write("d.lsc", c.text);
    char description[120];
    // Filled with other characters, so that a missing closing zero shows, as does an empty file
    // that leaves the buffer unwritten.
    std::memset(description, '?', sizeof description);
    ASSERT_EQ(ScriptReadDescription(path.c_str(), description), 0) << c.what;
    EXPECT_EQ(std::string(description), c.description) << c.what;
  }
  char untouched[120] = "kept";
  // A file that cannot be opened gives 1 and leaves the buffer alone, unlike an empty file, which
  // gives 0 and an empty text.
  EXPECT_EQ(ScriptReadDescription((folder_ / "none.lsc").c_str(), untouched), 1);
  EXPECT_STREQ(untouched, "kept");
}

TEST_F(ScriptTextFile, ADamagedScriptIsRefusedWithItsLineAndFault) {
  const std::string opening = "Script \"Limner Commands\"\n";
  const std::string closing = "End Script Text\n";
  const struct {
    const char* what;
    std::string text;
    int line;
    const char* fault;
  } cases[] = {
      {"an unknown method", opening + "\t.Draw 1\n\t.Paint 2\n" + closing, 3,
       "there is no method Paint."},
      {"too many arguments", opening + "\t.Group 1, 2\n" + closing, 2,
       "Group takes 1 arguments, not 2."},
      {"a text where a number goes", opening + "\t.Draw \"one\"\n" + closing, 2,
       "argument 1 of Draw is not of the type it takes."},
      {"a number where a text goes", opening + "\t.Draw 1, 2, 3\n" + closing, 2,
       "argument 3 of Draw is not of the type it takes."},
      {"two wrong arguments name the first", opening + "\t.Draw \"x\", 2, 3\n" + closing, 2,
       "argument 1 of Draw is not of the type it takes."},
      {"a number too big for its parameter", opening + "\t.Group 40000\n" + closing, 2,
       "argument 1 of Group is out of the range of its type."},
      {"a real too big for its parameter", opening + "\t.Group -1e9\n" + closing, 2,
       "argument 1 of Group is out of the range of its type."},
      {"an unterminated text", opening + "\t.Draw 1, 2, \"open\n" + closing, 2,
       "a text is not closed."},
      {"no closing text", opening + "\t.Mark \n", 3,
       "the script ends without its End Script Text line."},
      {"no opening line", "\t.Mark \n" + closing, 1,
       "the script does not begin with its Script line."},
      {"a line of 100 000 characters", opening + "\t.Draw 1, 2, \"" + std::string(100000, 'a') +
                                           "\"\n" + closing,
       2, "the line is longer than 65536 characters."},
      {"a line without its period", opening + "\tMark \n" + closing, 2,
       "the line is not a call the script can make."},
      {"a line two levels deeper", opening + "\t.Mark \n\t\t\t.Mark \n" + closing, 3,
       "the line is not a call the script can make."},
      {"an unknown parameter name", opening + "\t.Draw .Width:=2\n" + closing, 2,
       "there is no method Draw.Width."},
      {"a broken character code", opening + "\t.Draw 1, 2, Chr(300)\n" + closing, 2,
       "the line is not a call the script can make."},
  };
  for (const auto& c : cases) {
    CCommandHistory read(&named_, SCRIPT_NAME);
    // One call is there beforehand, so that a refused script which cleared the list or left some
    // of its calls in it would show. The first case has a good Draw ahead of its fault for this.
    Add(&read.GetList(), MARK, {});
    const std::string path = Write("bad.lsc", c.text);
    CString message;
    EXPECT_EQ(ScriptFileRead(&read, path.c_str(), &message), RECFILE_DAMAGED) << c.what;
    // The whole message is compared, as the line number and the path are what leads a user to the
    // fault.
    EXPECT_EQ(std::string(message),
              "Line " + std::to_string(c.line) + " of " + path + ": " + c.fault)
        << c.what;
    EXPECT_EQ(Lines(&read.GetList()), "Mark \n") << c.what << ": the recorder stays as it was";
  }
}

TEST_F(ScriptTextFile, EitherKindOfScriptIsReadByWhatItHolds) {
  CCommandHistory history(AutoMethodTypeInfo(), SCRIPT_NAME);
  Add(&history.GetList(), GROUP, {Var(VT_I2, 7)});
  // Each under the other's extension.
  const std::string recorded = (folder_ / "recorded.lsc").string();
  const std::string text = (folder_ / "text.lrec").string();
  ASSERT_EQ(RecordedFileWrite(&history, recorded.c_str()), RECFILE_OK);
  ASSERT_EQ(ScriptTextFileWrite(&history, text.c_str(), nullptr), RECFILE_OK);
  // Both files hold the same single call, so whichever way the reader takes, the result has to be
  // the same line.
  for (const std::string& path : {recorded, text}) {
    CCommandHistory read(AutoMethodTypeInfo(), SCRIPT_NAME);
    CString message;
    ASSERT_EQ(ScriptFileRead(&read, path.c_str(), &message), RECFILE_OK) << path << message;
    EXPECT_EQ(Lines(&read.GetList()), "Group 7\n") << path;
  }
  CCommandHistory read(AutoMethodTypeInfo(), SCRIPT_NAME);
  CString message;
  // A file that is not there has its own result, apart from a damaged one, and the message is
  // filled in here too.
  EXPECT_EQ(ScriptFileRead(&read, (folder_ / "none.lsc").c_str(), &message), RECFILE_CANNOT_OPEN);
  EXPECT_NE(std::string(message).find("cannot be opened"), std::string::npos);
}

}  // namespace
