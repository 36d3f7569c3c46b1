// The batch playback dialog: each save mode writes where it says (over the file, into the
// output folder, or beside the file in the export format's own extension when no folder is
// given), the close box, which controls the lists and the mode enable, removing several
// entries, a file that does not open skipped and told while the others are done, Esc stopping
// the batch (the files done whole, the one under way not saved, the rest untouched), an
// output folder that is gone told before any file, the output folder kept in the settings,
// the background preference put back, the export format's options asked once in every mode,
// and the files and script added through their dialogs.
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/ui/automation_ui.h"
#include "automation/ui/batch_play_dialog.h"
#include "document/doc_info.h"
#include "document/docclass/image_document.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/doc/doc_template.h"
#include "framework/doc/recent_files.h"
#include "io/filter/filter_request.h"
#include "io/import/options_step.h"
#include "platform/backend/headless/headless.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "tests/ui/shell/road/road_fixture.h"
#include "ui/shell/accessors.h"
#include "ui/shell/file_commands.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"

namespace {

namespace fs = std::filesystem;

// These are the ids the dialog holds in m_formatIds, not positions in its format box; Format()
// turns an id into a position.
constexpr int32_t TIFF = 772, GIF = 773, JPEG = 774;

// The size of a PNG file as a reader sees it; 0 x 0 when it is missing.
struct Size {
  int width = 0, height = 0;
  // EXPECT_EQ needs this to compare width and height together.
  bool operator==(const Size&) const = default;
};

// Reads just the header through libpng's simplified interface, so a matching size says nothing
// about the pixels. When the start fails, libpng has already freed its state and the early return
// leaks nothing; after a good start png_image_free must be called, as the read is not finished.
Size PngSize(const std::string& path) {
  png_image image = {};
  // libpng refuses an image structure whose version is not set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  const Size size{int(image.width), int(image.height)};
  png_image_free(&image);
  return size;
}

// Runs the dialog against the started program, with sources in In/ and results in Out/. The dialog
// is modeless: tests fill its controls by message and call its handlers directly, so each handler
// has finished when the next line checks its effect.
class BatchDialog : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    // A fatal failure here makes googletest skip the test body, so no test runs against a program
    // that did not start.
    ASSERT_TRUE(Start());
    in_ = (folder_ / "In").string();
    out_ = (folder_ / "Out").string();
    fs::create_directories(in_);
    fs::create_directories(out_);
    crop_ = (folder_ / "crop.lsc").string();
    // The stream is a temporary, closed at the end of the statement, so the script is on disk
    // before a dialog can play it.
    std::ofstream(crop_) << "' Crops to 10 x 8\nScript \"Limner Commands\"\n"
                            "\t.Crop 10, 8, 0, 0, 0, 0, 0, 0, 0\nEnd Script Text\n";
  }
  void TearDown() override {
    // The dialog is destroyed before the base fixture takes the program down.
    dialog_.reset();
    MainRoad::TearDown();
  }
  // A new dialog up, modeless.
  CBatchPlayDlg& Show() {
    // Assigning destroys the dialog of an earlier call, so loops may call Show() again. The
    // settings a test wants the dialog to read must be written before this call.
    dialog_ = std::make_unique<CBatchPlayDlg>();
    EXPECT_TRUE(dialog_->Create(DLG_BATCH_PLAY));
    dialog_->ShowWindow(SW_SHOW);
    return *dialog_;
  }
  // Needs a dialog from Show(), as dialog_ is null until then.
  HWND Item(int id) const { return ::GetDlgItem(dialog_->m_hWnd, id); }
  bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
  // Puts the text into the list as it stands, whether or not such a file exists. A message sent by
  // code raises no selection or change notification, so the enabled states are refreshed by hand.
  void Add(int list, const std::string& text) {
    SendMessageA(Item(list), LB_ADDSTRING, 0, LPARAM(text.c_str()));
    dialog_->UpdateControls();
  }
  std::vector<std::string> Entries(int list) const {
    std::vector<std::string> entries;
    const int count = int(SendMessageA(Item(list), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[MAX_PATH] = {};
      // LB_GETTEXT takes no buffer size: an entry with its terminator must fit in MAX_PATH.
      SendMessageA(Item(list), LB_GETTEXT, WPARAM(i), LPARAM(text));
      entries.push_back(text);
    }
    return entries;
  }
  // The save mode is the position in the box, 0 to 3. CB_SETCURSEL sends no CBN_SELCHANGE, hence
  // the explicit update.
  void Mode(int mode) {
    SendMessageA(Item(ID_BATCH_SAVE_MODE), CB_SETCURSEL, WPARAM(mode), 0);
    dialog_->UpdateControls();
  }
  // Selects the export format by its id in the box.
  void Format(int32_t id) {
    // The id array runs parallel to the box's items, so an id's index is the item to select: an id
    // found at ids + 2 selects item 2.
    const int* ids = dialog_->m_formatIds;
    const int* end = ids + dialog_->m_formatCount;
    const int* at = std::find(ids, end, id);
    // ASSERT leaves just this helper; the test goes on with the former selection and is marked
    // failed.
    ASSERT_NE(at, end) << "format " << id << " offered";
    SendMessageA(Item(ID_BATCH_FORMAT), CB_SETCURSEL, WPARAM(at - ids), 0);
  }
  // Sets the check box and closes nothing itself; the batch acts on it in OnOK().
  void Close(bool on) { SendMessageA(Item(ID_BATCH_CLOSE), BM_SETCHECK, on ? BST_CHECKED : 0, 0); }
  // Walks the image template's documents; GetNextDoc moves the position on and makes it null after
  // the last one.
  int Documents() const {
    int count = 0;
    CDocTemplate* docs = app_->GetImageTemplate();
    for (POSITION at = docs->GetFirstDocPosition(); at;) {
      docs->GetNextDoc(at);
      ++count;
    }
    return count;
  }
  void CloseDocuments() {
    while (CImageDocument* doc = app_->GetActiveDocument()) {
      // The record and the framework document each carry a modified mark. Both are cleared so that
      // a cropped, unsaved image is dropped as unmodified.
      DocSetModified(doc->record, 0);
      doc->SetModifiedFlag(FALSE);
      doc->OnCloseDocument();
    }
  }
  // A missing key reads as an empty string, since that is the default passed.
  static std::string Setting(UINT section, UINT key) {
    char value[MAX_PATH] = {};
    const std::string sectionText = ResLoadString(section);
    IniGetString(sectionText.c_str(), ResLoadString(key), "", value, sizeof value);
    return value;
  }

  std::unique_ptr<CBatchPlayDlg> dialog_;
  std::string in_, out_, crop_;
};

