// Tools > Preferences: the pages show what the settings hold, OK applies what was changed
// (into the preferences, the settings file and the undo lists, so that a raised undo depth
// undoes several steps), Cancel changes nothing; the swap-folder lists drop down wide enough
// for their entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "color/cms_context.h"
#include "document/commands/undo_settings.h"
#include "document/docclass/image_document.h"
#include "document/interaction/marquee.h"
#include "foundation/settings.h"
#include "framework/wnd/fw_ids.h"
#include "platform/comctl/property_sheet.h"
#include "platform/profile/profile.h"
#include "platform/controls/controls.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/menus/ui_record.h"
#include "raster/cache/tile_settings.h"
#include "raster/screen/display_context.h"
#include "ui/shell/app_commands.h"
#include "ui/shell/document_commands.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/prefs_sheet.h"
#include "ui/options/scale_dialog.h"
#include "raster/pixel.h"
#include "document/doc_record.h"
#include "ui/shell/view_paint.h"

namespace {

using General = CPrefsGeneralPage;
using Memory = CPrefsMemoryPage;
using Save = CPrefsSavePage;
using Outlines = CPrefsMarqueePage;
using PlugIns = CPrefsPlugInPage;
using Display = CPrefsDisplayPage;

// The lines of the preferences section of the settings file.
std::string PreferencesSection(const std::string& path) {
  std::ifstream file(path);
  std::string line, out;
  bool inside = false;
  while (std::getline(file, line)) {
    if (!line.empty() && line[0] == '[') inside = line == "[Preferences]";
    else if (inside) out += line + "\n";
  }
  return out;
}

int Setting(const char* key, int def) { return IniGetInt("Preferences", key, def); }

std::string Text(HWND page, int id) {
  char text[256] = {};
  GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}

int Selected(HWND page, int id) { return (int)SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0); }

void Choose(HWND page, int id, int index) {
  SendDlgItemMessageA(page, id, CB_SETCURSEL, WPARAM(index), 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(page, id)));
}

// The page made the sheet's shown one, as a click on its tab does; its window.
HWND Show(CPrefsSheet& sheet, CPropertyPage& page) {
  sheet.SetActivePage(sheet.GetPageIndex(&page));
  return page.m_hWnd;
}

// Runs Tools > Preferences: once its window is up, `act` sees the sheet and the button ends it.
void RunSheet(const std::function<void(CPrefsSheet&)>& act, int button) {
  bool acted = false;
  Steps({[&](HWND shown) {
    auto* sheet = dynamic_cast<CPrefsSheet*>(CWnd::FromHandlePermanent(shown));
    ASSERT_NE(sheet, nullptr);
    act(*sheet);
    acted = true;
    SendMessageA(shown, WM_COMMAND, WPARAM(button), 0);
  }});
  ASSERT_TRUE(AppCommandRun(ID_APP_PREFERENCES));
  EXPECT_TRUE(acted);
}

