// The file dialogs driven by keys: a typed name, a folder entered by name, several names at
// once, the checks of existing files and folders, the overwrite question, the type list and
// the answers that cannot be given; the explorer form's child, its notifications and messages;
// the place the dialog opens at.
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
#include "platform/base/msgbox_codes.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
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
    // A child template for the explorer form.
    const char* script =
        "include \"styles.lrc\"\ninclude \"comdlg.lrc\"\n"
        "dialog 700 {\n rect 0 0 300 40\n style DS_CONTROL | WS_CHILD\n font 8 \"DejaVu Sans\"\n"
        " control 701 \"Static\" \"Extra\" rect 6 6 100 8 style WS_CHILD | WS_VISIBLE | SS_LEFT\n}\n";
    ASSERT_TRUE(RcParseText(script, "test.lrc",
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

// The program remembers its folders with a closing separator; the label shows the folder
// without one, and names join it with one separator.
TEST_F(FileDialog, AnInitialFolderWithAClosingSeparatorIsShownAndJoinedWithoutIt) {
  OPENFILENAMEA b = Block(OFN_PATHMUSTEXIST);
  const std::string given = Folder() + "/";
  b.lpstrInitialDir = given.c_str();
  char label[512] = {};
  std::string caption;
  Steps({NoteCaption(&caption),
         [&label](HWND dialog) { GetDlgItemTextA(dialog, stc1, label, sizeof label); },
         Type("new.png"), Press(VK_RETURN)});
  ASSERT_TRUE(GetSaveFileNameA(&b));
  EXPECT_EQ(std::string(label), Folder());
  EXPECT_EQ(caption, "Save As");  // not the template's "Open"
  EXPECT_EQ(std::string(b.lpstrFile), Folder() + "/new.png");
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

// The folder list is reached by its label's key; Enter there enters the folder chosen, as a
// double click does, and Save As keeps the name typed; with no folder chosen, Enter saves.
TEST_F(FileDialog, EnterInTheFolderListEntersTheChosenFolderKeepingTheNameToSave) {
  OPENFILENAMEA b = Block(OFN_PATHMUSTEXIST);
  char label[512] = {}, field[64] = {};
  auto doubleClickFirst = [](HWND dialog) {  // "..", back up
    HWND list = GetDlgItem(dialog, lst2);
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst2, LBN_DBLCLK), LPARAM(list));
  };
  Steps({Type("new.png"), Alt('D'),  // to the folders by their label's key
         Press(VK_DOWN), Press(VK_DOWN), Press(VK_RETURN),  // "..", then "sub" chosen and entered
         [&](HWND dialog) {
           GetDlgItemTextA(dialog, stc1, label, sizeof label);
           GetDlgItemTextA(dialog, edt1, field, sizeof field);
         },
         doubleClickFirst, Press(VK_DOWN), Press(VK_DOWN), Press(VK_RETURN),  // into "sub" again
         Press(VK_RETURN),   // the list has no choice now: saved
         Press(VK_ESCAPE)});  // (had the name been lost, the dialog would still be up)
  ASSERT_TRUE(GetSaveFileNameA(&b));
  EXPECT_EQ(std::string(label), Folder() + "/sub");
  EXPECT_STREQ(field, "new.png");
  EXPECT_EQ(std::string(b.lpstrFile), Folder() + "/sub/new.png");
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

// A name wider than its list gives the list a horizontal range reaching the name's end; short
// names leave the range within the list, so no bar shows.
TEST_F(FileDialog, ListsScrollAcrossToTheEndOfALongName) {
  const std::string longName(120, 'n');
  fs::create_directories(folder_ / longName);
  std::ofstream(folder_ / (longName + ".png")) << "x";
  struct Reach { int extent, width; };
  Reach folders = {}, files = {}, shortFolders = {};
  OPENFILENAMEA b = Block(0);
  Steps({[&](HWND dialog) {
    for (auto [id, out] : {std::pair{lst2, &folders}, std::pair{lst1, &files}}) {
      HWND list = GetDlgItem(dialog, id);
      EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL) << id;  // the bar shows
      RECT client;
      GetClientRect(list, &client);
      *out = {int(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0)), int(client.right)};
    }
    // Into "sub", whose names are short.
    SetDlgItemTextA(dialog, edt1, "sub");
    HeadlessPress(VK_RETURN);
  }, [&](HWND dialog) {
    HWND list = GetDlgItem(dialog, lst2);
    RECT client;
    GetClientRect(list, &client);
    shortFolders = {int(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0)), int(client.right)};
    HeadlessPress(VK_ESCAPE);
  }});
  EXPECT_FALSE(GetOpenFileNameA(&b));
  EXPECT_GT(folders.extent, 3 * folders.width);
  EXPECT_GT(files.extent, folders.extent);  // the same name and ".png"
  EXPECT_GT(shortFolders.extent, 0);
  EXPECT_LE(shortFolders.extent, shortFolders.width);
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

