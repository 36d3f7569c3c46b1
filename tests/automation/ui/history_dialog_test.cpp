// The history dialog over a document's history: taking back from the caret's command on,
// bringing back up to it, the question before a stroke's tool settings, the short texts that
// the settings keep, and its Save, which writes a script text with the image size first and
// leaves the history as it was; that size is the one the history starts from, so that a script
// whose commands change the size plays on the image it was recorded on as it played there.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "automation/recorded_file.h"
#include "automation/recording_driver.h"
#include "automation/script_files.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "automation/ui/history_dialog.h"
#include "automation/ui/script_save.h"
#include "document/commands/resample_command.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "tests/ui/shell/road/road_fixture.h"

namespace {

// Joins the records from head to tail, separated by spaces, with the first argument in brackets
// when it is a VT_I4: a 38 recorded with 1 reads "38(1)", a 46 without arguments reads "46". Later
// arguments do not show, and an empty history gives "".
std::string Ids(CCommandHistory* history) {
  std::string out;
  for (INT_PTR i = 0; i < history->GetCount(); ++i) {
    const CHistoryEntry* entry = history->EntryAt(i);
    if (!out.empty()) out += ' ';
    out += std::to_string(entry->DispatchId());
    VARIANT v;
    // Initialised first, so that the VariantClear below has a valid variant to clear even when the
    // record has no first argument.
    VariantInit(&v);
    if (entry->GetArgument(0, &v) && v.vt == VT_I4) out += "(" + std::to_string(v.lVal) + ")";
    VariantClear(&v);
  }
  return out;
}

// Each test starts on a 24x16 image whose history holds the single record 46. The helpers put
// records in through the document's recorder, and stand in for the user's clicks by setting a
// control and then calling the dialog's handler themselves.
class HistoryDialog : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    ASSERT_TRUE(Start());
    doc_ = Open(WriteImage("h.png", 24, 16), false);
    ASSERT_NE(doc_, nullptr);
    // Drops what opening the image left in the history, so that the counts and id strings below
    // start from the 46 alone.
    doc_->history->Clear();
    Recorded(46);
  }
  // A negative value means a call without an argument; 0 is a real argument, as in Recorded(58,
  // 0).
  void Recorded(DISPID id, int value = -1) {
    if (value < 0)
      AutoInvoke(&doc_->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    else
      AutoInvoke(&doc_->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, value);
  }
  // The dialog up over a history in a mode, its caret put on an item as the user's click does.
  void Show(CHistoryDlg12026& dialog, CCommandHistory* history, int mode) {
    // The document, history and mode go in before Create: the tests read the filled list and its
    // first selection as soon as this returns.
    dialog.m_document = doc_;
    dialog.m_history = history;
    dialog.m_mode = mode;
    ASSERT_TRUE(dialog.Create(DLG_HISTORY));
    dialog.ShowWindow(SW_SHOW);
  }
  static void Caret(CHistoryDlg12026& dialog, int item) {
    // LB_SETCARETINDEX sends no selection notification, so the handler that stretches the
    // selection has to be called by hand.
    SendDlgItemMessageA(dialog.m_hWnd, ID_HISTORY_LIST, LB_SETCARETINDEX, WPARAM(item), FALSE);
    dialog.OnSelChange();
  }
  static std::vector<int> Selected(CHistoryDlg12026& dialog) {
    std::vector<int> items;
    const int count = int(SendDlgItemMessageA(dialog.m_hWnd, ID_HISTORY_LIST, LB_GETCOUNT, 0, 0));
    // LB_GETSEL returns a positive value for a selected item, 0 for one that is not and the
    // negative LB_ERR on failure, hence the test for more than 0.
    for (int i = 0; i < count; ++i)
      if (SendDlgItemMessageA(dialog.m_hWnd, ID_HISTORY_LIST, LB_GETSEL, WPARAM(i), 0) > 0)
        items.push_back(i);
    return items;
  }
  static std::string Item(CHistoryDlg12026& dialog, int item) {
    char text[256] = {};
    // LB_GETTEXT takes no buffer size: an item's text has to fit 255 characters and the
    // terminator.
    SendDlgItemMessageA(dialog.m_hWnd, ID_HISTORY_LIST, LB_GETTEXT, WPARAM(item), LPARAM(text));
    return text;
  }

  CImageDocument* doc_ = nullptr;
};