TEST_F(ShellTest, ThePagesShowTheDefaultsOfAFirstStart) {
  ASSERT_TRUE(Start());
  RunSheet(
      [](CPrefsSheet& sheet) {
        EXPECT_EQ(sheet.GetPageCount(), 6);
        const HWND general = Show(sheet, sheet.m_generalPage);
        EXPECT_EQ(Text(general, General::ID_STEP), "1");
        EXPECT_EQ(Text(general, General::ID_SHIFT_STEP), "1");
        EXPECT_EQ(Selected(general, General::ID_CURSORS), 1);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(general, General::ID_OUTLINE)));
        EXPECT_EQ(Text(general, General::ID_STARTUP), "Do nothing");
        EXPECT_EQ(Text(general, General::ID_ZOOM), "100%");
        EXPECT_EQ(Text(general, General::ID_UNIT), "inches");
        EXPECT_EQ(IsDlgButtonChecked(general, General::ID_BACKGROUND), 1u);
        EXPECT_EQ(IsDlgButtonChecked(general, General::ID_TIPS), 1u);
        EXPECT_NE(Text(general, General::ID_STEP_TEXT).find('1'), std::string::npos);
        // The outline goes with the cursor sets that show one.
        Choose(general, General::ID_CURSORS, 0);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(general, General::ID_OUTLINE)));

        const HWND save = Show(sheet, sheet.m_savePage);
        EXPECT_EQ(IsDlgButtonChecked(save, Save::ID_AUTO_SAVE), 0u);
        EXPECT_EQ(Text(save, Save::ID_MINUTES), "10");
        EXPECT_EQ(IsDlgButtonChecked(save, Save::ID_KIND_SAVE), 1u) << "save kind 1";
        EXPECT_EQ(IsDlgButtonChecked(save, Save::ID_ASK), 1u);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(save, Save::ID_MINUTES))) << "saving is off";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(save, Save::ID_FOLDER))) << "no backups";
        EXPECT_EQ(Text(save, Save::ID_FOLDER), PrefsBackupFolder());

        const HWND memory = Show(sheet, sheet.m_memoryPage);
        EXPECT_EQ(Text(memory, Memory::ID_SHARE),
                  std::to_string(TileCacheReadSettings().memoryPercent))
            << "the share the tile cache runs with";
        EXPECT_EQ(Text(memory, Memory::ID_UNDO_DEPTH), "1");
        EXPECT_EQ(IsDlgButtonChecked(memory, Memory::ID_UNDO_DATA), 1u);
        EXPECT_EQ(IsDlgButtonChecked(memory, Memory::ID_UNDO_HISTORY), 1u);
        EXPECT_EQ(Text(memory, Memory::ID_SWAP_1).rfind(TileCacheReadSettings().swapFolder1, 0),
                  0u)
            << Text(memory, Memory::ID_SWAP_1);

        // The sheet has no Apply button: Cancel is where it was.
        const HWND apply = GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW);
        EXPECT_FALSE(IsWindowVisible(apply));
        RECT applyRect, cancelRect;
        GetWindowRect(apply, &applyRect);
        GetWindowRect(GetDlgItem(sheet.m_hWnd, IDCANCEL), &cancelRect);
        EXPECT_EQ(cancelRect.left, applyRect.left);
      },
      IDCANCEL);
}

// A stored zoom that is no entry is added: above 100 percent to a multiple of 10.
TEST_F(ShellTest, TheZoomOfNewWindowsShowsTheStoredZoom) {
  SetPreference("DefaultZoom", "155");
  ASSERT_TRUE(Start());
  const struct {
    int zoom;
    const char* shown;
  } cases[] = {{155, "150%"}, {75, "75%"}, {150, "150%"}, {-1, "Fit to Window"},
               {-2, "Actual Size"}, {400, "400%"}};
  for (const auto& c : cases) {
    SetZoomSetting(c.zoom);
    RunSheet(
        [&](CPrefsSheet& sheet) {
          EXPECT_EQ(Text(Show(sheet, sheet.m_generalPage), General::ID_ZOOM), c.shown) << c.zoom;
        },
        IDOK);
    EXPECT_EQ(GetZoomSetting(), PrefsZoomOfText(c.shown)) << c.zoom;
  }
  EXPECT_EQ(PrefsZoomOfText("250"), 250) << "typed without the percent sign";
}