TEST_F(BatchDialog, EachSaveModeWritesWhereItSays) {
  // The test images are 24 x 16 and the script crops them to 10 x 8, so the size alone tells
  // whether a file holds the played result or is still the source.
  const Size source{24, 16}, cropped{10, 8};
  struct Case {
    const char* what;
    int mode;
    // When false, the folder setting is emptied before the dialog opens.
    bool folder;       // the output folder given
    int32_t format;    // mode 3
    bool close;
    // Names the result for a.png; the one for b.png is derived from it.
    const char* written;  // under In/ or Out/, or null
    // Differs from the source size just where the target is the source itself: mode 1, and mode 2
    // without a folder.
    Size sourceAfter;
    int open;  // documents left open
  };
  const Case cases[] = {
      {"mode 0 closes without saving", 0, false, 0, true, nullptr, source, 0},
      {"mode 0 without the close box leaves both open", 0, false, 0, false, nullptr, source, 2},
      {"mode 1 writes over the file in its format", 1, false, 0, true, "In/a.png", cropped, 0},
      {"mode 2 writes into the folder", 2, true, 0, true, "Out/a.png", source, 0},
      {"mode 2 without a folder writes beside the file", 2, false, 0, true, "In/a.png", cropped, 0},
      {"mode 3 writes the format's extension", 3, true, TIFF, true, "Out/a.tif", source, 0},
      {"mode 3 without a folder writes beside the file", 3, false, TIFF, false, "In/a.tif",
       source, 2},
  };
  for (const Case& c : cases) {
    // Both folders are emptied for each case, or a result of an earlier case would satisfy the
    // existence checks.
    for (const char* folder : {"In", "Out"})
      for (const auto& entry : fs::directory_iterator(folder_ / folder)) fs::remove(entry.path());
    const std::string a = WriteImage("In/a.png"), b = WriteImage("In/b.png");
    g_boxes.clear();
    // Must come before Show(), because the dialog reads its folder when it opens.
    IniSetString(ResLoadString(2641), ResLoadString(2642), c.folder ? (out_ + "/").c_str() : "");
    CBatchPlayDlg& dialog = Show();
    Add(ID_BATCH_FILES, a);
    Add(ID_BATCH_FILES, b);
    Add(ID_BATCH_SCRIPTS, crop_);
    Mode(c.mode);
    if (c.format) Format(c.format);
    Close(c.close);
    dialog.OnOK();
    EXPECT_EQ(PngSize(a), c.sourceAfter) << c.what;
    if (c.written) {
      const std::string target = (folder_ / c.written).string();
      const fs::path written(target);
      // The second file's result has the same folder and extension: Out/a.tif gives Out/b.tif. It
      // shows that the batch went on past the first file.
      const fs::path other = written.parent_path() / ("b" + written.extension().string());
      EXPECT_TRUE(fs::exists(written)) << c.what;
      EXPECT_TRUE(fs::exists(other)) << c.what;
      // PngSize() cannot read a TIFF, so for that format existence is all that is checked.
      if (written.extension() == ".png") { EXPECT_EQ(PngSize(target), cropped) << c.what; }
      // The list names the files opened, not what the batch wrote beside them.
      const CRecentFileList& recent = *app_->m_pRecentFileList;
      // When the target is the source, the batch did open that path and it may be listed, so the
      // condition stops the loop before its first turn.
      for (int i = 0; i < recent.GetSize() && target != a; ++i)
        EXPECT_NE(std::string(recent[i].GetString()), target) << c.what;
    } else {
      EXPECT_FALSE(fs::exists(out_ + "/a.png")) << c.what;
    }
    EXPECT_EQ(Documents(), c.open) << c.what;
    // A batch in which every file succeeds ends without a message box.
    EXPECT_TRUE(g_boxes.empty()) << c.what << ": " << (g_boxes.empty() ? "" : g_boxes[0]);
    // Cases with the close box off leave two documents open, which would be added to the next
    // case's count.
    CloseDocuments();
    dialog_.reset();
  }
}

