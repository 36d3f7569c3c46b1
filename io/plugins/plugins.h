// The plug-in filters' settings and their list: the folders and file patterns read from the
// settings file, the list loaded once and freed at exit with the option flag written back, and
// the idle event a filter run and the menu share. In-process filters join the list as they
// register (io/plugins/plugin_filters.h); the program loads no plug-in modules yet, so the
// folders give none. GUI thread only.
#pragma once
#include "platform/base/types.h"

// Strings of the settings: the folder keys' prefix, the section, the pattern separators, the
// patterns written when the key is missing, the option flag's key and the patterns' key.
inline constexpr UINT PLUGIN_STR_FOLDER_KEY = 4000;
inline constexpr UINT PLUGIN_STR_SECTION = 4001;
inline constexpr UINT PLUGIN_STR_SEPARATORS = 4002;
inline constexpr UINT PLUGIN_STR_PATTERNS = 4003;
inline constexpr UINT PLUGIN_STR_NO_PIXEL_DISPLAY_KEY = 4028;
inline constexpr UINT PLUGIN_STR_PATTERNS_KEY = 4029;
// The status text of a load, the placeholder item's text and the splash text of a load.
inline constexpr UINT PLUGIN_STR_LOADING = 265;
inline constexpr UINT PLUGIN_STR_PLACEHOLDER = 281;
inline constexpr UINT PLUGIN_STR_SPLASH = 285;
// How long a filter run waits for the one before it.
inline constexpr DWORD PLUGIN_IDLE_WAIT_MS = 60000;

// Manual reset, signalled while no filter runs; made by the first load, closed at exit.
extern HANDLE g_plugInIdleEvent;
// The filter host offers no pixel display (the settings' option flag).
extern int g_plugInNoPixelDisplay;

// Loads the list once: true when a load ran now (also when the folders gave no filter, which
// leaves the list unloaded for the next call), false when a list is loaded already, no folder
// or pattern is set or the idle event cannot be made.
bool PlugInLoadFilters();
// The option flag, the folders and the patterns of the settings (each list null when it holds
// nothing; the pattern key is written with the default patterns when it gives none); the
// caller frees both lists with StrListFree. Always 1.
int PlugInReadFolders(char*** folders, char*** patterns);
// The values of keys `prefix`1, `prefix`2, ... of `section` up to the first missing or empty
// one, each whole: a new array ended by a null pointer, null when the first key is empty. Out
// of memory is reported (1000) and the array is given as far as it was filled.
char** PlugInReadNumberedList(LPCSTR section, LPCSTR prefix);
// One trailing '/' cut from every text but a lone "/", and every later text equal to an
// earlier one (letter case counts) freed and removed, in place.
void PlugInNormalizeFolders(char** list);
// The option flag written back; a loaded list taken out of the main menu and freed; the idle
// event closed.
void PlugInSaveFolders();
// Whether a list is loaded and the id is one of its filter commands.
bool PlugInFiltersAvailable(unsigned id);
