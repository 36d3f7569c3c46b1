// The custom palette's files through the colour file dialogs, driven by keys: the question
// before unsaved changes are replaced, saving with and without a dialog, the extension refused,
// the three file types of the open dialog and the files it refuses, and palettes that come back
// equal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "color/cms_context.h"
#include "color/pal_custom.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "color/ui/color_file.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/pal_custom_file.h"
#include "foundation/report.h"
#include "foundation/res_module.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/position.h"
#include "tests/color/color_test_util.h"
#include "tests/color/ui/picker_fixture.h"
#include "tests/platform/user/key_steps.h"

namespace {

namespace fs = std::filesystem;

// One message box as it was asked for, kept so that a case can check its wording, buttons and
// icon.
struct Box {
  std::string text;
  UINT style;
};
// These are globals because the replacement for the message box is a plain function and cannot
// reach the fixture. SetUp resets both, and a case with several rounds must clear the list itself.
std::vector<Box> g_boxes;
int g_answer = IDYES;

// Stands in for the message box: it records the request and answers at once with g_answer, so no
// window waits for a key. A null text is kept as an empty one.
int NoteBox(HWND, LPCSTR text, LPCSTR, UINT style) {
  g_boxes.push_back({text ? text : "", style});
  return g_answer;
}

// Cases work on the custom palette in context_ and on files in a private folder. Dialogs are
// answered by key steps queued before the call that opens them, message boxes by NoteBox.
class PaletteFileTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    // The colour files' texts are the program's.
    previousStrings_ = g_resModule;
    g_resModule = resources_;
    previousBox_ = ReportSetMessageBox(NoteBox);
    g_boxes.clear();
    g_answer = IDYES;
    const char* tmp = std::getenv("TEST_TMPDIR");
    // The process number keeps test processes running at the same time out of each other's
    // folders.
    folder_ = fs::path(tmp ? tmp : "/tmp") / ("palfiles-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // The box procedure and the string module are globals that outlive the fixture. Left in place,
    // they would affect later tests in the same process.
    ReportSetMessageBox(previousBox_);
    g_resModule = previousStrings_;
    fs::remove_all(folder_);
    PickerTest::TearDown();
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // A new custom palette at `name` holding `count` entries.
  void Fill(const std::string& name, int count) {
    // Sets the palette's path but writes no file, so the name may even lie in a folder that does
    // not exist. The palette counts as changed afterwards; a case that wants no question about
    // that has to save first.
    PalCustomNew(context_, Path(name).c_str());
    for (int i = 0; i < count; ++i) {
      // Entry 300 becomes 44, 7 and 211: the green part moves on after each 256 entries, so long
      // palettes do not simply repeat.
      const ColorRec color = ClrPlain(CLR_RGB, i % 256, (i / 256) * 7, 255 - i % 256, 0);
      ASSERT_EQ(PalCustomAppend(context_, &color, ("c" + std::to_string(i)).c_str()), i);
    }
  }
  // The custom palette's entries: the stored record and the name of each.
  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    for (int i = 0; i < PalKindCount(context_, 5); ++i) {
      ColorRec color;
      char name[32] = {};
      EXPECT_TRUE(PalKindEntry(context_, 5, i, &color, name));
      uint8_t bytes[PAL_ENTRY_MAX_BYTES];
      // Comparing encoded records covers colour and name together, in the form that is stored. The
      // length is passed on because a record may contain zero bytes.
      const int length = PalEncodeEntry(color, name, bytes);
      out.emplace_back(reinterpret_cast<char*>(bytes), size_t(length));
    }
    return out;
  }
  // Steps that would end a dialog, to show that none came up: they stay pending.
  static void NoDialogExpected() { Steps({Press(VK_ESCAPE)}); }
  // A dialog uses up the pending steps, so an empty list means that one came up. This tells
  // something only if steps were queued before the call.
  static bool DialogCameUp() { return PendingKeySteps().empty(); }

  ReportMessageBoxProc previousBox_ = nullptr;
  HMODULE previousStrings_ = 0;
  fs::path folder_;
};