TEST_F(BatchDialog, TheControlsFollowTheListsAndTheMode) {
  struct Case {
    int scripts, files, mode;
    bool ok, folder, format, removeFiles;
  };
  // OK needs a script, or files in mode 3: two files alone leave it off in mode 2 and on in mode
  // 3, while mode 3 with both lists empty leaves it off. The folder controls follow modes 2 and 3,
  // the format controls mode 3, whatever the lists hold.
  const Case cases[] = {
      {0, 0, 0, false, false, false, false},
      {1, 0, 0, true, false, false, false},   // scripts alone: only the folder is written
      {0, 2, 1, false, false, false, true},
      {0, 2, 2, false, true, false, true},
      {0, 2, 3, true, true, true, true},      // mode 3 only converts
      {0, 0, 3, false, true, true, false},
      {1, 1, 3, true, true, true, true},
  };
  for (const Case& c : cases) {
    Show();
    for (int i = 0; i < c.scripts; ++i) Add(ID_BATCH_SCRIPTS, crop_);
    // These files do not exist; that does no harm, as OnOK() is not called here.
    for (int i = 0; i < c.files; ++i) Add(ID_BATCH_FILES, "f" + std::to_string(i) + ".png");
    Mode(c.mode);
    const std::string what = std::to_string(c.scripts) + " scripts, " + std::to_string(c.files) +
                             " files, mode " + std::to_string(c.mode);
    EXPECT_EQ(Enabled(IDOK), c.ok) << what;
    for (int id : {ID_BATCH_FOLDER_LABEL, ID_BATCH_BROWSE, ID_BATCH_FOLDER})
      EXPECT_EQ(Enabled(id), c.folder) << what << ": " << id;
    for (int id : {ID_BATCH_FORMAT_LABEL, ID_BATCH_FORMAT})
      EXPECT_EQ(Enabled(id), c.format) << what << ": " << id;
    EXPECT_EQ(Enabled(ID_BATCH_REMOVE_FILES), c.removeFiles) << what;
    EXPECT_EQ(Enabled(ID_BATCH_REMOVE_SCRIPTS), c.scripts > 0) << what;
  }
  // The save modes are the four, the export formats those that write raster images.
  EXPECT_EQ(SendMessageA(Item(ID_BATCH_SAVE_MODE), CB_GETCOUNT, 0, 0), 4);
  // The dialog of the last case is still up, and its format list is the one examined.
  const int* ids = dialog_->m_formatIds;
  const int* end = ids + dialog_->m_formatCount;
  EXPECT_NE(std::find(ids, end, TIFF), end);
  EXPECT_NE(std::find(ids, end, JPEG), end);
  EXPECT_EQ(std::find(ids, end, 1294), end) << "no metafile: it is not written";
  // Equal counts are what lets Format() use an index in m_formatIds as an item in the box.
  EXPECT_EQ(SendMessageA(Item(ID_BATCH_FORMAT), CB_GETCOUNT, 0, 0), dialog_->m_formatCount);
}