TEST_F(ShellTest, OkAppliesAndWritesTheChangedValues) {
  ASSERT_TRUE(Start());
  RunSheet(
      [](CPrefsSheet& sheet) {
        const HWND general = Show(sheet, sheet.m_generalPage);
        SetDlgItemTextA(general, General::ID_STEP, "5");
        SetDlgItemTextA(general, General::ID_SHIFT_STEP, "4000");  // held to 1000
        Choose(general, General::ID_STARTUP, 1);
        Choose(general, General::ID_CURSORS, 2);
        SetDlgItemTextA(general, General::ID_ZOOM, "200%");
        CheckDlgButton(general, General::ID_TIPS, 0);
        CheckDlgButton(general, General::ID_BACKGROUND, 0);
        const HWND memory = Show(sheet, sheet.m_memoryPage);
        SetDlgItemTextA(memory, Memory::ID_SHARE, "70");
        SetDlgItemTextA(memory, Memory::ID_UNDO_DEPTH, "5");
        CheckDlgButton(memory, Memory::ID_UNDO_HISTORY, 0);
        SetDlgItemTextA(memory, Memory::ID_SWAP_2, "(none)");
      },
      IDOK);
  const CAppPreferences& p = *app_->m_preferences;
  EXPECT_EQ(p.m_option2639, 5);
  EXPECT_EQ(p.m_option2640, 1000);
  EXPECT_EQ(p.m_cursorKind, 2);
  EXPECT_EQ(p.m_backgroundJobs, 0);
  EXPECT_EQ(GetZoomSetting(), 200);
  EXPECT_EQ(UiGetToolTipsOn(), 0);
  EXPECT_EQ(Setting("StartupAction", 0), 5001);
  EXPECT_EQ(Setting("DefaultZoom", 0), 200);
  EXPECT_EQ(Setting("ViewOption", 1), 0);
  EXPECT_EQ(Setting("MemoryPercent", 0), 70);
  EXPECT_EQ(g_undoDepth, 5);
  EXPECT_EQ(GetUndoMode(), UNDO_KEEPS_DATA);
  char folder[64] = "unset";
  IniGetString("Preferences", "SwapFolder2", "unset", folder, sizeof folder);
  EXPECT_STREQ(folder, "") << "no second swap folder";
  // The preferences and the undo settings are written at exit and read at the next start.
  ASSERT_EQ(Stop(), 0);
  ASSERT_TRUE(Start());
  EXPECT_EQ(app_->m_preferences->m_option2639, 5);
  EXPECT_EQ(app_->m_preferences->m_cursorKind, 2);
  EXPECT_EQ(g_undoDepth, 5);
  EXPECT_EQ(GetUndoMode(), UNDO_KEEPS_DATA);
  EXPECT_EQ(GetZoomSetting(), 200);
}

TEST_F(ShellTest, CancelChangesNothing) {
  ASSERT_TRUE(Start());
  const std::string before = PreferencesSection(Settings());
  const CAppPreferences kept = *app_->m_preferences;
  RunSheet(
      [](CPrefsSheet& sheet) {
        const HWND general = Show(sheet, sheet.m_generalPage);
        SetDlgItemTextA(general, General::ID_STEP, "9");
        Choose(general, General::ID_STARTUP, 2);
        SetDlgItemTextA(general, General::ID_ZOOM, "300%");
        const HWND memory = Show(sheet, sheet.m_memoryPage);
        SetDlgItemTextA(memory, Memory::ID_UNDO_DEPTH, "9");
        CheckDlgButton(memory, Memory::ID_UNDO_DATA, 0);
      },
      IDCANCEL);
  EXPECT_EQ(PreferencesSection(Settings()), before);
  EXPECT_EQ(app_->m_preferences->m_option2639, kept.m_option2639);
  EXPECT_EQ(GetZoomSetting(), 100);
  EXPECT_EQ(g_undoDepth, UNDO_DEFAULT_DEPTH);
  EXPECT_EQ(GetUndoMode(), UNDO_DEFAULT_MODE);
}

// Automatic saving restarts with the new interval, and a backup folder that does not exist is
// created, level by level, once the user agrees.
TEST_F(ShellTest, TheSavePageRestartsAutoSavingAndCreatesTheBackupFolder) {
  ASSERT_TRUE(Start());
  const std::string folder = own_ + "/backups/of/images";
  g_realBoxes = true;
  RunSheet(
      [&](CPrefsSheet& sheet) {
        const HWND save = Show(sheet, sheet.m_savePage);
        CheckDlgButton(save, Save::ID_AUTO_SAVE, 1);
        SendMessageA(save, WM_COMMAND, MAKEWPARAM(Save::ID_AUTO_SAVE, BN_CLICKED),
                     LPARAM(GetDlgItem(save, Save::ID_AUTO_SAVE)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(save, Save::ID_MINUTES)));
        SetDlgItemTextA(save, Save::ID_MINUTES, "200");  // held to 99
        CheckDlgButton(save, Save::ID_BACKUP, 1);
        CheckDlgButton(save, Save::ID_TO_FOLDER, 1);
        SetDlgItemTextA(save, Save::ID_FOLDER, (folder + "/").c_str());
        Steps({Press(VK_RETURN)});  // Yes in the question that OK brings
      },
      IDOK);
  g_realBoxes = false;
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find(folder + " does not exist"), std::string::npos) << g_boxes[0];
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(Setting("AutoSave", 0), 1);
  EXPECT_EQ(Setting("AutoSaveMinutes", 0), 99);
  char stored[MAX_PATH] = {};
  IniGetString("Preferences", "BackupFolder", "", stored, sizeof stored);
  EXPECT_EQ(stored, folder) << "without the trailing separator";
}

