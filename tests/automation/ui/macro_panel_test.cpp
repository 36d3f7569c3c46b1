// The macro panel over the application's recorded script: commands recorded while its record
// button is down grow the list and move the marker, play repeats them on another image, a
// switched-off open-file record splits no play segment, step plays one record at a time and
// steps an open into a new image, a play stops at a call that fails and says where, the
// selected records are switched off and deleted, New asks
// about a changed script, Save writes a script text, Open reads a script of either kind and an
// Open cancelled or failed keeps the script.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "automation/macro_script.h"
#include "automation/recorded_file.h"
#include "automation/recording_driver.h"
#include "automation/script_files.h"
#include "automation/ui/automation_ui.h"
#include "automation/ui/macro_panel.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/undo_commands.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "tests/automation/variants.h"
#include "tests/document/docclass/rect_paint_command.h"
#include "tests/ui/shell/road/road_fixture.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/rollups/app_rollup_manager.h"
#include "ui/frame/rollups/tree_rollup_panel.h"
#include "ui/shell/accessors.h"

namespace {

constexpr DISPID FILL_TOP = 9411, FILL_BOTTOM = 9412, REFUSE = 9413, FAIL = 9414, OPEN_FILE = 40;

// A fill of a band of the image that records itself, so that the script holds it and the
// server plays it back.
class CRecordedBand : public CRectPaintCommand {
 public:
  CRecordedBand(CImageDocument* doc, DISPID id)
      : CRectPaintCommand(doc, id == FILL_TOP ? RectL{0, 15, 23, 8} : RectL{0, 7, 23, 0},
                          id == FILL_TOP ? ClrPlain(CLR_RGB, 200, 30, 30, 0)
                                         : ClrPlain(CLR_RGB, 30, 30, 200, 0)),
        id_(id) {}
  void Commit() override {
    AutoInvoke(&document->recorder, id_, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    CCommand::Commit();
  }

 private:
  DISPID id_;
};

void FillTop(CAutomationServer& server, AutoArgs&) {
  AutoRunCommand(server, AutoMade(new (std::nothrow) CRecordedBand(server.RequireDocument(), FILL_TOP)));
}
void FillBottom(CAutomationServer& server, AutoArgs&) {
  AutoRunCommand(server,
                 AutoMade(new (std::nothrow) CRecordedBand(server.RequireDocument(), FILL_BOTTOM)));
}
// A call whose values are not taken, and one whose command fails with an error report (as one
// that runs out of memory).
void Refuse(CAutomationServer&, AutoArgs&) { AutoThrow(AUTO_ERROR_REFUSED); }
class CFailingCommand : public CCommand {
 public:
  using CCommand::CCommand;
  int Do() override {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
};
void Fail(CAutomationServer& server, AutoArgs&) {
  AutoRunCommand(server, AutoMade(new (std::nothrow) CFailingCommand(server.RequireDocument())));
}
const AutoMethodRow kRows[] = {{FILL_TOP, "FillTop", "", 0, FillTop},
                               {FILL_BOTTOM, "FillBottom", "", 0, FillBottom},
                               {REFUSE, "Refuse", "", 0, Refuse},
                               {FAIL, "Fail", "", 0, Fail}};

std::string Ids(CCommandHistory* history) {
  std::string out;
  for (INT_PTR i = 0; i < history->GetCount(); ++i)
    out += (out.empty() ? "" : " ") + std::to_string(history->EntryAt(i)->DispatchId());
  return out;
}

class MacroPanel : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    AutomationUiInstall();
    AutoRegisterMethods(kRows);
    ASSERT_TRUE(Start());
    ASSERT_NE(g_macroScript, nullptr);
    script_ = g_macroScript->script;
  }
  void TearDown() override {
    if (g_macroScript) {
      if (page_) SendMessageA(page_, WM_COMMAND, MACRO_STOP, 0);
      g_macroScript->script->Clear();
      g_macroScript->changed = 0;
      g_macroScript->insertMode = 0;
    }
    AutoUnregisterMethods(kRows);
    MainRoad::TearDown();
  }
  void OpenPanel() {
    auto* manager = static_cast<CAppRollupManager*>(g_rollupHost);
    ASSERT_TRUE(manager && manager->OpenPanel(PANEL_MACRO));
    Pump();
    CTreeRollupPanel* page = manager->FindRollUp(PANEL_MACRO);
    ASSERT_NE(page, nullptr);
    page_ = page->m_hWnd;
    list_ = GetDlgItem(page_, MACRO_LIST);
    ASSERT_NE(list_, HWND(0));
  }
  // A click on a button or a menu item of the panel.
  void Press(int id) {
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(page_, id)));
    Pump();
  }
  void Record(CImageDocument* doc, DISPID id) {
    ASSERT_EQ((new CRecordedBand(doc, id))->Run(RUN_COMMIT), 1);
    Pump();
  }
  // The records the user selects, as the list tells the panel.
  void Select(std::vector<int> items) {
    SendMessageA(list_, LB_SETSEL, FALSE, -1);
    for (int item : items) SendMessageA(list_, LB_SETSEL, TRUE, item);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(MACRO_LIST, LBN_SELCHANGE), LPARAM(list_));
  }
  void Invoke(DISPID id, int enabled = 1) {
    script_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr);
    script_->EntryAt(script_->GetCount() - 1)->SetEnabled(enabled);
  }
  void InvokeOpen(const std::string& path) {
    VARIANT open[] = {VarInt(0), VarInt(0), VarInt(0), VarInt(0), VarInt(0), VarText(path)};
    DISPPARAMS params = {open, nullptr, 6, 0};
    script_->Invoke(OPEN_FILE, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    for (VARIANT& v : open) VariantClear(&v);
  }
  bool Told(const std::string& text) const {
    for (const std::string& box : g_boxes)
      if (box.find(text) != std::string::npos) return true;
    return false;
  }
  int Rows() const { return int(SendMessageA(list_, LB_GETCOUNT, 0, 0)); }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(page_, id)) != 0; }
  std::string Text(int id) const {
    char text[64] = "";
    GetDlgItemTextA(page_, id, text, sizeof text);
    return text;
  }
  static std::vector<uint8_t> Pixels(CImageDocument* doc) {
    ImageHeader* image = doc->record->objects->bitmap;
    std::vector<uint8_t> rows(size_t(ImgRowBytesFor(image->width, 24)) * image->height);
    const ImgReadRequest read = {image, 0, 0, image->width, image->height, rows.data()};
    EXPECT_EQ(ImgReadRect(&read), 1);
    return rows;
  }
  // A second image like the first, made the active one: the panel hears of it from the
  // activation of its window and then plays on it.
  CImageDocument* OpenAnother(const std::string& name) {
    CImageDocument* doc = Open(WriteImage(name, 24, 16), false);
    Pump();
    return doc;
  }

  CCommandHistory* script_ = nullptr;
  HWND page_ = 0, list_ = 0;
};

