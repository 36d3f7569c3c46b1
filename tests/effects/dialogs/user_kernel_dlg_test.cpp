// The user kernel's dialog and its kernel files: files read back as written, short or foreign
// files refused with nothing changed, a failed save that leaves the old file; in the dialog the
// remembered file loaded at the start (the error when it is gone, nothing said when there is
// none), the cells edited alone or over their symmetric orbit, the automatic divisor, the
// offset and the name, a preview for each committed change, Reset, files through the file
// dialog, its look, Cancel changing nothing and OK giving the effect's own run with Undo and
// Redo.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/kernel_file.h"
#include "effects/dialogs/preset_file.h"
#include "effects/dialogs/user_kernel_dlg.h"
#include "effects/effect_settings.h"
#include "effects/user_kernel_effect.h"
#include "foundation/res_string.h"
#include "platform/comdlg/commdlg.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/shell/document_commands.h"

namespace {

// The last test runs the command by this row, so the effect there is made by the command itself,
// not by the test.
constexpr UINT USER_KERNEL_ROW = CMD_ID_EFFECT_FIRST + 58;
// The settings keep the last kernel as two texts, its folder and its file name. Remember writes
// both at once, so neither is left over from an earlier case.
constexpr UINT KEY_FOLDER = 2540, KEY_FILE = 2582;

using Bytes = std::vector<uint8_t>;
using Weights = std::array<int32_t, 25>;

// The cells' ids run row by row from FXD_KERNEL_CELL, in the order of the weights: Cell(1, 2) is
// the first id plus 7 and shows weight 7.
int Cell(int row, int column) { return FXD_KERNEL_CELL + 5 * row + column; }

// Weight 12 is the centre, 5 * 2 + 2. The weights sum to 1, which is also the automatic divisor
// the tests expect for this kernel.
Weights Identity() {
  Weights w{};
  w[12] = 1;
  return w;
}

// The length copied is that of the effect's array, so that array and Weights must both stay at 25
// values of int32_t.
Weights WeightsOf(const CUserKernelEffect& e) {
  Weights w;
  std::memcpy(w.data(), e.kernelWeights, sizeof e.kernelWeights);
  return w;
}

// The cells' texts as the dialog shows them.
std::vector<std::string> CellTexts(HWND dialog) {
  // The texts stay strings and are not read as numbers, because an empty cell and a cell showing
  // "0" both stand for weight 0 and the tests tell them apart.
  std::vector<std::string> out;
  for (int i = 0; i < 25; ++i) out.push_back(ItemText(dialog, FXD_KERNEL_CELL + i));
  return out;
}

// The record starts zeroed and at most sizeof name - 1 letters are copied, so the name always ends
// in a zero byte: 70 letters given become 63.
KernelFileRec Kernel(const char* name, const Weights& weights, int32_t divisor, int32_t offset) {
  KernelFileRec k = {};
  std::strncpy(k.name, name, sizeof k.name - 1);
  std::memcpy(k.weights, weights.data(), sizeof k.weights);
  k.divisor = divisor;
  k.offset = offset;
  return k;
}

// A sharpening kernel: -1 around a centre of 9, summing to 1.
Weights Sharpen() {
  Weights w{};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) w[size_t(5 * r + c)] = -1;
  // The loop has put -1 in the centre too, so the 9 must come after it. Eight neighbours of -1 and
  // the centre give -8 + 9 = 1.
  w[12] = 9;
  return w;
}

// Gives every test its own kernel folder below the fixture's folder_, with helpers for paths in it
// and for the settings that name the last kernel. Tests call Remember before they construct the
// effect or run its command, so that the dialog finds those settings when it opens.
class UserKernelDialog : public EffectDialogTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the next line already uses folder_.
    EffectDialogTest::SetUp();
    kernels_ = folder_ / "kernels";
    std::filesystem::create_directories(kernels_);
  }
  std::string Path(const char* name) const { return (kernels_ / name).string(); }
  // Ends in a slash, so that folder and file name join by plain appending; the effect's
  // kernelFolder is compared with this exact form.
  std::string Folder() const { return kernels_.string() + "/"; }
  // The settings name this file of the kernel folder (or of another) as the last kernel.
  void Remember(const char* name, const char* other = nullptr) {
    std::string folder = Folder();
    // Another folder is created but left empty, so the settings then name a place that exists and
    // differs from kernels_.
    if (other) {
      folder = (folder_ / other).string() + "/";
      std::filesystem::create_directories(folder);
    }
    EffectSaveText(KEY_FOLDER, folder.c_str());
    EffectSaveText(KEY_FILE, name);
  }
  std::filesystem::path kernels_;
};

