// The program launcher: a bar button that drops down a menu of the programs listed in the
// launcher section of the installation settings file and starts the one chosen, from its path
// alone (no shell, no arguments). The entry lists are the caller's. GUI thread only.
#pragma once
#include <vector>

#include "ui/frame/toolbars/popup_menu_button.h"
#include "ui/menus/owner_draw_menu.h"

// The launcher button's command (res/ids.lrc).
inline constexpr UINT ID_LAUNCHER = 39820;
// The section of name=path lines, and the most entries one menu shows.
inline constexpr char LAUNCHER_SECTION[] = "Launcher";
inline constexpr int LAUNCHER_MAX_ENTRIES = 20;
// The section is read into this many bytes; one that does not fit shows no menu.
inline constexpr int LAUNCHER_SECTION_BYTES = 4000;

// The name shown, the program's full path and its small icon (null: none).
using LauncherEntry = OwnerDrawMenuItem;

// The programs of the section of `iniFile`, in order, at most LAUNCHER_MAX_ENTRIES: a relative
// path is taken from the settings file's folder. A line without '=' or without a path names no
// program, and a program that is not an executable file is left out. False (and no entries)
// when the section does not fit LAUNCHER_SECTION_BYTES.
bool LauncherReadList(const char* iniFile, std::vector<LauncherEntry>& entries);

// Reads the list of the installation settings file, shows it as a menu at `point` (screen) for
// `owner`, and starts the program chosen.
void LauncherBuildAndRun(std::vector<LauncherEntry>& entries, POINT point, HWND owner);
// The same for a frame window (the Programs command of its menu): the menu is tracked for a
// hidden child of `frame`, since the frame would grey the entries' commands, none of which it
// handles.
void LauncherBuildAndRunForFrame(POINT point, HWND frame);
// Tracks `menu` (its commands are entry positions + 1) and starts the program chosen.
void LauncherTrackAndRun(const std::vector<LauncherEntry>& entries, COwnerDrawMenu& menu,
                         POINT point, HWND owner);
// Starts the entry's program; false when it cannot be started.
bool LauncherRun(const LauncherEntry& entry);

class CLauncherButtonItem : public CPopupMenuButton {
 public:
  // The button shows its command's tip as its text.
  void Attach(CAppToolbar* bar, HFONT font) override;
  int OnButtonDown(UINT, int, int) override { return OnClick(); }
  // Opens the launcher's menu under the button, unless the press is the one that closed it.
  int OnClick();
};

CBarItem* CreateLauncherButtonItem();