// The open dialog's steps: the type list set to filter entry `entry`, then the typed name.
std::vector<KeyStep> OpenSteps(int entry, const std::string& name) {
  // The values are captured by copy, since the steps run after this function has returned. Filter
  // entries count from 1 and the list box from 0, hence entry - 1.
  return {[entry, name](HWND dialog) {
            SendDlgItemMessageA(dialog, cmb1, CB_SETCURSEL, WPARAM(entry - 1), 0);
            // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand;
            // otherwise the dialog would go on using its old file type.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE),
                         LPARAM(GetDlgItem(dialog, cmb1)));
            // The name carries no folder. The cases expect it to be found in folder_, where the
            // current palette's path points.
            SetDlgItemTextA(dialog, edt1, name.c_str());
          },
          Press(VK_RETURN)};
}

TEST_F(PaletteFileTest, OpeningOverUnsavedChangesAsksAndNoKeepsThePalette) {
  Fill("kept.lcp", 3);
  g_answer = IDNO;
  NoDialogExpected();
  int kind = -1;
  EXPECT_EQ(PalCustomOpen(context_, host_, &kind, 0, 0), 0);
  // The refusal comes before the dialog: the Escape step is still waiting.
  EXPECT_FALSE(DialogCameUp());
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].text.find(Path("kept.lcp") + " has changes"), std::string::npos);
  // The second button, No, is the default, so pressing Return without reading keeps the unsaved
  // palette.
  EXPECT_EQ(g_boxes[0].style, UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
  EXPECT_EQ(PalKindCount(context_, 5), 3);
  EXPECT_TRUE(PalCustomChanged(context_));
  // The caller's file type is left untouched when nothing is opened.
  EXPECT_EQ(kind, -1);
}