// The outline values go to the preferences and the colours, picked in RGB, to the active view's
// outlines and the settings; without a view they are kept for the next one.
TEST_F(MainRoad, TheOutlinesPageGivesTheViewItsColoursAndValues) {
  for (bool withView : {false, true}) {
    ASSERT_TRUE(withView ? Start(WritePhoto(64, 48)) : Start());
    const ColorRec green = ClrPlain(CLR_RGB, 0, 200, 0, 0);
    RunSheet(
        [&](CPrefsSheet& sheet) {
          const HWND page = Show(sheet, sheet.m_marqueePage);
          // The second run shows what the first one kept.
          EXPECT_EQ(Text(page, Outlines::ID_MASK_THRESHOLD), withView ? "255" : "1");
          EXPECT_EQ(IsDlgButtonChecked(page, Outlines::ID_OUTLINE_VISIBLE + 1), withView ? 0u : 1u)
              << "the editable objects";
          SetDlgItemTextA(page, Outlines::ID_MASK_THRESHOLD, "300");  // held to 255
          SetDlgItemTextA(page, Outlines::ID_OBJECT_THRESHOLD, "40");
          CheckRadioButton(page, Outlines::ID_OUTLINE_VISIBLE, Outlines::ID_OUTLINE_VISIBLE + 1,
                           Outlines::ID_OUTLINE_VISIBLE);
          sheet.m_marqueePage.m_colors[MARQUEE_OBJECTS] = green;
        },
        IDOK);
    const CAppPreferences& p = *app_->m_preferences;
    EXPECT_EQ(p.m_option66, 255) << withView;
    EXPECT_EQ(p.m_option67, 40) << withView;
    EXPECT_EQ(p.m_outlineMode, 0) << withView;
    ColorRec kept = {};
    MarqueeReadColor(MARQUEE_OBJECTS, &kept);
    EXPECT_EQ(kept.comp[1], 200) << withView;
    EXPECT_EQ(kept.comp[0] + kept.comp[2], 0) << withView;
    if (withView) {
      EXPECT_EQ(g_marquee.owner, ActiveImageView()) << "the view kept its outlines";
    }
    ASSERT_EQ(Stop(), 0);
  }
}

// The display page's values go to the preferences and the view painting; the palette switch
// counts only on a 256-colour screen. The checker colours and the channel tint come back at the
// next start, and a settings file without them gives the defaults.
TEST_F(ShellTest, TheDisplayPageAppliesItsColoursAndValues) {
  ASSERT_TRUE(Start());
  const ColorRec teal = ClrPlain(CLR_RGB, 128, 128, 0, 0);
  RunSheet(
      [&](CPrefsSheet& sheet) {
        const HWND page = Show(sheet, sheet.m_displayPage);
        EXPECT_EQ(Text(page, Display::ID_SNAP), "10");
        EXPECT_EQ(Text(page, Display::ID_GRID_STYLE), "Solid lines");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, Display::ID_PALETTE))) << "a deep screen";
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, Display::ID_CHANNEL_TINT)));
        SetDlgItemTextA(page, Display::ID_SNAP, "25");
        Choose(page, Display::ID_GRID_STYLE, 2);
        CheckDlgButton(page, Display::ID_CHANNEL_TINT, 1);
        sheet.m_displayPage.m_colors[Display::GRID] = teal;
        sheet.m_displayPage.m_colors[Display::CHECKER_2] = teal;
      },
      IDOK);
  const CAppPreferences& p = *app_->m_preferences;
  EXPECT_EQ(p.m_snapDistance, 25);
  EXPECT_EQ(p.m_gridStyle, 2);
  EXPECT_EQ(p.m_gridColor.comp[0], 128);
  EXPECT_EQ(p.m_paletteOption, 0) << "not switched on a deep screen";
  EXPECT_EQ(GetChannelTint(), 1);
  ColorRec first = {}, second = {};
  GetCheckerColors(&first, &second);
  EXPECT_EQ(second.comp[0], 128);
  EXPECT_EQ(second.comp[2], 0);

  const auto comps = [](const ColorRec& c) {
    return std::vector<int>{c.comp[0], c.comp[1], c.comp[2]};
  };
  ASSERT_EQ(Stop(), 0);
  ASSERT_TRUE(Start());
  GetCheckerColors(&first, &second);
  EXPECT_EQ(comps(second), comps(teal)) << "kept over the restart";
  EXPECT_EQ(comps(first), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(GetChannelTint(), 1);
  ASSERT_EQ(Stop(), 0);
  std::filesystem::remove(Settings());
  ASSERT_TRUE(Start());
  GetCheckerColors(&first, &second);
  EXPECT_EQ(comps(second), (std::vector<int>{192, 192, 192})) << "the default";
  EXPECT_EQ(GetChannelTint(), 0);
}

