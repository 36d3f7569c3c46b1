// The file dialogs driven by keys: a typed name, a folder entered by name, several names at
// once, the checks of existing files and folders, the overwrite question, the type list and
// the answers that cannot be given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/rc/module_writer.h"
#include "platform/rc/script.h"
#include "platform/resource/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "tests/platform/user/key_steps.h"

namespace {

namespace fs = std::filesystem;

class FileDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ControlsRegisterClasses());
    RcScript parsed;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(RcParseText("include \"styles.lrc\"\ninclude \"comdlg.lrc\"\n", "test.lrc",
                            LIMNER_RES_SOURCE, &parsed, &error))
        << error;
    ASSERT_TRUE(RcBuildModule(parsed, &bytes, &error)) << error;
    module_ = ResModuleOpenMemory(bytes.data(), bytes.size());
    ASSERT_NE(module_, 0u);
    const char* tmp = std::getenv("TEST_TMPDIR");
    folder_ = fs::path(tmp ? tmp : "/tmp") / ("comdlg-" + std::to_string(getpid()));
    // Named by the process id, which the system gives out again: start on an empty folder.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "sub");
    for (const char* name : {"a.png", "b.png", "c d.png", "e.tif", "sub/x.png"})
      std::ofstream(folder_ / name) << "x";
  }
  void TearDown() override {
    ResModuleClose(module_);
    fs::remove_all(folder_);
  }
  // A block for the folder with the filter list, the flags and a buffer of `size` bytes.
  OPENFILENAMEA Block(DWORD flags, DWORD size = 1024) {
    buffer_.assign(size, '\0');
    OPENFILENAMEA b = {};
    b.lStructSize = sizeof b;
    b.hInstance = module_;
    b.lpstrFilter = "PNG files\0*.png\0TIFF files\0*.tif;*.tiff\0All files\0*\0";
    b.nFilterIndex = 1;
    b.lpstrFile = buffer_.data();
    b.nMaxFile = size;
    b.lpstrInitialDir = folderText_.assign(folder_.string()).c_str();
    b.Flags = flags;
    return b;
  }
  std::string Folder() const { return folder_.string(); }

  HMODULE module_ = 0;
  fs::path folder_;
  std::string folderText_;
  std::vector<char> buffer_;
};

// The texts of the window that is up and of its children, one a line, into `out`.
KeyStep NoteTexts(std::string* out) {
  return [out](HWND shown) {
    auto add = [](HWND window, LPARAM into) {
      char text[512] = {};
      GetWindowTextA(window, text, sizeof text);
      *reinterpret_cast<std::string*>(into) += std::string(text) + "\n";
      return TRUE;
    };
    add(shown, LPARAM(out));
    EnumChildWindows(shown, add, LPARAM(out));
  };
}