TEST_F(BatchDialog, RemovingDeletesExactlyTheSelectedEntries) {
  Show();
  for (int list : {ID_BATCH_FILES, ID_BATCH_SCRIPTS}) {
    for (const char* name : {"0", "1", "2", "3", "4"}) Add(list, name);
    // The selection has a gap and a neighbouring pair, so an index that goes stale shows up: once
    // item 1 is deleted, the old item 3 stands at 2. Exactly "0" and "2" must remain.
    for (int item : {1, 3, 4}) SendMessageA(Item(list), LB_SETSEL, TRUE, item);
    if (list == ID_BATCH_FILES)
      dialog_->OnRemoveFiles();
    else
      dialog_->OnRemoveScripts();
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"0", "2"})) << list;
  }
  // The two entries left from the first pass now sit at 0 and 1.
  for (int item : {0, 1}) SendMessageA(Item(ID_BATCH_FILES), LB_SETSEL, TRUE, item);
  dialog_->OnRemoveFiles();
  EXPECT_FALSE(Enabled(ID_BATCH_REMOVE_FILES)) << "nothing left to remove";
}

TEST_F(BatchDialog, AFileThatDoesNotOpenIsSkippedAndToldWhileTheOthersAreDone) {
  const std::string a = WriteImage("In/a.png"), b = WriteImage("In/b.png");
  // The path is never written, so opening it has to fail; it stands between two good files to show
  // that the batch carries on.
  const std::string missing = in_ + "/missing.png";
  // An image open and active before: the batch must not save it in place of the missing file.
  const std::string other = WriteImage("other.png");
  ASSERT_NE(Open(other, false), nullptr);
  // Mode 1 saves over the sources and mode 2 into Out/, so the skip is checked for both kinds of
  // target.
  for (int mode : {1, 2}) {
    IniSetString(ResLoadString(2641), ResLoadString(2642), mode == 2 ? out_.c_str() : "");
    g_boxes.clear();
    Show();
    Add(ID_BATCH_FILES, a);
    Add(ID_BATCH_FILES, missing);
    Add(ID_BATCH_FILES, b);
    Add(ID_BATCH_SCRIPTS, crop_);
    Mode(mode);
    Close(true);
    dialog_->OnOK();
    const std::string folder = mode == 2 ? out_ : in_;
    EXPECT_EQ(PngSize(folder + "/a.png"), (Size{10, 8})) << mode;
    EXPECT_EQ(PngSize(folder + "/b.png"), (Size{10, 8})) << mode;
    // No file may appear under the missing name, which would mean that some other image had been
    // saved for it.
    EXPECT_FALSE(fs::exists(folder + "/missing.png")) << mode;
    EXPECT_EQ(PngSize(other), (Size{24, 16})) << mode << ": the image open before is untouched";
    ASSERT_FALSE(g_boxes.empty()) << mode;
    // The summary is the last box shown; boxes before it are let pass.
    const std::string& summary = g_boxes.back();
    EXPECT_NE(summary.find("2 of 3 files done, 1 skipped, 0 failed"), std::string::npos) << summary;
    EXPECT_NE(summary.find("missing.png: skipped"), std::string::npos) << summary;
    EXPECT_EQ(Documents(), 1) << mode << ": the done ones closed, the one open before kept";
    // Mode 1 has cropped the sources. Without fresh 24 x 16 images, mode 2 would start from files
    // already 10 x 8 and its size check would prove nothing.
    WriteImage("In/a.png");
    WriteImage("In/b.png");
  }
}