// The monitor correction chosen comes back at the next start, switched off as well as on; a
// settings file without it starts with it off.
TEST_F(ShellTest, TheMonitorCorrectionIsKeptOverARestart) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(CmsIsCorrecting(g_colorContext), 0) << "off by default";
  SetMonitorCorrection(CMS_CORRECT_FAST);
  const int on = CmsIsCorrecting(g_colorContext);
  ASSERT_NE(on, 0) << "the screen takes the correction";
  ASSERT_EQ(Stop(), 0);
  ASSERT_TRUE(Start());
  EXPECT_EQ(CmsIsCorrecting(g_colorContext), on);
  SetMonitorCorrection(0);
  ASSERT_EQ(Stop(), 0);
  ASSERT_TRUE(Start());
  EXPECT_EQ(CmsIsCorrecting(g_colorContext), 0);
}

// Removing a folder selects the one now at its place (the last when the last went); OK writes
// the folders left and empties the keys after them.
TEST_F(ShellTest, ThePlugInPageRemovesFoldersAndEmptiesTheirKeys) {
  std::filesystem::create_directories(std::filesystem::path(Settings()).parent_path());
  for (const char* key : {"Folder1", "Folder2", "Folder3"})
    WritePrivateProfileStringA("PlugIns", key, (std::string("/plug-ins/") + key).c_str(),
                               Settings().c_str());
  ASSERT_TRUE(Start());
  RunSheet(
      [](CPrefsSheet& sheet) {
        const HWND page = Show(sheet, sheet.m_plugInPage);
        const HWND list = GetDlgItem(page, PlugIns::ID_FOLDERS);
        ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(IsDlgButtonChecked(page, PlugIns::ID_LOAD), 1u);
        SendMessageA(list, LB_SETCURSEL, 1, 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(PlugIns::ID_REMOVE, BN_CLICKED), 0);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1) << "Folder3 moved up";
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(PlugIns::ID_REMOVE, BN_CLICKED), 0);
        EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0) << "the last one left";
        CheckDlgButton(page, PlugIns::ID_LOAD, 0);
      },
      IDOK);
  auto folder = [](const char* key) {
    char text[MAX_PATH] = "missing";
    IniGetString("PlugIns", key, "missing", text, sizeof text);
    return std::string(text);
  };
  EXPECT_EQ(folder("Folder1"), "/plug-ins/Folder1");
  EXPECT_EQ(folder("Folder2"), "");
  EXPECT_EQ(folder("Folder3"), "");
  EXPECT_EQ(app_->m_preferences->m_pluginFilters, 0);
}