TEST_F(UserKernelDialog, KernelFilesReadBackAsWrittenAndShortOrForeignOnesAreRefused) {
  // This test opens no photo, so it makes sure of the start by itself before using the string
  // resources.
  if (!started_) { ASSERT_TRUE(Start()); }
  Weights weights;
  // The values run from -840000 to 840000 in steps of 70000. All differ, so swapped weights would
  // show, and most need more than 16 bits, so a narrowed field would show too.
  for (int i = 0; i < 25; ++i) weights[size_t(i)] = (i - 12) * 70000;
  const std::string path = Path("all.ker");
  ASSERT_EQ(KernelFileWrite(path.c_str(), Kernel(std::string(70, 'n').c_str(), weights, -7, 300)),
            PRESET_OK);
  const Bytes bytes = FileBytes(path);
  ASSERT_EQ(bytes.size(), KERNEL_FILE_BYTES);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()), ResLoadString(KERNEL_STR_SIGNATURE));
  // The name field takes the 64 bytes before the weights, 40 to 103. With 63 letters kept, its
  // last byte is the terminator.
  EXPECT_EQ(bytes[103], 0);
  // Weight 0 (-840000) little-endian at 104, the divisor at 204, the offset at 208.
  EXPECT_EQ(Bytes(bytes.begin() + 104, bytes.begin() + 108), (Bytes{0xC0, 0x2E, 0xF3, 0xFF}));
  // F9 FF FF FF is -7 in two's complement, and 44 + 1 * 256 is 300. The 25 weights fill bytes 104
  // to 203, and the two numbers after them end the file at 212 bytes.
  EXPECT_EQ(Bytes(bytes.begin() + 204, bytes.end()), (Bytes{0xF9, 0xFF, 0xFF, 0xFF, 44, 1, 0, 0}));
  KernelFileRec read = {};
  ASSERT_EQ(KernelFileRead(path.c_str(), &read), PRESET_OK);
  EXPECT_EQ(std::string(read.name), std::string(63, 'n'));
  EXPECT_EQ(std::memcmp(read.weights, weights.data(), sizeof read.weights), 0);
  EXPECT_EQ(read.divisor, -7);
  EXPECT_EQ(read.offset, 300);

  Bytes foreign = bytes;
  // The 16 bytes are 15 letters and their terminator, so the field holds a complete other
  // signature and not a mix of two.
  std::memcpy(foreign.data(), "Limner Lighting", 16);
  Bytes unended = bytes;
  // With no zero byte left in the field, a comparison that trusted a terminator would run on into
  // the name. The file must be refused as the wrong kind.
  std::memset(unended.data(), 'x', KERNEL_SIGNATURE_BYTES);
  Bytes longer = bytes;
  longer.push_back(9);
  struct Case {
    const char* what;
    Bytes file;
    int result;
  };
  // A file below the full size counts as damaged, even an empty one with no signature to judge.
  // The signature decides for files of full size, and bytes after the kernel are ignored.
  const Case cases[] = {
      {"one byte short", Bytes(bytes.begin(), bytes.end() - 1), PRESET_DAMAGED},
      {"empty", Bytes{}, PRESET_DAMAGED},
      {"another signature", foreign, PRESET_WRONG_KIND},
      {"a signature filling its field", unended, PRESET_WRONG_KIND},
      {"a byte more than a kernel", longer, PRESET_OK},
  };
  const std::string bad = Path("bad.ker");
  for (const Case& c : cases) {
    WriteBytes(bad, c.file);
    // The record starts with values that differ from the files': weight 0 is 0 here and -840000
    // there, the divisor 1 against -7. A refused read that had stored part of the file would
    // therefore show.
    KernelFileRec kept = Kernel("kept", Identity(), 1, 0);
    EXPECT_EQ(KernelFileRead(bad.c_str(), &kept), c.result) << c.what;
    if (c.result != PRESET_OK) {
      EXPECT_STREQ(kept.name, "kept") << c.what;
      EXPECT_EQ(kept.weights[0], 0) << c.what;
      EXPECT_EQ(kept.divisor, 1) << c.what;
    }
  }
  KernelFileRec none;
  EXPECT_EQ(KernelFileRead(Path("missing.ker").c_str(), &none), PRESET_NOT_OPENED);
  // A folder in place of a file gives the same result as a missing file.
  EXPECT_EQ(KernelFileRead(Folder().c_str(), &none), PRESET_NOT_OPENED);
  // A remembered folder and name joined beyond a path's length.
  EXPECT_EQ(KernelFileRead((Folder() + std::string(300, 'k')).c_str(), &none), PRESET_NOT_OPENED);

  // A save that cannot be completed leaves the old file whole and no new file beside it.
  rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error that KernelFileWrite can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = limit;
  // 100 bytes is less than the 212 of a kernel, so the write breaks off midway. Only the soft
  // limit is lowered, so it can be raised again afterwards.
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked after the limit and the signal handler are back, because the
  // limit holds for every file the process writes, the test's own output included.
  const int result = KernelFileWrite(path.c_str(), Kernel("new", Identity(), 1, 0));
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, PRESET_NOT_WRITTEN);
  // The old file still has its full 212 bytes, which it would have lost had the save cut it and
  // written in place.
  EXPECT_EQ(FileBytes(path), bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kernels_), {}), 2)
      << "all.ker and bad.ker only";
}