TEST_F(FileDialog, ATypedNameIsAnsweredAsTheFullPathWithItsOffsets) {
  OPENFILENAMEA b = Block(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  char title[64] = {};
  b.lpstrFileTitle = title;
  b.nMaxFileTitle = sizeof title;
  Steps({Type("b.png"), Press(VK_RETURN)});
  ASSERT_TRUE(GetOpenFileNameA(&b));
  const std::string path = Folder() + "/b.png";
  EXPECT_EQ(std::string(b.lpstrFile), path);
  EXPECT_EQ(b.nFileOffset, path.size() - 5);
  EXPECT_EQ(b.nFileExtension, path.size() - 3);
  EXPECT_STREQ(title, "b.png");
}

TEST_F(FileDialog, AFolderIsEnteredByNameAndAMissingFileIsRefused) {
  OPENFILENAMEA b = Block(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  std::string box, texts;
  Steps({Type("sub"), Press(VK_RETURN),  // into the folder, the field emptied
         Type("missing.png"), Press(VK_RETURN),
         NoteCaption(&box), NoteTexts(&texts), Press(VK_RETURN),  // the box: the file is not there
         [](HWND dialog) { SetDlgItemTextA(dialog, edt1, "x.png"); }, Press(VK_RETURN)});
  ASSERT_TRUE(GetOpenFileNameA(&b));
  EXPECT_EQ(std::string(b.lpstrFile), Folder() + "/sub/x.png");
  EXPECT_EQ(box, "Error");
  EXPECT_NE(texts.find(Folder() + "/sub/missing.png\nFile not found."), std::string::npos) << texts;
}

TEST_F(FileDialog, SeveralNamesAnswerTheFolderAndTheNames) {
  struct Case {
    DWORD flags;
    std::string answer;  // up to the end of the list
  };
  const std::string folder = Folder();
  const Case cases[] = {
      {OFN_ALLOWMULTISELECT | OFN_EXPLORER,
       folder + std::string("\0a.png\0c d.png\0b.png\0\0", 22)},
      {OFN_ALLOWMULTISELECT, folder + std::string(" a.png c d.png b.png\0\0", 22)},
  };
  for (const Case& c : cases) {
    OPENFILENAMEA b = Block(c.flags | OFN_FILEMUSTEXIST);
    Steps({Type("a.png \"c d.png\" b.png"), Press(VK_RETURN)});
    ASSERT_TRUE(GetOpenFileNameA(&b)) << c.flags;
    EXPECT_EQ(std::string(b.lpstrFile, c.answer.size()), c.answer) << c.flags;
    EXPECT_EQ(b.nFileOffset, folder.size() + 1) << c.flags;
  }
  // One name of several allowed is the full path, its list ended by an empty name.
  OPENFILENAMEA b = Block(OFN_ALLOWMULTISELECT | OFN_EXPLORER);
  Steps({Type("a.png"), Press(VK_RETURN)});
  ASSERT_TRUE(GetOpenFileNameA(&b));
  EXPECT_EQ(std::string(b.lpstrFile, folder.size() + 8), folder + std::string("/a.png\0\0", 8));
}

TEST_F(FileDialog, SavingOverAFileAsksFirst) {
  OPENFILENAMEA b = Block(OFN_OVERWRITEPROMPT);
  Steps({Type("a.png"), Press(VK_RETURN), Press('N'),  // not replaced: the dialog stays
         [](HWND dialog) { SetDlgItemTextA(dialog, edt1, "b.png"); }, Press(VK_RETURN),
         Press('Y')});
  ASSERT_TRUE(GetSaveFileNameA(&b));
  EXPECT_EQ(std::string(b.lpstrFile), Folder() + "/b.png");
  // Without the question the name is taken at once; a name without extension gets the default.
  OPENFILENAMEA plain = Block(0);
  plain.lpstrDefExt = "png";
  Steps({Type("new"), Press(VK_RETURN)});
  ASSERT_TRUE(GetSaveFileNameA(&plain));
  EXPECT_EQ(std::string(plain.lpstrFile), Folder() + "/new.png");
  EXPECT_EQ(plain.nFileExtension, plain.nFileOffset + 4);
}

// The question before a file is replaced names it, under the name of the program whose window
// owns the dialog (its caption's end), not "Error".
TEST_F(FileDialog, TheOverwriteQuestionNamesTheFileUnderTheProgramsName) {
  HWND owner = CreateWindowExA(0, "Static", "photo.png - Limner", WS_POPUP, 0, 0, 200, 100, 0, 0,
                               0, nullptr);
  ASSERT_NE(owner, 0u);
  OPENFILENAMEA b = Block(OFN_OVERWRITEPROMPT);
  b.hwndOwner = owner;
  std::string caption, texts;
  Steps({Type("a.png"), Press(VK_RETURN), NoteCaption(&caption), NoteTexts(&texts), Press('N'),
         Press(VK_ESCAPE)});
  EXPECT_FALSE(GetSaveFileNameA(&b));
  EXPECT_EQ(caption, "Limner");
  EXPECT_NE(texts.find(Folder() + "/a.png already exists."), std::string::npos) << texts;
  DestroyWindow(owner);
}

TEST_F(FileDialog, TheFileListShowsTheChosenType) {
  struct Case {
    DWORD filterIndex;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {1, {"a.png", "b.png", "c d.png"}},
      {2, {"e.tif"}},
      {3, {"a.png", "b.png", "c d.png", "e.tif"}},
  };
  for (const Case& c : cases) {
    OPENFILENAMEA b = Block(0);
    b.nFilterIndex = c.filterIndex;
    std::vector<std::string> shown, folders;
    Steps({[&](HWND dialog) {
      for (auto [id, out] : {std::pair{lst1, &shown}, std::pair{lst2, &folders}}) {
        HWND list = GetDlgItem(dialog, id);
        const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
          char text[MAX_PATH] = {};
          SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
          out->push_back(text);
        }
      }
      HeadlessPress(VK_ESCAPE);
    }});
    EXPECT_FALSE(GetOpenFileNameA(&b));
    EXPECT_EQ(CommDlgExtendedError(), 0u);  // a cancel
    EXPECT_EQ(shown, c.files) << c.filterIndex;
    EXPECT_EQ(folders, (std::vector<std::string>{"..", "sub"}));
  }
}

TEST_F(FileDialog, AnswersThatCannotBeGivenFail) {
  // A buffer too small for the answer gets the size it needs.
  OPENFILENAMEA small = Block(0, 8);
  Steps({Type("a.png"), Press(VK_RETURN)});
  EXPECT_FALSE(GetOpenFileNameA(&small));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
  WORD needed = 0;
  std::memcpy(&needed, buffer_.data(), 2);
  EXPECT_EQ(needed, Folder().size() + 7);
  OPENFILENAMEA wrongSize = Block(0);
  wrongSize.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameA(&wrongSize));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
  OPENFILENAMEA noTemplate = Block(OFN_ENABLETEMPLATE);
  noTemplate.lpTemplateName = MAKEINTRESOURCEA(999);
  EXPECT_FALSE(GetOpenFileNameA(&noTemplate));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_FINDRESFAILURE));
}

OPENFILENAMEA* g_hookSaw = nullptr;

UINT_PTR CALLBACK Hook(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) g_hookSaw = reinterpret_cast<OPENFILENAMEA*>(lParam);
  return 0;
}

TEST_F(FileDialog, TheHookSeesTheBlockFirst) {
  OPENFILENAMEA b = Block(OFN_ENABLEHOOK);
  b.lpfnHook = Hook;
  g_hookSaw = nullptr;
  Steps({Press(VK_ESCAPE)});
  EXPECT_FALSE(GetOpenFileNameA(&b));
  EXPECT_EQ(g_hookSaw, &b);
}

}  // namespace