// Each form opens centred on its owner, with its child when it has one.
TEST_F(FileDialog, OpensCentredOnItsOwner) {
  HWND owner = CreateWindowExA(0, "Static", "Limner", WS_POPUP, 40, 60, 700, 500, 0, 0, 0, nullptr);
  ASSERT_NE(owner, 0u);
  for (DWORD flags : {DWORD(0), DWORD(OFN_EXPLORER | OFN_ENABLETEMPLATE)}) {
    OPENFILENAMEA b = Block(flags);
    b.hwndOwner = owner;
    b.lpTemplateName = MAKEINTRESOURCEA(700);
    RECT shown = {};
    Steps({[&shown](HWND dialog) { GetWindowRect(dialog, &shown); }, Press(VK_ESCAPE)});
    EXPECT_FALSE(GetOpenFileNameA(&b));
    EXPECT_NEAR((shown.left + shown.right) / 2, 40 + 350, 1) << flags;
    EXPECT_NEAR((shown.top + shown.bottom) / 2, 60 + 250, 1) << flags;
  }
  DestroyWindow(owner);
}

OPENFILENAMEA* g_hookSaw = nullptr;

UINT_PTR CALLBACK Hook(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) g_hookSaw = reinterpret_cast<OPENFILENAMEA*>(lParam);
  return 0;
}

TEST_F(FileDialog, TheHookSeesTheBlockFirst) {
  // The explorer form without a template of the caller's hooks the dialog itself.
  for (DWORD flags : {DWORD(OFN_ENABLEHOOK), DWORD(OFN_ENABLEHOOK | OFN_EXPLORER)}) {
    OPENFILENAMEA b = Block(flags);
    b.lpfnHook = Hook;
    g_hookSaw = nullptr;
    Steps({Press(VK_ESCAPE)});
    EXPECT_FALSE(GetOpenFileNameA(&b));
    EXPECT_EQ(g_hookSaw, &b) << flags;
  }
}

// What the explorer form's hook heard: the child it serves, the notifications in order, the
// paths the dialog gave at each selection change.
struct Heard {
  HWND child = 0;
  std::vector<UINT> codes;
  std::vector<std::string> selected;
  int refusals = 0;  // answers of CDN_FILEOK that keep the dialog open
};
Heard g_heard;

UINT_PTR CALLBACK ExplorerHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) g_heard.child = child;
  if (message != WM_NOTIFY) return 0;
  const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
  EXPECT_EQ(notify->hdr.hwndFrom, GetParent(child));
  g_heard.codes.push_back(notify->hdr.code);
  if (notify->hdr.code == CDN_SELCHANGE) {
    char path[MAX_PATH] = {};
    const LRESULT length = SendMessageA(GetParent(child), CDM_GETFILEPATH, sizeof path, LPARAM(path));
    EXPECT_EQ(size_t(length), std::strlen(path));
    g_heard.selected.push_back(path);
  }
  if (notify->hdr.code == CDN_FILEOK && g_heard.refusals > 0) {
    --g_heard.refusals;
    SetWindowLongPtrA(child, DWLP_MSGRESULT, 1);
    return 1;
  }
  return 0;
}