TEST_F(HistoryDialog, TakingBackFromTheFirstListedItemMovesAllButTheFirstInOrder) {
  // The history is now "46 38(1) 38(2) 38(3)", and with the 46 left out of the list, item i is
  // record i + 1.
  for (int v : {1, 2, 3}) Recorded(38, v);
  CHistoryDlg12026 dialog;
  Show(dialog, doc_->history, HISTORY_MODE_TAKE_BACK);
  // The first record is the return to the checkpoint: it is not listed.
  EXPECT_EQ(SendDlgItemMessageA(dialog.m_hWnd, ID_HISTORY_LIST, LB_GETCOUNT, 0, 0), 3);
  // Taking back starts with the last item selected, so a plain OK takes back one command.
  EXPECT_EQ(Selected(dialog), (std::vector<int>{2}));
  char count[64] = {};
  GetDlgItemTextA(dialog.m_hWnd, ID_HISTORY_COUNT, count, sizeof count);
  EXPECT_STREQ(count, "Listed: 3");
  EXPECT_EQ(Item(dialog, 0), "ToggleSetting 1");
  // The selection runs from the caret to the end of the list: whatever came after a command goes
  // back with it.
  Caret(dialog, 0);
  EXPECT_EQ(Selected(dialog), (std::vector<int>{0, 1, 2}));
  dialog.OnOK();
  EXPECT_EQ(Ids(doc_->history), "46");
  // The records keep the order they were made in, so the next one to bring back stands at the
  // head.
  EXPECT_EQ(Ids(doc_->repeatHistory), "38(1) 38(2) 38(3)");
  EXPECT_EQ(doc_->repeatValid, 1);
}

TEST_F(HistoryDialog, BringingBackUpToTheLastItemMovesAllAndEndsTheRedo) {
  for (int v : {1, 2, 3}) AutoInvoke(&doc_->recorder, 38, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, v);
  // Moves the entries tail first, each to the head: 38(3), then 38(2), then 38(1). The redo list
  // so reads 38(1) 38(2) 38(3), and the history is left with the 46.
  for (int i = 0; i < 3; ++i) doc_->repeatHistory->GetList().AddHead(doc_->history->GetList().RemoveTail());
  // Set by hand, because the entries were moved here without the dialog.
  doc_->repeatValid = 1;
  {
    CHistoryDlg12026 dialog;
    Show(dialog, doc_->repeatHistory, HISTORY_MODE_BRING_BACK);
    // When bringing back, the head of the list is listed too, so item i is record i. The selection
    // starts on the first item and runs from the top down to the caret.
    EXPECT_EQ(Selected(dialog), (std::vector<int>{0}));
    Caret(dialog, 1);
    EXPECT_EQ(Selected(dialog), (std::vector<int>{0, 1}));
    dialog.OnOK();
    EXPECT_EQ(Ids(doc_->history), "46 38(1) 38(2)");
    EXPECT_EQ(doc_->repeatValid, 1) << "one is left to bring back";
  }
  CHistoryDlg12026 dialog;
  Show(dialog, doc_->repeatHistory, HISTORY_MODE_BRING_BACK);
  // Only 38(3) is left, as item 0.
  Caret(dialog, 0);
  dialog.OnOK();
  EXPECT_EQ(Ids(doc_->history), "46 38(1) 38(2) 38(3)");
  EXPECT_EQ(Ids(doc_->repeatHistory), "");
  EXPECT_EQ(doc_->repeatValid, 0);
}

TEST_F(HistoryDialog, AStrokesToolSettingsAtTheBoundaryAsksFirstUnlessSwitchedOff) {
  Recorded(38, 1);
  Recorded(AUTO_ID_STROKE_SETTINGS);
  Recorded(58, 0);
  Recorded(60);
  Recorded(38, 2);
  // Six calls were recorded, counting the 46 of the set-up, but they leave four records: the tool
  // settings, 58 and 60 come to a single one at index 2, which the list shows as item 1.
  ASSERT_EQ(doc_->history->GetCount(), 4);
  const std::string question = ResLoadString(1324);
  {
    CHistoryDlg12026 dialog;
    Show(dialog, doc_->history, HISTORY_MODE_TAKE_BACK);
    Caret(dialog, 1);  // the stroke's record
    g_boxes.clear();
    // The answer is laid ready before OnOK, which puts up the box and does not return until it is
    // answered.
    g_boxAnswers = {IDCANCEL};
    dialog.OnOK();
    EXPECT_EQ(g_boxes, (std::vector<std::string>{question}));
    EXPECT_EQ(doc_->history->GetCount(), 4) << "Cancel keeps the dialog and moves nothing";
    EXPECT_EQ(dialog.m_strokeWarning, 0);
    EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd));
  }
  // Index 2 in the history is the same stroke record as item 1 in the list. Switched off, it
  // brings up no question at the same caret position.
  doc_->history->EntryAt(2)->SetEnabled(0);
  CHistoryDlg12026 dialog;
  Show(dialog, doc_->history, HISTORY_MODE_TAKE_BACK);
  Caret(dialog, 1);
  g_boxes.clear();
  dialog.OnOK();
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(Ids(doc_->history), "46 38(1)");
}