TEST_F(MacroPanel, RecordedCommandsGrowTheListAndMoveTheMarker) {
  CImageDocument* doc = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  OpenPanel();
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(Enabled(MACRO_PLAY));
  EXPECT_TRUE(Enabled(MACRO_RECORD));

  Press(MACRO_RECORD);
  EXPECT_EQ(MacroPanelMode(), MACRO_RECORD);
  EXPECT_EQ(g_macroScript->recording, 1);
  EXPECT_EQ(g_macroScript->changed, 1);
  EXPECT_FALSE(Enabled(MACRO_PLAY));
  EXPECT_FALSE(Enabled(MACRO_STEP));
  Record(doc, FILL_TOP);
  EXPECT_EQ(Rows(), 1);
  Record(doc, FILL_BOTTOM);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Ids(script_), "9411 9412");
  EXPECT_EQ(MacroPanelPosition(), 1) << "held to the last record";
  Press(MACRO_STOP);
  EXPECT_EQ(g_macroScript->recording, 0);
  EXPECT_TRUE(Enabled(MACRO_PLAY));
  EXPECT_TRUE(Enabled(MACRO_STEP));

  // Inserting after the first record: the new one goes second, and the marker follows it (the
  // next goes after it).
  Press(MACRO_FIRST);
  EXPECT_EQ(MacroPanelPosition(), 0);
  CheckDlgButton(page_, MACRO_INSERT, BST_CHECKED);
  Press(MACRO_INSERT);
  EXPECT_EQ(g_macroScript->insertMode, 1);
  Press(MACRO_RECORD);
  Record(doc, FILL_BOTTOM);
  EXPECT_EQ(Ids(script_), "9411 9412 9412");
  EXPECT_EQ(MacroPanelPosition(), 1);
  Press(MACRO_STOP);
}