TEST_F(UserKernelDialog, OpensOnTheRememberedFileAndItsCellsEditTheKernel) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  const Bytes photo = ImageBytes(doc->record->objects->bitmap);
  // Kept to show after Cancel that the same command is still on top of the undo list.
  const CCommand* top = doc->GetUndoTop();
  ASSERT_EQ(KernelFileWrite(Path("sharpen.ker").c_str(), Kernel("sharpen", Sharpen(), 1, 4)),
            PRESET_OK);
  Remember("sharpen.ker");
  // The dialog edits this very object, so the checks below read the kernel from it while the
  // dialog is up. After RunCommand the test no longer touches it.
  auto* effect = new CUserKernelEffect(doc);
  bool ran = false;
  // Only registers the steps; they run later, inside RunCommand. The flag ran shows that they did,
  // since otherwise every check in them would be skipped in silence.
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = static_cast<CUserKernelDlg*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    ran = true;
    // The file's kernel: its divisor is the sum, so the divisor is automatic; zeros are empty.
    EXPECT_EQ(WeightsOf(*effect), Sharpen());
    EXPECT_EQ((std::vector<int>{effect->kernelDivisor, effect->kernelOffset, effect->autoDivisor}),
              (std::vector<int>{1, 4, 1}));
    const std::vector<std::string> texts = CellTexts(dialog);
    EXPECT_EQ(texts[0], "");
    EXPECT_EQ(texts[6], "-1");
    EXPECT_EQ(texts[12], "9");
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_DIVISOR), "1");
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_OFFSET), "4");
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_NAME), "sharpen");
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_KERNEL_AUTO), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_KERNEL_SYMMETRIC), UINT(BST_CHECKED));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FXD_KERNEL_SAVE)));
    Serve();

    // Typed from the identity kernel with symmetric editing: the cells of the orbit.
    struct Case {
      int row, column;
      const char* text;
      std::vector<int> cells;  // row * 5 + column of every cell that takes the value
    };
    // The orbit comes from mirroring rows and columns and from swapping the two. Cell (0, 1)
    // reaches eight cells: (0, 3), (4, 1) and (4, 3), then (1, 0), (3, 0), (1, 4) and (3, 4), and
    // itself. Corners, diagonals and the middle lines have four, and the centre stands alone.
    const Case cases[] = {
        {0, 1, "2", {1, 21, 3, 23, 15, 9, 19, 5}},
        {0, 0, "3", {0, 4, 20, 24}},
        {1, 1, "-1", {6, 8, 16, 18}},
        {0, 2, "4", {2, 22, 10, 14}},
        {2, 2, "5", {12}},
    };
    for (const Case& c : cases) {
      ClickItem(dialog, FXD_RESET);
      Serve();
      // Reset may itself have asked for a preview, so the flag is cleared here; the 1 found below
      // then comes from the typed cell.
      dlg->pending = 0;
      TypeInto(dialog, Cell(c.row, c.column), c.text);
      Weights want = Identity();
      const int32_t value = std::atoi(c.text);
      for (const int i : c.cells) want[size_t(i)] = value;
      EXPECT_EQ(WeightsOf(*effect), want) << c.row << "," << c.column;
      // The automatic divisor is the sum over all 25 weights. Cell (0, 1) with 2 gives 8 * 2 + 1 =
      // 17, while (1, 1) with -1 gives -4 + 1 = -3, so a negative divisor is kept as it is.
      int32_t sum = 0;
      for (const int32_t w : want) sum += w;
      EXPECT_EQ(effect->kernelDivisor, sum) << c.row << "," << c.column;
      EXPECT_EQ(ItemText(dialog, FXD_KERNEL_DIVISOR), std::to_string(sum));
      for (const int i : c.cells) EXPECT_EQ(ItemText(dialog, FXD_KERNEL_CELL + i), c.text);
      EXPECT_EQ(dlg->pending, 1) << "leaving a changed cell asks a preview";
      Serve();
    }

    // Without symmetric editing a cell changes alone; weights summing to 0 divide by 1.
    ClickItem(dialog, FXD_RESET);
    // This sets the box without sending a click, so the edit that follows must go by the state of
    // the box itself.
    CheckDlgButton(dialog, FXD_KERNEL_SYMMETRIC, BST_UNCHECKED);
    TypeInto(dialog, Cell(0, 1), "-1");
    Weights want = Identity();
    want[1] = -1;
    EXPECT_EQ(WeightsOf(*effect), want);
    // The centre's 1 and the new -1 sum to 0, which cannot divide, so 1 stands in.
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_DIVISOR), "1");
    // 1 - 1 - 3 = -3; taking the -3 back below makes the sum 0 again and the divisor 1.
    TypeInto(dialog, Cell(4, 4), "-3");
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_DIVISOR), "-3");
    TypeInto(dialog, Cell(4, 4), "0");
    EXPECT_EQ(effect->kernelDivisor, 1);
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_DIVISOR), "1");
    // A zero that was typed stays visible, unlike the zeros of a loaded kernel, which show as
    // empty cells.
    EXPECT_EQ(ItemText(dialog, Cell(4, 4)), "0");
    Serve();

    // Leaving a cell that did not change asks nothing.
    dlg->pending = 0;
    // The cell was empty, which already means weight 0. The text changes but the value does not,
    // and the value decides about the preview.
    TypeInto(dialog, Cell(3, 3), "0");
    EXPECT_EQ(dlg->pending, 0);

    // A divisor typed ends the automatic mode; 0 becomes 1; the check box brings the sum back.
    TypeInto(dialog, FXD_KERNEL_DIVISOR, "9");
    EXPECT_EQ(effect->autoDivisor, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_KERNEL_AUTO), UINT(BST_UNCHECKED));
    EXPECT_EQ(effect->kernelDivisor, 9);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    // Zero is replaced in the field as well as in the effect, so the dialog never shows a divisor
    // other than the one in use.
    TypeInto(dialog, FXD_KERNEL_DIVISOR, "0");
    EXPECT_EQ(effect->kernelDivisor, 1);
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_DIVISOR), "1");
    // The weights now sum to 6 - 1 = 5, but the typed divisor has ended the automatic mode. The 5
    // appears only when the box is checked again below.
    TypeInto(dialog, Cell(2, 2), "6");
    EXPECT_EQ(effect->kernelDivisor, 1) << "a fixed divisor stays";
    Serve();
    dlg->pending = 0;
    // The box is set before the click is sent, and the dialog takes the state it finds then.
    CheckDlgButton(dialog, FXD_KERNEL_AUTO, BST_CHECKED);
    ClickItem(dialog, FXD_KERNEL_AUTO);
    EXPECT_EQ(effect->autoDivisor, 1);
    EXPECT_EQ(effect->kernelDivisor, 5);
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_DIVISOR), "5");
    EXPECT_EQ(dlg->pending, 1);
    Serve();

    // The offset asks a preview; text that is no number reads as 0.
    dlg->pending = 0;
    TypeInto(dialog, FXD_KERNEL_OFFSET, "-20");
    EXPECT_EQ(effect->kernelOffset, -20);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    TypeInto(dialog, FXD_KERNEL_OFFSET, "ab");
    EXPECT_EQ(effect->kernelOffset, 0);
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_OFFSET), "0");

    // Save is there only while the kernel has a name.
    SetDlgItemTextA(dialog, FXD_KERNEL_NAME, "");
    // Clearing the name by code counts like typing: the button follows the field's text at once.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, FXD_KERNEL_SAVE)));
    TypeInto(dialog, FXD_KERNEL_NAME, "k");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FXD_KERNEL_SAVE)));
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(effect, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo) << "Cancel changes nothing";
  EXPECT_EQ(doc->GetUndoTop(), top);
}