TEST_F(BatchDialog, AFileTheFormatCannotHoldIsToldAndLeftOpen) {
  // GIF holds no RGB image; mode 3 without scripts only converts.
  const std::string a = WriteImage("In/a.png");
  IniSetString(ResLoadString(2641), ResLoadString(2642), out_.c_str());
  Show();
  Add(ID_BATCH_FILES, a);
  // With no script in the list, mode 3 is the one mode that enables OK.
  Mode(3);
  Format(GIF);
  Close(true);
  g_boxes.clear();
  dialog_->OnOK();
  EXPECT_FALSE(fs::exists(out_ + "/a.gif"));
  ASSERT_FALSE(g_boxes.empty());
  // A file that opens but cannot be saved counts as failed, whereas one that does not open counts
  // as skipped.
  EXPECT_NE(g_boxes.back().find("0 of 1 files done, 0 skipped, 1 failed"), std::string::npos)
      << g_boxes.back();
  EXPECT_NE(g_boxes.back().find("a.png: not saved"), std::string::npos) << g_boxes.back();
  EXPECT_EQ(Documents(), 1) << "not saved, so not closed";
}

// A step of a script during which the user presses Esc on its second run, as over a long
// effect: the key comes while the step's progress runs, which stops the step without a word.
int g_escapeRuns = 0;
// The script calls this once per file, so with a, b and c the second run falls on b: a has been
// finished and c has not been begun.
void EscapeOnSecondRun(CAutomationServer&, AutoArgs&) {
  if (++g_escapeRuns != 2) return;
  // The key is queued before the progress starts, so it is already waiting when the progress step
  // runs.
  HeadlessType("\x1b");
  StatusProgressBegin(1);
  StatusProgressStep(50);
  StatusProgressEnd();
}
// The script finds the row by its name; the method takes no arguments.
const AutoMethodRow kEscapeRows[] = {{9401, "PressEscape", "", 0, EscapeOnSecondRun}};