// A view's setting is committed outside the run of a command: the list shows it at once and the
// marker follows it.
TEST_F(MacroPanel, ASettingSwitchedWhileRecordingIsListedAtOnce) {
  CImageDocument* doc = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  OpenPanel();
  Press(MACRO_RECORD);
  Record(doc, FILL_TOP);
  CToggleSettingCommand(doc, 1, 34590).Commit();
  Pump();
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(MacroPanelPosition(), 1);
  Press(MACRO_STOP);
}

TEST_F(MacroPanel, PlayRepeatsTheRecordedCommandsOnAnotherImage) {
  CImageDocument* first = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(first, nullptr);
  const std::vector<uint8_t> original = Pixels(first);
  OpenPanel();
  Press(MACRO_RECORD);
  Record(first, FILL_TOP);
  Record(first, FILL_BOTTOM);
  Press(MACRO_STOP);
  const std::vector<uint8_t> recorded = Pixels(first);
  ASSERT_NE(recorded, original);

  CImageDocument* second = OpenAnother("b.png");
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(Pixels(second), original);
  Press(MACRO_PLAY);
  EXPECT_EQ(Pixels(second), recorded);
  EXPECT_EQ(Pixels(first), recorded);
  EXPECT_EQ(MacroPanelMode(), MACRO_STOP);
  const std::string played = Ids(second->history);
  EXPECT_TRUE(played.ends_with("9411 9412")) << played << ": each played command is committed";
  EXPECT_EQ(Ids(script_), "9411 9412") << "playing records nothing";
}

// The switch to another image's window is recorded with that image's size, which scales the
// positions of the calls after it; out of recording a switch records nothing.
TEST_F(MacroPanel, ASwitchToAnotherImageWhileRecordingRecordsItsSize) {
  CImageDocument* first = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(first, nullptr);
  OpenPanel();
  Press(MACRO_RECORD);
  Record(first, FILL_TOP);
  CImageDocument* second = Open(WriteImage("b.png", 30, 20), false);
  ASSERT_NE(second, nullptr);
  Pump();
  Press(MACRO_STOP);
  // The new window takes the activation before its file is read: the switch comes first.
  ASSERT_EQ(Ids(script_), "9411 344 40");
  const CHistoryEntry* switched = script_->EntryAt(1);
  VARIANT width = {}, height = {};
  ASSERT_TRUE(switched->GetArgument(0, &width));
  ASSERT_TRUE(switched->GetArgument(1, &height));
  EXPECT_EQ(width.lVal, 30);
  EXPECT_EQ(height.lVal, 20);
  EXPECT_FALSE(Ids(second->history).ends_with("344")) << "the switch stays out of the history";

  const std::string recorded = Ids(script_);
  ASSERT_NE(Open(WriteImage("c.png", 24, 16), false), nullptr);
  Pump();
  EXPECT_EQ(Ids(script_), recorded);
}