// A swap folder whose disk cannot be read is not offered, yet OK keeps it as it was.
TEST_F(ShellTest, AStoredSwapFolderThatIsNotOfferedIsKept) {
  // A folder below a plain file can neither be made nor read.
  const std::string unreadable = "/proc/version/swap/";
  SetPreference("SwapFolder2", unreadable);
  ASSERT_TRUE(Start());
  RunSheet(
      [&](CPrefsSheet& sheet) {
        EXPECT_EQ(Text(Show(sheet, sheet.m_memoryPage), Memory::ID_SWAP_2), unreadable);
      },
      IDOK);
  char folder[MAX_PATH] = {};
  IniGetString("Preferences", "SwapFolder2", "", folder, sizeof folder);
  EXPECT_EQ(folder, unreadable);
  EXPECT_EQ(PrefsSwapFolderOfText("/a/b/  (12 MB free)"), "/a/b/");
  EXPECT_EQ(PrefsSwapFolderOfText("(none)"), "");
}

// A swap folder with its free space is longer than the field: the lists drop down wide enough
// to show every entry whole.
TEST_F(ShellTest, TheSwapFolderListsDropDownAsWideAsTheirLongestEntry) {
  const std::string folder = own_ + "/a-swap-folder-whose-name-runs-well-past-the-field/";
  std::filesystem::create_directories(folder);
  SetPreference("SwapFolder1", folder);
  ASSERT_TRUE(Start());
  RunSheet(
      [&](CPrefsSheet& sheet) {
        const HWND memory = Show(sheet, sheet.m_memoryPage);
        EXPECT_EQ(Text(memory, Memory::ID_SWAP_1).rfind(folder, 0), 0u);
        for (int id : {Memory::ID_SWAP_1, Memory::ID_SWAP_2}) {
          const HWND list = GetDlgItem(memory, id);
          HDC dc = GetDC(list);
          const HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(list, WM_GETFONT, 0, 0)));
          int widest = 0;
          for (int i = 0; i < int(SendMessageA(list, CB_GETCOUNT, 0, 0)); ++i) {
            char entry[MAX_PATH + 64] = {};
            SendMessageA(list, CB_GETLBTEXT, WPARAM(i), LPARAM(entry));
            SIZE size = {};
            GetTextExtentPoint32A(dc, entry, int(std::strlen(entry)), &size);
            widest = std::max(widest, int(size.cx));
          }
          SelectObject(dc, old);
          ReleaseDC(list, dc);
          RECT field;
          GetWindowRect(list, &field);
          ASSERT_GT(widest, field.right - field.left) << "the entry is longer than the field";
          EXPECT_GE(int(SendMessageA(list, CB_GETDROPPEDWIDTH, 0, 0)),
                    widest + GetSystemMetrics(SM_CXVSCROLL))
              << id;
        }
      },
      IDCANCEL);
}

// A user raises the undo depth and can then take back several steps.
TEST_F(MainRoad, ARaisedUndoDepthUndoesSeveralSteps) {
  ASSERT_TRUE(Start(WritePhoto(64, 48)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  RunSheet(
      [](CPrefsSheet& sheet) {
        SetDlgItemTextA(Show(sheet, sheet.m_memoryPage), Memory::ID_UNDO_DEPTH, "3");
      },
      IDOK);
  const std::vector<uint8_t> photo = BasePixels(doc->record);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(DocumentCommand(doc, CMD_ID_EFFECT_FIRST + 1, CN_COMMAND, nullptr, 0), 1);
    while (doc->IsBusy()) AfxGetApp()->PumpMessage();
  }
  ASSERT_NE(BasePixels(doc->record), photo);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(doc->Undo(), 1) << "step " << i + 1;
  EXPECT_EQ(doc->Undo(), 0) << "three steps kept";
  EXPECT_EQ(BasePixels(doc->record), photo);
  SetUndoDepth(UNDO_DEFAULT_DEPTH);
}

// The document windows' display takes the colour context's transform while it corrects, so that
// the image is shown corrected as the swatches are, and gives it back when correction goes off.
TEST_F(ShellTest, TheDocumentWindowsShowTheCorrectionChosen) {
  ASSERT_TRUE(Start());
  SetMonitorCorrection(CMS_CORRECT_FAST);
  ASSERT_NE(CmsIsCorrecting(g_colorContext), 0);
  EXPECT_EQ(ShellDisplay()->monitorTransform, g_colorContext->table);
  SetMonitorCorrection(0);
  EXPECT_EQ(ShellDisplay()->monitorTransform, nullptr);
  SetMonitorCorrection(CMS_CORRECT_EXACT);
  EXPECT_EQ(ShellDisplay()->monitorTransform, g_colorContext->table);
  SetMonitorCorrection(0);
}

}  // namespace