TEST_F(BatchDialog, EscStopsTheBatchWithTheFilesDoneWholeAndTheRestUntouched) {
  // The method must be registered before the batch plays a script that names it.
  AutoRegisterMethods(kEscapeRows);
  const std::string script = (folder_ / "escape.lsc").string();
  // The crop comes before the Esc, so b is already 10 x 8 in memory when the batch stops, and
  // still must not be written.
  std::ofstream(script) << "Script \"Limner Commands\"\n\t.Crop 10, 8, 0, 0, 0, 0, 0, 0, 0\n"
                           "\t.PressEscape \nEnd Script Text\n";
  const std::string a = WriteImage("In/a.png"), b = WriteImage("In/b.png"),
                    c = WriteImage("In/c.png");
  IniSetString(ResLoadString(2641), ResLoadString(2642), (out_ + "/").c_str());
  // The counter is global and must start from 0 for the second run to be b's.
  g_escapeRuns = 0;
  g_boxes.clear();
  Show();
  for (const std::string& file : {a, b, c}) Add(ID_BATCH_FILES, file);
  Add(ID_BATCH_SCRIPTS, script);
  Mode(2);
  Close(true);
  dialog_->OnOK();
  // Done ahead of the checks, so that a fatal one cannot leave the method registered for later
  // tests.
  AutoUnregisterMethods(kEscapeRows);
  EXPECT_EQ(PngSize(out_ + "/a.png"), (Size{10, 8})) << "done before the Esc, and whole";
  EXPECT_FALSE(fs::exists(out_ + "/b.png")) << "under way: not saved";
  EXPECT_FALSE(fs::exists(out_ + "/c.png")) << "not begun";
  EXPECT_EQ(g_escapeRuns, 2) << "no script played on the file after";
  // Mode 2 with a folder writes to Out/, so all three sources keep their size, b's included.
  for (const std::string& file : {a, b, c}) EXPECT_EQ(PngSize(file), (Size{24, 16})) << file;
  ASSERT_FALSE(g_boxes.empty());
  const std::string& summary = g_boxes.back();
  EXPECT_NE(summary.find("Batch playback cancelled: 1 of 3 files done, 0 skipped, 0 failed"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("b.png: not saved: the batch was cancelled"), std::string::npos)
      << summary;
  // A file that was not begun is not mentioned in the summary.
  EXPECT_EQ(summary.find("c.png"), std::string::npos) << summary;
  EXPECT_EQ(Documents(), 1) << "the one under way left open, as a failed one is";
}

TEST_F(BatchDialog, AnOutputFolderThatIsGoneIsToldBeforeAnyFile) {
  const std::string a = WriteImage("In/a.png");
  // The folder is named but never created.
  const std::string gone = (folder_ / "Gone").string() + "/";
  IniSetString(ResLoadString(2641), ResLoadString(2642), gone.c_str());
  g_boxes.clear();
  Show();
  Add(ID_BATCH_FILES, a);
  Add(ID_BATCH_SCRIPTS, crop_);
  Mode(2);
  dialog_->OnOK();
  // Exactly one box: the refusal replaces the summary and is not repeated for each file.
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "The output folder " + gone + " does not exist. No file was played on.");
  EXPECT_EQ(Documents(), 0);
  EXPECT_EQ(PngSize(a), (Size{24, 16}));
  // The batch must not create the folder on its own either.
  EXPECT_FALSE(fs::exists(gone));
}

TEST_F(BatchDialog, TheOutputFolderIsKeptAndTheBackgroundPreferencePutBack) {
  // The folder keeps its case; the settings hold it with its separator.
  IniSetString(ResLoadString(2641), ResLoadString(2642), out_.c_str());
  Show();
  // The control shows a shortened path for display, so the full one is checked in m_outFolder.
  EXPECT_LE(GetWindowTextLengthA(Item(ID_BATCH_FOLDER)), 30) << "shortened";
  Mode(2);
  // The keys are queued first, because the browse dialog holds the handler until it is answered.
  // The name typed does not matter: the result is the folder the dialog stands in.
  Type("anything\r");
  dialog_->OnBrowseFolder();
  EXPECT_EQ(dialog_->m_outFolder, out_ + "/");
  CAppPreferences* prefs = GetPreferences();
  ASSERT_NE(prefs, nullptr);
  // Set to a nonzero value, so that a batch which cleared it and did not put it back would be
  // noticed.
  prefs->m_backgroundJobs = 1;
  // A script alone enables OK, and with no files the run comes down to its start and end, where
  // the folder is stored and the preference restored.
  Add(ID_BATCH_SCRIPTS, crop_);
  dialog_->OnOK();
  EXPECT_EQ(Setting(2641, 2642), out_ + "/");
  EXPECT_EQ(prefs->m_backgroundJobs, 1);
  // A new dialog has nothing but the stored setting to take the folder from.
  Show();
  EXPECT_EQ(dialog_->m_outFolder, out_ + "/") << "read back when the dialog opens";
}

// The options steps the program asks for, by format.
std::vector<int32_t> g_optionSteps;
// Notes export requests that ask for options, then passes every request on to the normal step, so
// the program's behaviour stays the same.
int NoteOptionsStep(int import, FilterRequest* request) {
  if (!import && (request->flags & FRQ_OPTIONS)) g_optionSteps.push_back(request->formatId);
  return FltRunOptionsStep(import, request);
}