TEST_F(MacroPanel, ASwitchedOffOpenFileRecordSplitsNoSegment) {
  // Segments by the records that begin another image; switched-off ones do not count.
  Invoke(OPEN_FILE);
  Invoke(FILL_TOP);
  Invoke(OPEN_FILE, 0);
  Invoke(FILL_BOTTOM);
  Invoke(39);
  Invoke(FILL_TOP);
  const struct {
    int from, first, last, needsDocument;
  } cases[] = {{0, 0, 3, 1}, {1, 1, 3, 0}, {2, 2, 3, 0}, {4, 4, 5, 1}, {5, 5, 5, 0}};
  for (const auto& c : cases) {
    int first = -1, last = -1;
    EXPECT_EQ(MacroFindSegment(script_, &first, &last, c.from), c.needsDocument) << c.from;
    EXPECT_EQ(first, c.first) << c.from;
    EXPECT_EQ(last, c.last) << c.from;
  }

  // Played: both fills on the image open, no new image.
  script_->Clear();
  Invoke(FILL_TOP);
  Invoke(OPEN_FILE, 0);
  Invoke(FILL_BOTTOM);
  CImageDocument* doc = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> original = Pixels(doc);
  OpenPanel();
  const int documents = CountDocuments();
  Press(MACRO_PLAY);
  EXPECT_EQ(CountDocuments(), documents);
  CImageDocument* reference = OpenAnother("c.png");
  ASSERT_EQ(Pixels(reference), original);
  ASSERT_EQ((new CRecordedBand(reference, FILL_TOP))->Run(RUN_COMMIT), 1);
  ASSERT_EQ((new CRecordedBand(reference, FILL_BOTTOM))->Run(RUN_COMMIT), 1);
  EXPECT_EQ(Pixels(doc), Pixels(reference));
}

TEST_F(MacroPanel, StepPlaysOneRecordAtATimeSwitchedOffOrNot) {
  Invoke(FILL_TOP);
  Invoke(FILL_BOTTOM, 0);
  CImageDocument* doc = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> original = Pixels(doc);
  OpenPanel();
  Press(MACRO_FIRST);
  ASSERT_EQ(MacroPanelPosition(), 0);
  Press(MACRO_STEP);
  const std::vector<uint8_t> top = Pixels(doc);
  EXPECT_NE(top, original);
  EXPECT_EQ(MacroPanelPosition(), 1);
  EXPECT_EQ(MacroPanelMode(), MACRO_STOP);
  Press(MACRO_STEP);
  const std::vector<uint8_t> both = Pixels(doc);
  EXPECT_NE(both, top) << "stepping plays a switched-off record too";
  EXPECT_EQ(MacroPanelPosition(), 2);
  // Past the last record a step only ends the run; Last and First move the marker.
  Press(MACRO_STEP);
  EXPECT_EQ(Pixels(doc), both);
  Press(MACRO_LAST);
  EXPECT_EQ(MacroPanelPosition(), 1);
  Press(MACRO_FIRST);
  EXPECT_EQ(MacroPanelPosition(), 0);
}