TEST_F(HistoryDialog, ShortTextsKeepTheFirstWordAndStayChosen) {
  Recorded(38, 7);
  {
    CHistoryDlg12026 dialog;
    Show(dialog, doc_->history, HISTORY_MODE_TAKE_BACK);
    EXPECT_EQ(Item(dialog, 0), "ToggleSetting 7");
    CheckDlgButton(dialog.m_hWnd, ID_HISTORY_SHORT, BST_CHECKED);
    // CheckDlgButton changes the box without a notification, so the handler that rewrites the
    // items is called directly.
    dialog.OnShortTexts();
    EXPECT_EQ(Item(dialog, 0), "ToggleSetting");
    dialog.OnOK();
  }
  // The default asked for is 0, so a 1 can only come from the stored setting.
  EXPECT_EQ(IniGetInt(ResLoadString(2604), ResLoadString(5), 0), 1);
  Recorded(38, 8);  // the OK took the other one back
  CHistoryDlg12026 dialog;
  Show(dialog, doc_->history, HISTORY_MODE_TAKE_BACK);
  EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, ID_HISTORY_SHORT), UINT(BST_CHECKED));
  EXPECT_EQ(Item(dialog, 0), "ToggleSetting");
}

TEST_F(HistoryDialog, SaveWritesTheImageSizeFirstAndLeavesTheHistoryAsItWas) {
  Recorded(38, 1);
  Recorded(38, 2);
  const std::string before = Ids(doc_->history);
  CHistoryDlg12026 dialog;
  Show(dialog, doc_->history, HISTORY_MODE_TAKE_BACK);
  const std::string path = (folder_ / "cp.lsc").string();
  // The keys are queued before the call, since OnSaveScript returns only when its file dialog has
  // been answered; the "\r" accepts the name.
  Type(path + "\r");
  dialog.OnSaveScript();
  EXPECT_EQ(Ids(doc_->history), before);
  CCommandHistory read(nullptr, SCRIPT_NAME);
  CString message;
  ASSERT_EQ(ScriptFileRead(&read, path.c_str(), &message), RECFILE_OK) << message;
  // The size record 344 stands in the file only, ahead of the 46. Its first argument is the width;
  // Ids leaves out the height, which is therefore read separately below.
  EXPECT_EQ(Ids(&read), "344(24) 46 38(1) 38(2)");
  VARIANT height;
  VariantInit(&height);
  ASSERT_TRUE(read.EntryAt(0)->GetArgument(1, &height));
  EXPECT_EQ(height.lVal, 16);
  // The folder is where the script dialogs start from next time.
  char folder[MAX_PATH] = {};
  IniGetString(ResLoadString(38), ResLoadString(2584), "", folder, sizeof folder);
  EXPECT_EQ(std::string(folder), folder_.string() + "/");
}

// A recorded-command file keeps no switches, so the save writes a script text whatever name is
// typed: a command switched off stays off in it, and every player leaves it out.
TEST_F(HistoryDialog, SaveWritesAScriptTextThatKeepsWhatIsSwitchedOff) {
  Recorded(38, 1);
  Recorded(38, 2);
  // Index 1 here is 38(1). In the script read back it is at index 2, because the size record goes
  // in front.
  doc_->history->EntryAt(1)->SetEnabled(0);
  CHistoryDlg12026 dialog;
  Show(dialog, doc_->history, HISTORY_MODE_TAKE_BACK);
  // A name without an extension gets .lsc; one typed with an extension is kept as typed, its case
  // included, and .LREC still gets a script text.
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {{"plain", "plain.lsc"}, {"typed.lsc", "typed.lsc"}, {"upper.LREC", "upper.LREC"}};
  // One dialog serves all three saves: a save neither closes it nor changes the history, so each
  // file reads back the same.
  for (const auto& c : cases) {
    Type((folder_ / c.typed).string() + "\r");
    dialog.OnSaveScript();
    const std::string path = (folder_ / c.written).string();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty()) << c.typed;
    EXPECT_TRUE(ScriptIsText(bytes.data(), bytes.size())) << c.typed;
    CCommandHistory read(nullptr, SCRIPT_NAME);
    CString message;
    ASSERT_EQ(ScriptFileRead(&read, path.c_str(), &message), RECFILE_OK) << c.typed << message;
    EXPECT_EQ(Ids(&read), "344(24) 46 38(1) 38(2)") << c.typed;
    EXPECT_EQ(read.EntryAt(2)->IsEnabled(), 0) << c.typed;
    EXPECT_EQ(read.EntryAt(3)->IsEnabled(), 1) << c.typed;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "plain.lrec"));
}