namespace {

// The display page's checkerboard preview follows its two colours; the calibration button edits
// the screen's dots per foot (the measuring unit is inches), Cancel keeps them, and the
// confirmed values reach the preferences and the actual-size zoom.
TEST_F(ShellTest, TheDisplayPagePreviewsTheCheckerAndCalibratesTheScreen) {
  ASSERT_TRUE(Start());
  const ColorRec teal = ClrPlain(CLR_RGB, 0, 128, 128, 0);
  const auto pixel = [](const ImageHeader* image, int x) {
    ColorRec c = {};
    ImgGetPixelRgb(&c, image, x, 0);
    return std::vector<int>{c.comp[0], c.comp[1], c.comp[2]};
  };
  RunSheet(
      [&](CPrefsSheet& sheet) {
        CPrefsDisplayPage& display = sheet.m_displayPage;
        const HWND page = Show(sheet, display);
        const ImageHeader* preview = display.Preview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(pixel(preview, 0), (std::vector<int>{192, 192, 192}));
        EXPECT_EQ(pixel(preview, 8), (std::vector<int>{255, 255, 255}));
        display.SetColor(Display::CHECKER_2, teal);
        EXPECT_EQ(pixel(preview, 0), (std::vector<int>{0, 128, 128})) << "refilled";
        EXPECT_EQ(pixel(preview, 8), (std::vector<int>{255, 255, 255}));
        const auto calibrate = [&](const char* typed, int button) {
          Steps({[&](HWND box) {
            char label[64] = "";
            GetDlgItemTextA(box, SCALE_ID_X_LABEL, label, sizeof label);
            EXPECT_STREQ(label, "Dots per ft");
            SetWindowTextA(GetWindow(GetDlgItem(box, SCALE_ID_X), GW_CHILD), typed);
            SendMessageA(box, WM_COMMAND, WPARAM(button), 0);
          }});
          SendMessageA(page, WM_COMMAND, MAKEWPARAM(Display::ID_CALIBRATE, BN_CLICKED),
                       LPARAM(GetDlgItem(page, Display::ID_CALIBRATE)));
        };
        calibrate("2000", IDCANCEL);
        EXPECT_EQ(display.m_calibration[0], 3355);
        calibrate("1000", IDOK);
        EXPECT_NEAR(display.m_calibration[0], 1000 / 0.3048, 1e-6);
        EXPECT_EQ(display.m_calibration[1], 3413);
      },
      IDOK);
  const CAppPreferences& p = *app_->m_preferences;
  EXPECT_NEAR(p.m_screenResolutionX, 1000 / 0.3048, 1e-6);
  // An image of 6562 dots per metre (twice the screen's) shows at half its size.
  DocRecord record = {};
  record.width = 100;
  record.xResolution = 6561680;
  const ZoomRatio actual = ZoomActualOnScreen(&record);
  EXPECT_EQ(actual.device, 50);
  EXPECT_EQ(actual.image, 100);
  ASSERT_EQ(Stop(), 0);
  ASSERT_TRUE(Start());
  EXPECT_EQ(app_->m_preferences->m_screenResolutionX, 3281) << "kept over the restart";
  ASSERT_EQ(Stop(), 0);
}

}  // namespace

namespace {

TEST_F(ShellTest, TheDisplayPageLooks) {
  ASSERT_TRUE(Start());
  std::string shot = "not taken";
  RunSheet(
      [&](CPrefsSheet& sheet) {
        Show(sheet, sheet.m_displayPage);
        UpdateWindow(sheet.m_hWnd);
        shot = CompareWindowGolden(sheet.m_hWnd, "ui/shell", "prefs_display_page");
      },
      IDCANCEL);
  EXPECT_EQ(shot, "");
  ASSERT_EQ(Stop(), 0);
}

}  // namespace