// A step over a record that opens a file opens it in a new image, as a play does: the image
// the user works on keeps its unsaved changes, and the records after it act on the new one.
TEST_F(MacroPanel, AStepOverAnOpenLeavesTheImageWorkedOn) {
  const std::string other = WriteImage("b.png", 30, 20);
  VARIANT open[] = {VarInt(0), VarInt(0), VarInt(0), VarInt(0), VarInt(0), VarText(other)};
  DISPPARAMS params = {open, nullptr, 6, 0};
  script_->Invoke(OPEN_FILE, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  for (VARIANT& v : open) VariantClear(&v);
  Invoke(FILL_BOTTOM);
  CImageDocument* doc = Open(WriteImage("a.png", 24, 16), true);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ((new CRecordedBand(doc, FILL_TOP))->Run(RUN_COMMIT), 1);
  const std::vector<uint8_t> worked = Pixels(doc);
  OpenPanel();
  const int documents = CountDocuments();
  Press(MACRO_FIRST);
  Press(MACRO_STEP);
  EXPECT_EQ(CountDocuments(), documents + 1);
  CImageDocument* opened = GetActiveDocument();
  ASSERT_NE(opened, nullptr);
  ASSERT_NE(opened, doc);
  EXPECT_EQ(opened->record->width, 30);
  EXPECT_EQ(doc->record->width, 24);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(Pixels(doc), worked);
  const std::vector<uint8_t> read = Pixels(opened);
  Press(MACRO_STEP);
  EXPECT_EQ(Pixels(doc), worked);
  EXPECT_NE(Pixels(opened), read) << "the fill after the open acts on the image it opened";
}

// A call that is refused, or whose command fails, ends the play there: the player says where
// and why in a message box, and the segments after it (here the one an open begins) are not
// played. A step over such a call says so too.
TEST_F(MacroPanel, APlayStopsAtACallThatFailsAndSaysWhere) {
  const std::string other = WriteImage("b.png", 30, 20);
  ASSERT_NE(Open(WriteImage("a.png", 24, 16), false), nullptr);
  OpenPanel();
  const struct {
    DISPID id;
    const char* said;
  } cases[] = {
      {REFUSE, "The replay stopped at Refuse: The command's values were refused"},
      {FAIL, "The replay stopped at Fail: "},
  };
  for (const auto& c : cases) {
    script_->Clear();
    Invoke(FILL_TOP);
    Invoke(c.id);
    Invoke(FILL_BOTTOM);
    InvokeOpen(other);
    Invoke(FILL_TOP);
    CImageDocument* doc = OpenAnother("c" + std::to_string(c.id) + ".png");
    ASSERT_NE(doc, nullptr);
    const int documents = CountDocuments();
    g_boxes.clear();
    Press(MACRO_PLAY);
    EXPECT_TRUE(Told(c.said)) << c.said;
    EXPECT_EQ(CountDocuments(), documents) << c.said << ": the open's segment is not played";
    const std::string played = Ids(doc->history);
    EXPECT_TRUE(played.ends_with(" 9411")) << c.said << ": " << played;
    EXPECT_EQ(MacroPanelMode(), MACRO_STOP);
  }

  Press(MACRO_FIRST);
  Press(MACRO_STEP);
  g_boxes.clear();
  Press(MACRO_STEP);
  EXPECT_TRUE(Told("The replay stopped at Fail: "));
  EXPECT_EQ(MacroPanelPosition(), 2) << "the step goes on past it";
}

TEST_F(MacroPanel, SelectedRecordsAreSwitchedOffAndDeleted) {
  Invoke(FILL_TOP);
  Invoke(FILL_BOTTOM);
  Invoke(FILL_TOP, 0);
  OpenPanel();
  ASSERT_EQ(Rows(), 3);
  UpdateWindow(list_);
  EXPECT_GT(SendMessageA(list_, LB_GETHORIZONTALEXTENT, 0, 0), 50);
  EXPECT_FALSE(Enabled(MACRO_TOGGLE)) << "nothing selected";

  Select({0, 1});
  EXPECT_TRUE(Enabled(MACRO_TOGGLE));
  EXPECT_EQ(Text(MACRO_TOGGLE), ResLoadString(6578));
  Press(MACRO_TOGGLE);
  EXPECT_EQ(script_->EntryAt(0)->IsEnabled(), 0);
  EXPECT_EQ(script_->EntryAt(1)->IsEnabled(), 0);
  EXPECT_EQ(Text(MACRO_TOGGLE), ResLoadString(6577)) << "the button switches them back on";
  EXPECT_FALSE(Enabled(MACRO_PLAY)) << "no record left to play";
  Select({2});
  EXPECT_EQ(Text(MACRO_TOGGLE), ResLoadString(6577));
  Press(MACRO_TOGGLE);
  EXPECT_EQ(script_->EntryAt(2)->IsEnabled(), 1);
  EXPECT_TRUE(Enabled(MACRO_PLAY));
  Select({1, 2});
  EXPECT_FALSE(Enabled(MACRO_TOGGLE)) << "mixed flags";

  Select({1});
  Press(MACRO_DELETE);
  EXPECT_EQ(Ids(script_), "9411 9411");
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(g_macroScript->changed, 1);
  Select({0, 1});
  Press(MACRO_DELETE);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(script_->GetCount(), 0);
  EXPECT_EQ(SendMessageA(list_, LB_GETHORIZONTALEXTENT, 0, 0), 0);
  EXPECT_EQ(g_macroScript->changed, 0) << "an empty script has nothing to save";
}

// The image the panel plays on closed before the panel heard of it: no play, a warning.
TEST_F(MacroPanel, APlayWithoutItsImageWarnsAndPlaysNothing) {
  Invoke(FILL_TOP);
  CImageDocument* doc = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  OpenPanel();
  const int documents = CountDocuments();
  doc->OnCloseDocument();
  ASSERT_EQ(CountDocuments(), documents - 1);
  g_boxes.clear();
  Press(MACRO_PLAY);
  EXPECT_EQ(g_boxes, (std::vector<std::string>{ResLoadString(1341)}));
  EXPECT_EQ(MacroPanelMode(), MACRO_STOP);
}

// A step run kept open on an image that closed ends without touching that image.
TEST_F(MacroPanel, AStepRunOnAClosedImageEndsWithoutIt) {
  Invoke(FILL_TOP);
  Invoke(FILL_BOTTOM);
  CImageDocument* doc = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  OpenPanel();
  Press(MACRO_FIRST);
  Press(MACRO_STEP);
  ASSERT_EQ(MacroPanelPosition(), 1);
  doc->OnCloseDocument();
  Press(MACRO_LAST);
  EXPECT_EQ(MacroPanelPosition(), 1);
  EXPECT_EQ(MacroPanelMode(), MACRO_STOP);
}

TEST_F(MacroPanel, ExpandedShowsTheWholePanelAndCollapsedEndsAboveTheList) {
  OpenPanel();
  RECT full, collapsed, expanded, list;
  GetWindowRect(page_, &full);
  GetWindowRect(list_, &list);
  Press(MACRO_MENU_EXPANDED);
  GetWindowRect(page_, &collapsed);
  EXPECT_EQ(collapsed.right - collapsed.left, full.right - full.left);
  EXPECT_LT(collapsed.bottom, list.top);
  EXPECT_GT(collapsed.bottom, collapsed.top);
  Press(MACRO_MENU_EXPANDED);
  GetWindowRect(page_, &expanded);
  EXPECT_EQ(expanded.bottom - expanded.top, full.bottom - full.top);
}

TEST_F(MacroPanel, NewAsksAboutAChangedScript) {
  Invoke(FILL_TOP);
  OpenPanel();
  g_macroScript->changed = 0;
  g_boxes.clear();
  ASSERT_TRUE(Enabled(MACRO_PLAY));
  Press(MACRO_MENU_NEW);
  EXPECT_TRUE(g_boxes.empty()) << "an unchanged script goes without a question";
  EXPECT_EQ(script_->GetCount(), 0);
  EXPECT_FALSE(Enabled(MACRO_PLAY)) << "nothing to play";
  EXPECT_FALSE(Enabled(MACRO_STEP)) << "nothing to step through";

  Invoke(FILL_TOP);
  g_macroScript->changed = 1;
  const struct {
    int answer;
    INT_PTR left;
  } answers[] = {{IDCANCEL, 1}, {IDNO, 0}};
  for (const auto& a : answers) {
    g_boxes.clear();
    g_boxAnswers = {a.answer};
    Press(MACRO_MENU_NEW);
    EXPECT_EQ(g_boxes, (std::vector<std::string>{ResLoadString(6573)})) << a.answer;
    EXPECT_EQ(script_->GetCount(), a.left) << a.answer;
  }
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(g_macroScript->changed, 0);
}

TEST_F(MacroPanel, SaveWritesAScriptTextAndOpenReadsEitherKind) {
  OpenPanel();
  for (const char* name : {"Steps.LREC", "Steps.lsc"}) {
    Press(MACRO_MENU_NEW);
    Invoke(FILL_TOP);
    Invoke(OPEN_FILE, 0);
    Invoke(FILL_BOTTOM);
    g_macroScript->changed = 1;
    const std::string path = (folder_ / name).string();
    Type(path + "\r");
    Press(MACRO_MENU_SAVE);
    EXPECT_EQ(g_macroScript->changed, 0) << name;
    // The name as the file has it: another case would name another file.
    EXPECT_EQ(Text(MACRO_TITLE), std::string(ResLoadString(6569)) + name) << name;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(ScriptIsText(bytes.data(), bytes.size())) << name << ": whatever the name";

    Press(MACRO_MENU_NEW);
    ASSERT_EQ(Rows(), 0) << name;
    EXPECT_EQ(Text(MACRO_TITLE), ResLoadString(6569)) << name;
    // The open dialog starts in the folder the save chose.
    Type(std::string(name) + "\r");
    Press(MACRO_MENU_OPEN);
    EXPECT_EQ(Ids(script_), "9411 40 9412") << name << ": no image size goes first";
    EXPECT_EQ(Rows(), 3) << name;
    EXPECT_EQ(script_->EntryAt(1)->IsEnabled(), 0) << name << ": the switch is kept";
    EXPECT_EQ(g_macroScript->changed, 0) << name;
    EXPECT_EQ(g_macroScript->recording, 0) << name;
    EXPECT_EQ(Text(MACRO_TITLE), std::string(ResLoadString(6569)) + name) << name;
  }
  // A recorded-command file opens too; it keeps no switches.
  const std::string recorded = (folder_ / "old.lrec").string();
  ASSERT_EQ(RecordedFileWrite(script_, recorded.c_str()), RECFILE_OK);
  Press(MACRO_MENU_NEW);
  Type("old.lrec\r");
  Press(MACRO_MENU_OPEN);
  EXPECT_EQ(Ids(script_), "9411 40 9412");
  EXPECT_EQ(script_->EntryAt(1)->IsEnabled(), 1);
  EXPECT_EQ(Text(MACRO_TITLE), std::string(ResLoadString(6569)) + "old.lrec");
}

// The user's script is replaced only by a file read whole: a cancelled dialog, a file that is
// no script and one cut short leave it, its title and its changed state as they were.
TEST_F(MacroPanel, AnOpenCancelledOrFailedKeepsTheScript) {
  OpenPanel();
  const std::string kept = (folder_ / "kept.lsc").string();
  Invoke(FILL_TOP);
  Invoke(FILL_BOTTOM);
  Type(kept + "\r");
  Press(MACRO_MENU_SAVE);
  Invoke(FILL_TOP);
  g_macroScript->changed = 1;
  const std::string title = Text(MACRO_TITLE);
  std::ofstream(folder_ / "junk.lsc") << "no script at all\n";
  {
    std::ifstream in(kept, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(folder_ / "short.lsc", std::ios::binary) << whole.substr(0, whole.size() / 2);
  }
  // The file typed into the dialog, none for Escape.
  for (const std::string file : {"", "junk.lsc", "short.lsc"}) {
    g_boxes.clear();
    // No: the changed script is not saved, then the dialog.
    g_boxAnswers = {IDNO};
    Type(file.empty() ? "\x1b" : file + "\r");
    Press(MACRO_MENU_OPEN);
    EXPECT_EQ(Ids(script_), "9411 9412 9411") << file;
    EXPECT_EQ(Rows(), 3) << file;
    EXPECT_EQ(Text(MACRO_TITLE), title) << file;
    EXPECT_EQ(g_macroScript->changed, 1) << file << ": still asked about at exit";
    ASSERT_EQ(g_boxes.size(), file.empty() ? 1u : 2u) << file;
    if (!file.empty()) { EXPECT_NE(g_boxes[1].find(file), std::string::npos) << g_boxes[1]; }
  }
}

TEST_F(MacroPanel, TheProgramAsksAboutAChangedScriptBeforeItEnds) {
  Invoke(FILL_TOP);
  g_macroScript->changed = 1;
  g_boxes.clear();
  g_boxAnswers = {IDCANCEL};
  SendMessageA(app_->m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_EQ(g_boxes, (std::vector<std::string>{ResLoadString(6573)}));
  ASSERT_NE(app_->m_pMainWnd, nullptr) << "Cancel keeps the program";
  EXPECT_TRUE(IsWindow(app_->m_pMainWnd->m_hWnd));
  EXPECT_EQ(script_->GetCount(), 1);
}

// A save while recording leaves the script unchanged until the next command goes into it:
// then New asks again before it drops the script.
TEST_F(MacroPanel, ACommandRecordedAfterASaveChangesTheScriptAgain) {
  CImageDocument* doc = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  OpenPanel();
  Press(MACRO_RECORD);
  Record(doc, FILL_TOP);
  g_macroScript->changed = 0;
  Record(doc, FILL_BOTTOM);
  EXPECT_EQ(g_macroScript->changed, 1);
  g_boxes.clear();
  g_boxAnswers = {IDCANCEL};
  Press(MACRO_MENU_NEW);
  EXPECT_EQ(g_boxes, (std::vector<std::string>{ResLoadString(6573)}));
  EXPECT_EQ(Ids(script_), "9411 9412");
}

// Commands recorded while the panel is closed (rolled up under another panel) tell it nothing:
// opened again, its marker stands at the last of them and the list shows it.
TEST_F(MacroPanel, OpenedAgainWhileRecordingTheMarkerStandsAtTheLastCommand) {
  CImageDocument* doc = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  OpenPanel();
  Press(MACRO_RECORD);
  Record(doc, FILL_TOP);
  DestroyWindow(page_);
  Pump();
  for (int i = 0; i < 20; ++i) Record(doc, i % 2 ? FILL_TOP : FILL_BOTTOM);
  OpenPanel();
  EXPECT_EQ(Rows(), 21);
  EXPECT_EQ(MacroPanelPosition(), 20);
  EXPECT_GT(SendMessageA(list_, LB_GETTOPINDEX, 0, 0), 0) << "scrolled to the marker";
}

// Stop and Record again go on after the commands recorded last: a recording held at Stop loses
// none of them. A marker the user sets on a record is recorded over, as before.
TEST_F(MacroPanel, ARecordingStoppedAndStartedAgainGoesOnAfterItsLastCommand) {
  CImageDocument* doc = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  OpenPanel();
  Press(MACRO_RECORD);
  Record(doc, FILL_TOP);
  Record(doc, FILL_BOTTOM);
  Press(MACRO_STOP);
  Press(MACRO_RECORD);
  Record(doc, FILL_TOP);
  EXPECT_EQ(Ids(script_), "9411 9412 9411");
  Press(MACRO_STOP);
  // The panel closed and opened again meanwhile changes nothing.
  DestroyWindow(page_);
  Pump();
  OpenPanel();
  Press(MACRO_RECORD);
  Record(doc, FILL_BOTTOM);
  EXPECT_EQ(Ids(script_), "9411 9412 9411 9412");
  Press(MACRO_STOP);

  Press(MACRO_LAST);
  Press(MACRO_RECORD);
  Record(doc, FILL_TOP);
  EXPECT_EQ(Ids(script_), "9411 9412 9411 9411") << "the marked record is recorded over";
  Press(MACRO_STOP);
}

// A step over a command that puts a new record in place tells the panel the image changed; a
// step after the last record then still only ends the run, and plays nothing again.
TEST_F(MacroPanel, AStepPastTheLastRecordPlaysItNoMoreAfterTheImageChanged) {
  constexpr DISPID FLIP_VERTICAL = 118;
  Invoke(FILL_TOP);
  Invoke(FLIP_VERTICAL);
  CImageDocument* doc = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  OpenPanel();
  Press(MACRO_FIRST);
  Press(MACRO_STEP);
  const std::vector<uint8_t> filled = Pixels(doc);
  Press(MACRO_STEP);
  const std::vector<uint8_t> flipped = Pixels(doc);
  ASSERT_NE(flipped, filled);
  Press(MACRO_STEP);
  EXPECT_EQ(Pixels(doc), flipped) << "the flip played twice";
  EXPECT_EQ(MacroPanelPosition(), 2);
}

}  // namespace