// A remembered file that is gone is told; with none remembered (as on a fresh start, where the
// kernel folder is empty) the dialog opens without a word.
TEST_F(UserKernelDialog, AGoneFileIsToldAndWithNoneRememberedNothingIs) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  const struct {
    const char* remembered;
    size_t boxes;
  } cases[] = {{"gone.ker", 1}, {"", 0}};
  for (const auto& c : cases) {
    Remember(c.remembered);
    auto* effect = new CUserKernelEffect(doc);
    // g_boxes goes on growing from case to case, so the number of messages is compared with the
    // count taken just before the dialog opens.
    const size_t boxes = g_boxes.size();
    bool ran = false;
    WhenTheDialogRuns([&](HWND dialog) {
      ran = true;
      // Checked before anything is served or clicked, so the message must already have come while
      // the dialog was opening.
      EXPECT_EQ(g_boxes.size(), boxes + c.boxes) << c.remembered;
      if (c.boxes) {
        EXPECT_NE(g_boxes.back().find(ResLoadString(PRESET_STR_NOT_OPENED)), std::string::npos);
      }
      // A load that failed leaves the effect's own starting kernel in place.
      EXPECT_EQ(WeightsOf(*effect), Identity()) << c.remembered;
      ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(RunCommand(effect, RUN_INTERACTIVE), 0);
    EXPECT_TRUE(ran) << c.remembered;
  }
}

TEST_F(UserKernelDialog, WithoutAFileItOpensOnTheEffectsValuesAndResetGivesTheDefaults) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  Remember("");
  auto* effect = new CUserKernelEffect(doc);
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = static_cast<CUserKernelDlg*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    ran = true;
    EXPECT_EQ(WeightsOf(*effect), Identity());
    std::vector<std::string> identity(25);
    identity[12] = "1";
    EXPECT_EQ(CellTexts(dialog), identity);
    // The default offset 0 shows as an empty field, while the divisor shows its 1.
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_OFFSET), "");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, FXD_KERNEL_SAVE)));
    Serve();

    // Reset on the defaults asks nothing and leaves the fields as shown.
    dlg->pending = 0;
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(dlg->pending, 0);
    EXPECT_EQ(CellTexts(dialog), identity);

    TypeInto(dialog, Cell(1, 0), "2");
    // The typed divisor also ends the automatic mode, so the Reset below has four things to bring
    // back: the weights, the divisor, the offset and the mode.
    TypeInto(dialog, FXD_KERNEL_DIVISOR, "3");
    TypeInto(dialog, FXD_KERNEL_OFFSET, "7");
    TypeInto(dialog, FXD_KERNEL_NAME, "mine");
    Serve();
    dlg->pending = 0;
    ClickItem(dialog, FXD_RESET);
    // Unlike the Reset on the defaults above, this one changes the kernel and so asks for a
    // preview.
    EXPECT_EQ(dlg->pending, 1);
    EXPECT_EQ(WeightsOf(*effect), Identity());
    EXPECT_EQ((std::vector<int>{effect->kernelDivisor, effect->kernelOffset, effect->autoDivisor}),
              (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(CellTexts(dialog), identity);
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_DIVISOR), "1");
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_OFFSET), "");
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_NAME), "");
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_KERNEL_AUTO), UINT(BST_CHECKED));
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(effect, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

TEST_F(UserKernelDialog, KernelsAreSavedAndLoadedThroughTheFileDialog) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  // The weights sum to 4 - 2 = 2 while the file stores 5 as divisor. That mismatch is what turns
  // the automatic divisor off on loading.
  Weights odd{};
  odd[0] = 4;
  odd[7] = -2;
  ASSERT_EQ(KernelFileWrite(Path("odd.ker").c_str(), Kernel("odd", odd, 5, -3)), PRESET_OK);
  Bytes shortFile = FileBytes(Path("odd.ker"));
  shortFile.pop_back();
  WriteBytes(Path("short.ker"), shortFile);
  Bytes foreign = FileBytes(Path("odd.ker"));
  // One changed bit in the signature is enough to make the file foreign; its size stays right, so
  // it cannot pass for a damaged one.
  foreign[0] ^= 1;
  WriteBytes(Path("foreign.ker"), foreign);
  // The remembered folder is not the one saved to, so the check of kernelFolder below shows that
  // saving really moved it.
  Remember("", "empty");
  auto* effect = new CUserKernelEffect(doc);
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = static_cast<CUserKernelDlg*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    ran = true;
    Serve();
    // Saved: the file holds the dialog's kernel and name, its place is remembered.
    TypeInto(dialog, Cell(0, 1), "2");
    TypeInto(dialog, FXD_KERNEL_OFFSET, "11");
    // 63 letters are the longest name the file's field holds with its terminator, so the name must
    // come back uncut.
    TypeInto(dialog, FXD_KERNEL_NAME, std::string(63, 'w').c_str());
    const std::string saved = Path("saved.ker");
    // The answer must be ready before the click, because the click opens the file dialog and waits
    // for its result.
    AnswerFileDialog(saved);
    ClickItem(dialog, FXD_KERNEL_SAVE);
    EXPECT_STREQ(effect->kernelFile, "saved.ker");
    EXPECT_EQ(std::string(effect->kernelFolder), Folder());
    KernelFileRec back = {};
    ASSERT_EQ(KernelFileRead(saved.c_str(), &back), PRESET_OK);
    EXPECT_EQ(std::string(back.name), std::string(63, 'w'));
    EXPECT_EQ(std::memcmp(back.weights, effect->kernelWeights, sizeof back.weights), 0);
    EXPECT_EQ(back.weights[1], 2);
    // Symmetric editing has put 2 into eight cells, and the centre's 1 makes it 8 * 2 + 1 = 17.
    EXPECT_EQ(back.divisor, 17);
    EXPECT_EQ(back.offset, 11);
    Serve();

    // A divisor that is not the sum is kept and the automatic divisor goes off.
    dlg->pending = 0;
    AnswerFileDialog(Path("odd.ker"));
    ClickItem(dialog, FXD_KERNEL_LOAD);
    EXPECT_EQ(WeightsOf(*effect), odd);
    EXPECT_EQ((std::vector<int>{effect->kernelDivisor, effect->kernelOffset, effect->autoDivisor}),
              (std::vector<int>{5, -3, 0}));
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_KERNEL_AUTO), UINT(BST_UNCHECKED));
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_DIVISOR), "5");
    EXPECT_EQ(ItemText(dialog, FXD_KERNEL_NAME), "odd");
    EXPECT_STREQ(effect->kernelFile, "odd.ker");
    EXPECT_EQ(dlg->pending, 1);
    Serve();

    // Refused files are told and change nothing, though the chosen name is remembered.
    const struct {
      const char* name;
      UINT message;
    } refused[] = {{"short.ker", PRESET_STR_DAMAGED}, {"foreign.ker", KERNEL_STR_WRONG_KIND}};
    // Both files follow the good load of odd.ker, so an unchanged dialog means its weights, its
    // divisor 5 and its name are still there. A damaged file and a foreign one have different
    // messages.
    for (const auto& r : refused) {
      const size_t boxes = g_boxes.size();
      AnswerFileDialog(Path(r.name));
      ClickItem(dialog, FXD_KERNEL_LOAD);
      Serve();
      ASSERT_EQ(g_boxes.size(), boxes + 1) << r.name;
      EXPECT_NE(g_boxes.back().find(ResLoadString(r.message)), std::string::npos) << r.name;
      EXPECT_EQ(WeightsOf(*effect), odd) << r.name;
      EXPECT_EQ(effect->kernelDivisor, 5) << r.name;
      EXPECT_EQ(ItemText(dialog, FXD_KERNEL_NAME), "odd") << r.name;
      // The name is stored even though the file was refused, so kernelFile does not prove that the
      // kernel shown came from that file.
      EXPECT_STREQ(effect->kernelFile, r.name);
    }
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(effect, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

TEST_F(UserKernelDialog, LooksAsReviewed) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(KernelFileWrite(Path("sharpen.ker").c_str(), Kernel("Sharpen", Sharpen(), 1, 0)),
            PRESET_OK);
  Remember("sharpen.ker");
  g_effectDlgLayout = 1;
  WhenTheDialogRuns([&](HWND dialog) {
    // The picture is taken before any input, so it shows the dialog just as it opens on the loaded
    // kernel.
    EXPECT_EQ(DialogShot(dialog, "dialog_12140"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CUserKernelEffect(doc), RUN_INTERACTIVE);
}

TEST_F(UserKernelDialog, OkFromTheEffectsRowIsTheEffectsOwnRunAndUndoes) {
  CImageDocument* doc = OpenPhoto(120, 90);
  ASSERT_NE(doc, nullptr);
  const Bytes photo = ImageBytes(doc->record->objects->bitmap);
  // With no file remembered the dialog starts from the identity kernel, on which the weights
  // expected below are built.
  Remember("");
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    ran = true;
    Serve();
    // Symmetric editing is on, so this 1 goes to the four corners, and the -2 typed next into cell
    // (1, 2) also reaches (3, 2), (2, 1) and (2, 3).
    TypeInto(dialog, Cell(0, 0), "1");
    TypeInto(dialog, Cell(1, 2), "-2");
    TypeInto(dialog, FXD_KERNEL_OFFSET, "30");
    Serve();
    ClickItem(dialog, IDOK);
    Serve();
  });
  ASSERT_EQ(DocumentCommand(doc, USER_KERNEL_ROW, CN_COMMAND, nullptr, 0), 1);
  // The pixels are read only after the document has gone idle, here and after each Undo and Redo,
  // so that work still running cannot be compared half done.
  WaitIdle(doc);
  ASSERT_TRUE(ran);
  const Bytes filtered = ImageBytes(doc->record->objects->bitmap);
  ASSERT_NE(filtered, photo);
  // The command made its own effect object, so the test finds it on top of the undo list and reads
  // from it the kernel that was applied.
  auto* done = dynamic_cast<CUserKernelEffect*>(doc->GetUndoTop());
  ASSERT_NE(done, nullptr);
  Weights want{};
  for (const int i : {0, 4, 20, 24}) want[size_t(i)] = 1;
  for (const int i : {7, 17, 11, 13}) want[size_t(i)] = -2;
  want[12] = 1;
  EXPECT_EQ(WeightsOf(*done), want);
  // The automatic divisor is the sum: 4 * 1 - 4 * 2 + 1 = -3.
  EXPECT_EQ((std::vector<int>{done->kernelDivisor, done->kernelOffset}),
            (std::vector<int>{-3, 30}));

  doc->OnEditUndo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
  doc->OnEditRedo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), filtered);
  // Brings the photo back once more, so that the direct run below starts from the same pixels as
  // the dialog's run did.
  doc->OnEditUndo();
  WaitIdle(doc);

  // The same kernel run without the dialog gives the same pixels.
  auto* direct = new CUserKernelEffect(doc);
  std::memcpy(direct->kernelWeights, want.data(), sizeof direct->kernelWeights);
  direct->kernelDivisor = -3;
  direct->kernelOffset = 30;
  // With the automatic mode off, the run has to use the divisor given here, which equals the sum
  // the dialog had worked out.
  direct->autoDivisor = 0;
  // RUN_COMMIT without RUN_INTERACTIVE applies the effect with no dialog, so equal pixels show
  // that OK adds nothing of its own to the result.
  ASSERT_NE(RunCommand(direct, RUN_COMMIT), 0);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), filtered);
}

}  // namespace