TEST_F(BatchDialog, TheExportFormatsOptionsAreAskedOnceInEveryMode) {
  FltSetOptionsStepSender(NoteOptionsStep);
  // Puts the usual sender back when the test ends, by whatever way it leaves the body.
  struct Back {
    ~Back() { FltSetOptionsStepSender(OptionsStepToFrame); }
  } back;
  // JPEG has an options step and TIFF has none, so each mode must give exactly one entry for JPEG
  // and an empty list for TIFF.
  for (int32_t format : {JPEG, TIFF})
    for (int mode = 0; mode < 4; ++mode) {
      g_optionSteps.clear();
      Show();
      Add(ID_BATCH_SCRIPTS, crop_);
      Mode(mode);
      // In modes 0 to 2 the format box is disabled, but the message still selects an item, and the
      // options are asked for that format all the same.
      Format(format);
      dialog_->OnOK();
      EXPECT_EQ(g_optionSteps, format == JPEG ? std::vector<int32_t>{JPEG} : std::vector<int32_t>{})
          << "format " << format << ", mode " << mode;
    }
}

TEST_F(BatchDialog, FilesAndAScriptAreAddedThroughTheirDialogs) {
  const std::string a = WriteImage("In/a.png"), b = WriteImage("In/b.png");
  // The names typed below carry no folder; this recent file lies in In/, where they have to be
  // found.
  app_->m_pRecentFileList->Add(a.c_str());
  Show();
  // The keys wait in the queue for the modal file dialog: quoted names pick several files and the
  // return accepts them.
  Type("\"a.png\" \"b.png\"\r");
  dialog_->OnAddFiles();
  EXPECT_EQ(Entries(ID_BATCH_FILES), (std::vector<std::string>{a, b}));
  EXPECT_TRUE(Enabled(ID_BATCH_REMOVE_FILES));

  // The script dialog starts from this stored folder, so the typed Scripts/flip.lsc is relative to
  // it; afterwards the setting has moved on to the script's own folder.
  IniSetString(ResLoadString(38), ResLoadString(2584), (folder_.string() + "/").c_str());
  fs::create_directories(folder_ / "Scripts");
  const std::string flip = (folder_ / "Scripts" / "flip.lsc").string();
  std::ofstream(flip) << "Script \"Limner Commands\"\n\t.FlipHorizontal \nEnd Script Text\n";
  Type("Scripts/flip.lsc\r");
  dialog_->OnAddScript();
  EXPECT_EQ(Entries(ID_BATCH_SCRIPTS), (std::vector<std::string>{flip}));
  EXPECT_EQ(Setting(38, 2584), (folder_ / "Scripts").string() + "/") << "the script's folder kept";
  // One script is enough for OK, whatever the mode.
  EXPECT_TRUE(Enabled(IDOK));
}

// The command runs the dialog the automation windows give; a stand-in counts here.
int g_batchRuns = 0;
void CountBatchRun() { ++g_batchRuns; }

TEST_F(BatchDialog, FileBatchPlaybackRunsTheDialog) {
  AppSetBatchDialog(CountBatchRun);
  // SendMessage returns after the command has been handled, so the count can be checked at once.
  SendMessageA(app_->m_pMainWnd->m_hWnd, WM_COMMAND, ID_FILE_BATCH_PLAYBACK, 0);
  EXPECT_EQ(g_batchRuns, 1);
  // The program's dialog, modal, ends with Escape.
  AutomationUiInstall();
  // Escape must be queued beforehand, as the next call does not return until the modal dialog has
  // ended.
  Type("\x1b");
  SendMessageA(app_->m_pMainWnd->m_hWnd, WM_COMMAND, ID_FILE_BATCH_PLAYBACK, 0);
  // A modal dialog disables its owner while it is up; an enabled main window shows that it has
  // ended properly.
  EXPECT_TRUE(IsWindowEnabled(app_->m_pMainWnd->m_hWnd));
  // Clears the program-wide hook so that this test's choice of dialog does not reach later ones.
  AppSetBatchDialog(nullptr);
}

}  // namespace