// A list selection as the user makes it: the items chosen, then the list's notification.
KeyStep Select(std::vector<int> items) {
  return [items](HWND dialog) {
    HWND files = GetDlgItem(dialog, lst1);
    for (int i : items) {
      if (GetWindowLongA(files, GWL_STYLE) & LBS_EXTENDEDSEL)
        SendMessageA(files, LB_SETSEL, TRUE, i);
      else
        SendMessageA(files, LB_SETCURSEL, WPARAM(i), 0);
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), LPARAM(files));
  };
}

TEST_F(FileDialog, TheExplorerFormsChildSitsBelowTheStandardControlsAndHearsTheDialog) {
  OPENFILENAMEA b = Block(OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ALLOWMULTISELECT |
                          OFN_FILEMUSTEXIST);
  b.lpfnHook = ExplorerHook;
  b.lpTemplateName = MAKEINTRESOURCEA(700);
  g_heard = {};
  g_heard.refusals = 1;
  bool below = false, inside = false, helpShown = true;
  std::string field, folder;
  Steps({[&](HWND dialog) {
           RECT ok, child, client;
           GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
           GetWindowRect(g_heard.child, &child);
           GetClientRect(dialog, &client);
           POINT corner = {child.right, child.bottom};
           ScreenToClient(dialog, &corner);
           below = GetParent(g_heard.child) == dialog && child.top >= ok.bottom;
           inside = corner.y <= client.bottom && corner.x <= client.right;
           helpShown = IsWindowVisible(GetDlgItem(dialog, pshHelp));
         },
         Select({0}), Select({0, 1}),
         [&](HWND dialog) {
           char text[MAX_PATH] = {};
           SendMessageA(dialog, CDM_GETSPEC, sizeof text, LPARAM(text));
           field = text;
           SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof text, LPARAM(text));
           folder = text;
         },
         [](HWND dialog) { SetDlgItemTextA(dialog, edt1, "sub"); }, Press(VK_RETURN), Type("x.png"),
         Press(VK_RETURN),   // refused by the hook: the dialog stays
         Press(VK_RETURN)});
  ASSERT_TRUE(GetOpenFileNameA(&b));
  EXPECT_EQ(std::string(b.lpstrFile), Folder() + "/sub/x.png");
  EXPECT_TRUE(below);
  EXPECT_TRUE(inside);
  EXPECT_FALSE(helpShown);
  EXPECT_EQ(field, "\"a.png\" \"b.png\"");
  EXPECT_EQ(folder, Folder());
  EXPECT_EQ(g_heard.codes,
            (std::vector<UINT>{CDN_INITDONE, CDN_TYPECHANGE, CDN_FOLDERCHANGE, CDN_SELCHANGE,
                               CDN_SELCHANGE, CDN_FOLDERCHANGE, CDN_FILEOK, CDN_FILEOK}));
  EXPECT_EQ(g_heard.selected, (std::vector<std::string>{Folder() + "/a.png",
                                                       Folder() + "/\"a.png\" \"b.png\""}));
}

TEST_F(FileDialog, TheExplorerFormHidesItsControlsWhenAskedAndNeedsTheChildsTemplate) {
  OPENFILENAMEA b = Block(OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_SHOWHELP);
  b.lpfnHook = ExplorerHook;
  b.lpTemplateName = MAKEINTRESOURCEA(700);
  g_heard = {};
  bool shown = false, hidden = true;
  Steps({[&](HWND dialog) {
           shown = IsWindowVisible(GetDlgItem(dialog, pshHelp));
           SendMessageA(dialog, CDM_HIDECONTROL, pshHelp, 0);
           hidden = !IsWindowVisible(GetDlgItem(dialog, pshHelp));
         },
         Press(VK_ESCAPE)});
  EXPECT_FALSE(GetOpenFileNameA(&b));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(hidden);
  b.lpTemplateName = MAKEINTRESOURCEA(799);
  EXPECT_FALSE(GetOpenFileNameA(&b));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_FINDRESFAILURE));
}

}  // namespace