TEST_F(HistoryDialog, TheSaveDialogsDescriptionBecomesTheScriptsFirstLine) {
  CCommandHistory script(nullptr, SCRIPT_NAME);
  AutoInvoke(&doc_->recorder, 46, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  const std::string path = (folder_ / "described.lsc").string();
  Type(path + "\r");
  // The line break in the description becomes one space. Left in, it would carry the rest of the
  // description past the comment line that heads the script.
  ASSERT_EQ(ScriptSaveAs(doc_->history, folder_.c_str(), 1, path.c_str(), "two\r\nlines"), 1);
  EXPECT_EQ(std::string(doc_->history->Header().description), "two lines");
  std::ifstream in(path);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "' two lines");
}

// A save that allows both kinds offers the recorded-command file first; the name typed decides.
TEST_F(HistoryDialog, ASaveOfBothKindsWritesTheKindTheNameGives) {
  // Without an extension the name gets .lrec here, unlike in the history dialog's own save.
  const struct {
    const char* typed;
    const char* written;
    bool text;
  } cases[] = {{"both", "both.lrec", false}, {"both.lsc", "both.lsc", true}};
  for (const auto& c : cases) {
    Type((folder_ / c.typed).string() + "\r");
    ASSERT_EQ(ScriptSaveAs(doc_->history, folder_.c_str(), 1, "", nullptr), 1) << c.typed;
    const std::string path = (folder_ / c.written).string();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty()) << c.typed;
    EXPECT_EQ(ScriptIsText(bytes.data(), bytes.size()), c.text) << c.typed;
  }
}

TEST_F(HistoryDialog, ASavedResampleStartsFromTheSizeItWasRecordedOnAndScalesWithTheImage) {
  auto* resample = new CResampleCommand(doc_);
  resample->resample.width = 12;
  resample->resample.height = 8;
  // The image is 12x8 from here on, while its history still starts from 24x16. This difference is
  // what the test is about.
  ASSERT_EQ(resample->Run(RUN_COMMIT), 1);
  ASSERT_EQ(doc_->record->width, 12);
  CHistoryDlg12026 dialog;
  Show(dialog, doc_->history, HISTORY_MODE_TAKE_BACK);
  const std::string path = (folder_ / "rs.lsc").string();
  Type(path + "\r");
  dialog.OnSaveScript();
  CCommandHistory read(nullptr, SCRIPT_NAME);
  CString message;
  ASSERT_EQ(ScriptFileRead(&read, path.c_str(), &message), RECFILE_OK) << message;
  // 344(24) and not 344(12): the width is the one from before the resample, whose own record is
  // 1(12).
  EXPECT_EQ(Ids(&read), "344(24) 46 1(12)");
  // Played past its return to the checkpoint on an image of the recorded size, and of twice it.
  const ReplayPolicy policy = {[](DISPID id) { return id == 46; }, [](DISPID) { return true; }};
  // The recorded size sets the scale. On 48x32 it is 48 / 24 = 2, so the resample to 12x8 makes
  // 24x16. Had the script started from 12x8, the 24x16 image would also be scaled by 2 and end at
  // 24x16 instead of 12x8.
  const struct {
    int width, height, madeWidth, madeHeight;
  } cases[] = {{24, 16, 12, 8}, {48, 32, 24, 16}};
  for (const auto& c : cases) {
    const std::string name = "p" + std::to_string(c.width) + ".png";
    // Each case plays on a newly opened image under its own name, p24.png or p48.png, so no case
    // starts from the size another one left.
    CImageDocument* copy = Open(WriteImage(name, c.width, c.height), false);
    ASSERT_NE(copy, nullptr);
    ReplayFailure failure;
    ASSERT_TRUE(AutoPlayList(read, copy, nullptr, policy, &failure)) << failure.id;
    EXPECT_EQ(copy->record->width, c.madeWidth) << name;
    EXPECT_EQ(copy->record->height, c.madeHeight) << name;
  }
}

}  // namespace