TEST_F(PaletteFileTest, ANameWithThePaletteExtensionSavesWithoutADialog) {
  // The extension is in capitals to show that its case does not matter.
  Fill("mine.LCP", 2);
  NoDialogExpected();
  EXPECT_EQ(PalCustomSaveAs(context_, host_, 0), 1);
  EXPECT_FALSE(DialogCameUp());
  EXPECT_FALSE(PalCustomChanged(context_));
  const std::string bytes = Read("mine.LCP");
  ASSERT_GE(bytes.size(), 4u);
  // The length is given because the last of the four bytes is zero and would otherwise be lost
  // from the expected string.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xCC\xDC\x02\x00", 4));
  EXPECT_TRUE(g_boxes.empty());
  // A save that cannot be written keeps the changes unsaved.
  Fill("missing/mine.lcp", 1);
  NoDialogExpected();
  EXPECT_EQ(PalCustomSaveAs(context_, host_, 0), 0);
  EXPECT_FALSE(DialogCameUp());
  EXPECT_TRUE(PalCustomChanged(context_));
  // The save must not create the missing folder either.
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(PaletteFileTest, TheSaveDialogRefusesAnotherExtension) {
  struct Case {
    const char* current;
    const char* typed;
    size_t boxes;  // error 6 about the current name first when it has no dot
    int saved;
  };
  // "old.txt" has a dot, so the only box is the one refusing "other.png". "noext" is reported
  // before the dialog, which makes two boxes with a refused name and one with a good name. A
  // refused name ends the call with 0 and the dialog does not come back, so one pair of steps is
  // enough.
  const Case cases[] = {
      {"old.txt", "other.png", 1, 0},
      {"noext", "other.png", 2, 0},
      {"noext", "named.lcp", 1, 1},
  };
  for (const Case& c : cases) {
    g_boxes.clear();
    Fill(c.current, 1);
    Steps({Type(c.typed), Press(VK_RETURN)});
    EXPECT_EQ(PalCustomSaveAs(context_, host_, 0), c.saved) << c.current << " " << c.typed;
    EXPECT_TRUE(DialogCameUp());
    ASSERT_EQ(g_boxes.size(), c.boxes) << c.current << " " << c.typed;
    for (const Box& box : g_boxes) {
      EXPECT_NE(box.text.find("is not a file of the expected kind"), std::string::npos);
      EXPECT_EQ(box.style, UINT(MB_OK | MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(fs::exists(folder_ / c.typed), c.saved == 1) << c.typed;
    // A refused save leaves the changes unsaved; only a written file clears the mark.
    EXPECT_EQ(PalCustomChanged(context_), !c.saved);
  }
}

TEST_F(PaletteFileTest, TheOpenDialogsFilterEntryGivesTheFileType) {
  Write("quoted.txt", "\"Sky\" 10 20 30 40\n\"Sea\" 100 0 0 0\n");
  Write("letters.plt", "P 1 100\n");
  struct Case {
    int entry;
    const char* name;
    int kind;
    int count;
  };
  // A count of -1 means that the number of entries is not checked for that file.
  const Case cases[] = {
      {3, "quoted.txt", PAL_FILE_QUOTED, 2},
      {2, "letters.plt", PAL_FILE_LETTERS, -1},
  };
  for (const Case& c : cases) {
    PalCustomNew(context_, Path("start.lcp").c_str());
    Steps(OpenSteps(c.entry, c.name));
    int kind = -1;
    EXPECT_EQ(PalCustomOpen(context_, host_, &kind, 0, 0), 1) << c.name;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(std::string(context_->customList.path), Path(c.name));
    if (c.count >= 0) { EXPECT_EQ(PalKindCount(context_, 5), c.count); }
  }
  // A file that does not pass the check for the entry's type: error 6, nothing loaded.
  Write("empty.txt", "no quotes here\n");
  Fill("start.lcp", 1);
  // Saving clears the changed mark, so opening asks no question and the one box counted below can
  // only be the refusal.
  ASSERT_EQ(PalCustomSaveAs(context_, host_, 0), 1);
  g_boxes.clear();
  Steps(OpenSteps(3, "empty.txt"));
  int kind = -1;
  EXPECT_EQ(PalCustomOpen(context_, host_, &kind, 0, 0), 0);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, Path("empty.txt") + " is not a file of the expected kind.");
  EXPECT_EQ(PalKindCount(context_, 5), 1);
  // A file that is there but does not open (a socket, which no one may read): the one message
  // that says it could not be read, for either type.
  const std::string socketPath = Path("socket.txt");
  MakeUnopenableFile(socketPath);
  // Entry 1 stands for the packed type and entry 3 for the quoted one.
  for (int entry : {1, 3}) {
    g_boxes.clear();
    Steps(OpenSteps(entry, "socket.txt"));
    EXPECT_EQ(PalCustomOpen(context_, host_, &kind, 0, 0), 0);
    ASSERT_EQ(g_boxes.size(), 1u) << entry;
    EXPECT_EQ(g_boxes[0].text, "Limner could not read the colour data file\n" + socketPath);
  }
  EXPECT_EQ(PalKindCount(context_, 5), 1);
}

TEST_F(PaletteFileTest, SavedAndOpenedPalettesComeBackEqual) {
  // The most entries a packed file holds.
  Fill("full.lcp", PAL_MAX_ENTRIES);
  const std::vector<std::string> saved = Entries();
  ASSERT_EQ(PalCustomSaveAs(context_, host_, 0), 1);
  // Replaces the palette in memory, so the entries compared below can only have come from the
  // file.
  PalCustomNew(context_, Path("other.lcp").c_str());
  Steps(OpenSteps(1, "full.lcp"));
  int kind = -1;
  ASSERT_EQ(PalCustomOpen(context_, host_, &kind, 0, 0), 1);
  EXPECT_EQ(kind, PAL_FILE_PACKED);
  // A plain truth check reports a difference without printing both full lists.
  EXPECT_TRUE(Entries() == saved);

  // A quoted text palette saved in the packed form.
  Write("quoted.txt", "\"Sky\" 10 20 30 40\n\"Sea\" 100 0 0 0\n\"Sand\" 0 10 60 5\n");
  Steps(OpenSteps(3, "quoted.txt"));
  ASSERT_EQ(PalCustomOpen(context_, host_, &kind, 0, 0), 1);
  const std::vector<std::string> quoted = Entries();
  ASSERT_EQ(quoted.size(), 3u);
  // After opening a text file the palette's path ends in .txt, so saving brings up the dialog,
  // where the new name selects the packed form.
  Steps({[](HWND dialog) { SetDlgItemTextA(dialog, edt1, "mine.lcp"); }, Press(VK_RETURN)});
  ASSERT_EQ(PalCustomSaveAs(context_, host_, 0), 1);
  // The palette now belongs to the saved file and no longer to the text file it was read from.
  EXPECT_EQ(std::string(context_->customList.path), Path("mine.lcp"));
  PalCustomNew(context_, Path("other.lcp").c_str());
  Steps(OpenSteps(1, "mine.lcp"));
  ASSERT_EQ(PalCustomOpen(context_, host_, &kind, 0, 0), 1);
  EXPECT_TRUE(Entries() == quoted);
}

TEST_F(PaletteFileTest, ANewPaletteAsksItsNameAndStartsEmpty) {
  Fill("old.lcp", 2);
  ASSERT_EQ(PalCustomSaveAs(context_, host_, 0), 1);
  // A parent with room around it: the dialog stays on the screen.
  MoveWindow(host_, 200, 150, 600, 400, TRUE);
  std::string title, field;
  RECT shown = {};
  // The rectangle is taken while the dialog is up, as the window no longer exists once the call
  // returns.
  Steps({NoteCaption(&title), [&shown](HWND dialog) { GetWindowRect(dialog, &shown); },
         [&field](HWND dialog) {
           // The field is read before the new name is typed over it; in the other order the check
           // for an empty start would see "fresh.lcp".
           char text[MAX_PATH] = {};
           GetDlgItemTextA(dialog, edt1, text, sizeof text);
           field = text;
           SetDlgItemTextA(dialog, edt1, "fresh.lcp");
         },
         Press(VK_RETURN)});
  // The last argument, 1, asks for a new palette where the other cases pass 0 to open one. No file
  // type is wanted, so its pointer is null.
  EXPECT_EQ(PalCustomOpen(context_, host_, nullptr, 0, 1), 1);
  EXPECT_EQ(title, "New Custom Palette");
  // Centred on its parent.
  RECT parent;
  GetWindowRect(host_, &parent);
  // One pixel of difference is allowed because halving an odd sum rounds.
  EXPECT_NEAR((shown.left + shown.right) / 2, (parent.left + parent.right) / 2, 1);
  EXPECT_NEAR((shown.top + shown.bottom) / 2, (parent.top + parent.bottom) / 2, 1);
  EXPECT_EQ(field, "") << "the new name starts empty";
  EXPECT_EQ(std::string(context_->customList.path), Path("fresh.lcp"));
  EXPECT_EQ(PalKindCount(context_, 5), 0);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(PaletteFileTest, FilterTextsAndErrorMessages) {
  struct Case {
    int kind;
    std::vector<std::string> filter;
    const char* title;
    const char* extension;
  };
  // Kinds 0 and 6 lie just outside the known ones and must give three empty texts.
  const Case cases[] = {
      {1,
       {"Custom palettes (*.lcp)", "*.lcp", "Letter palettes (*.plt)", "*.plt",
        "Quoted palettes (*.txt)", "*.txt"},
       "Open Custom Palette", "lcp"},
      {2, {"Custom palettes (*.lcp)", "*.lcp"}, "Save Custom Palette As", "lcp"},
      {3, {"Bitmaps (*.bmp)", "*.bmp"}, "Load Mixing Area", "bmp"},
      {4, {"Bitmaps (*.bmp)", "*.bmp"}, "Save Mixing Area", "bmp"},
      {5, {"Custom palettes (*.lcp)", "*.lcp"}, "New Custom Palette", "lcp"},
      {0, {}, "", ""},
      {6, {}, "", ""},
  };
  for (const Case& c : cases) {
    char filter[COLOR_FILE_FILTER_BYTES], title[COLOR_FILE_TEXT_BYTES],
        extension[COLOR_FILE_TEXT_BYTES];
    // Filled with a visible letter so that a missing terminator shows up as stray text and is not
    // hidden by zeros already in the buffer.
    memset(filter, 'x', sizeof filter);
    ColorFileFilter(filter, title, extension, c.kind);
    std::vector<std::string> pairs;
    // The filter is a run of zero-terminated strings closed by an empty one. The bitmap filter
    // thus gives two strings, the shown text and its pattern.
    for (const char* p = filter; *p; p += strlen(p) + 1) pairs.emplace_back(p);
    EXPECT_EQ(pairs, c.filter) << c.kind;
    EXPECT_STREQ(title, c.title);
    EXPECT_STREQ(extension, c.extension);
  }
  // Indexed by error code. Codes 0 and 1 report nothing, so their texts are never compared.
  const char* messages[] = {"", "", "f cannot be opened.", "f cannot be read.",
                            "f is not a bitmap this program reads.", "f cannot be written.",
                            "f is not a file of the expected kind."};
  for (int code = 0; code <= 6; ++code) {
    g_boxes.clear();
    ColorFileReportError(host_, "f", code);
    if (code < 2) {
      EXPECT_TRUE(g_boxes.empty()) << code;
      continue;
    }
    ASSERT_EQ(g_boxes.size(), 1u) << code;
    EXPECT_EQ(g_boxes[0].text, messages[code]);
  }
}

TEST_F(PaletteFileTest, AddingAFileKeepsThePalettesColoursAndNameFirst) {
  Write("quoted.txt", "\"Sky\" 10 20 30 40\n\"Sea\" 100 0 0 0\n");
  // Four leading bytes and the seven letters of "garbage" make 11; the length is needed to get
  // past the zero byte.
  Write("damaged.lcp", std::string("\x12\x34\x02\x00garbage", 11));
  struct Case {
    std::vector<KeyStep> steps;
    int added;
    size_t boxes;
  };
  // A damaged file brings one box, while cancelling the dialog brings none; neither adds anything.
  const Case cases[] = {
      {OpenSteps(3, "quoted.txt"), 1, 0},
      {OpenSteps(1, "damaged.lcp"), 0, 1},
      {{Press(VK_ESCAPE)}, 0, 0},
  };
  for (const Case& c : cases) {
    Fill("mine.lcp", 2);
    // Starts from a saved palette, so the changed mark seen later can only come from adding the
    // file.
    ASSERT_EQ(PalCustomSaveAs(context_, host_, 0), 1);
    const std::vector<std::string> before = Entries();
    g_boxes.clear();
    Steps(c.steps);
    int kind = -1;
    EXPECT_EQ(PalCustomAddFile(context_, host_, &kind), c.added);
    EXPECT_TRUE(DialogCameUp());
    EXPECT_EQ(g_boxes.size(), c.boxes);
    // Unlike opening, adding must not switch the palette to the added file's path, or the next
    // save would go to the wrong file.
    EXPECT_EQ(std::string(context_->customList.path), Path("mine.lcp"));
    const std::vector<std::string> after = Entries();
    ASSERT_EQ(after.size(), before.size() + (c.added ? 2 : 0));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_EQ(PalCustomChanged(context_) != 0, c.added == 1);
    char name[32] = {};
    if (c.added) {
      // Two entries of its own come first, so index 3 is the second one from the file, "Sea".
      EXPECT_TRUE(PalKindEntry(context_, 5, 3, nullptr, name) && std::strcmp(name, "Sea") == 0);
    }
  }
  // A nearly full palette takes what it has room for and keeps every colour of its own.
  Fill("big.lcp", PAL_MAX_ENTRIES - 1);
  ASSERT_EQ(PalCustomSaveAs(context_, host_, 0), 1);
  const std::vector<std::string> big = Entries();
  Steps(OpenSteps(3, "quoted.txt"));
  int kind = -1;
  // There is room for one of the file's two entries, and a partial addition still counts as
  // success.
  EXPECT_EQ(PalCustomAddFile(context_, host_, &kind), 1);
  const std::vector<std::string> after = Entries();
  ASSERT_EQ(after.size(), size_t(PAL_MAX_ENTRIES));
  EXPECT_TRUE(std::equal(big.begin(), big.end(), after.begin()));
}

}  // namespace
