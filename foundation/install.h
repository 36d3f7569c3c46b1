// The installation: its folder, named by the registry's machine hive and confirmed by the
// installation settings file that must be there, and what that file names (the program's
// folders, machine-wide options, the temporary-storage folders) and the registry texts. The
// installation is read-only: what the setters write goes to the user's overlay of the file,
// which reads consult first. Every folder comes back absolute with a trailing '/'. A result that
// does not fit the caller's buffer gives an empty text and 0. GUI thread, except the temporary
// storage entries.
#pragma once
#include "platform/base/types.h"

// The installation key of the machine hive and its value naming the folder.
inline constexpr const char INST_REG_KEY[] = "SOFTWARE\\Limner\\Limner";
inline constexpr const char INST_REG_MAKER_KEY[] = "SOFTWARE\\Limner";
inline constexpr const char INST_REG_FOLDER_VALUE[] = "Folder";
inline constexpr const char INST_SETTINGS_FILE[] = "install.ini";
inline constexpr const char INST_PRINT_FILE[] = "print.ini";
// The file whose first word names the installation key's last part, read only beside the
// executable.
inline constexpr const char INST_COMPANION_FILE[] = "limner.key";
inline constexpr const char INST_COMPANION_PROGRAM[] = "limner-companion";

// The installation settings file's main section and its folder keys: every key of the section
// whose name ends in INST_KEY_FOLDER_SUFFIX names a folder, the configuration folder may be
// left out, the others must be there.
inline constexpr char INST_SECTION_MAIN[] = "Limner";
inline constexpr char INST_KEY_FOLDER_SUFFIX[] = "Folder";
inline constexpr char INST_KEY_CONFIG_FOLDER[] = "ConfigFolder";
inline constexpr const char* INST_NEEDED_FOLDER_KEYS[] = {
    "DataFolder", "SharedFolder", "FillFolder", "ProgramFolder", "FilterFolder"};

// Message strings.
inline constexpr UINT INST_STR_CAPTION = 20648;
inline constexpr UINT INST_STR_NO_SETTINGS = 20775;  // settings path, key path, value name
inline constexpr UINT INST_STR_NO_KEY = 20776;       // key path, value name
inline constexpr UINT INST_STR_DAMAGED = 20770;      // settings path, what is wrong with it
inline constexpr UINT INST_STR_NOT_READABLE = 20771;  // what is wrong: not a readable file
inline constexpr UINT INST_STR_FORMAT_B = 20779;
inline constexpr UINT INST_STR_FORMAT_A = 20780;
inline constexpr UINT INST_STR_DEFAULT_EDITION = 20781;
inline constexpr UINT INST_STR_DEFAULT_TEXT = 20782;
inline constexpr UINT INST_STR_DATA_SUBFOLDER = 12;
inline constexpr UINT INST_STR_CONFIG_SUBFOLDER = 2564;

// Finds and confirms the installation folder once; 1 when found. Without it, shows the
// installation message (when `showMessages`) and answers 0, and asks again on the next call.
// An installation settings file that is there but no regular file gets the damaged-file
// message.
int InstGetInstallDir(int showMessages);
// Forgets the folder found, every cached setting and folder and a refused user's copy, as at
// start.
void InstForget();
// Shows installation message `textId` formatted with up to three texts, under the installation
// caption, task-modal with an exclamation mark.
void InstShowMessage(UINT textId, LPCSTR a, LPCSTR b = "", LPCSTR c = "");
// The second way to the folder: the first word of the companion file beside the executable
// (a fixed word when there is none) names the key under the maker's key. 1 when the key gives
// a folder.
int InstLookupCompanionKey(LPSTR folderOut, LPSTR keyPathOut);

// Copies of the installation folder, the installation settings file and the print settings
// file; each answers the length.
int InstCopyInstallDir(LPSTR buffer, int size);
int InstGetIniPath(LPSTR buffer, int size);
int InstGetPathB(LPSTR buffer, int size);
// `folder` with a trailing separator and `fileName` into `out` of `size` bytes; the length, 0
// when it does not fit.
int InstMakePath(LPCSTR folder, LPCSTR fileName, LPSTR out, int size);

// The folders the installation settings name, read once. A relative value is taken from the
// installation folder; the configuration folder defaults to the user's settings folder, every
// other to the installation folder.
int InstGetConfigDir(LPSTR buffer, int size);
int InstGetDataDir(LPSTR buffer, int size);
int InstGetSharedDir(LPSTR buffer, int size);
int InstGetFillDir(LPSTR buffer, int size);
int InstGetProgramDir(LPSTR buffer, int size);
int InstGetFilterDir(LPSTR buffer, int size);
// The folder under the key `keyPrefix` + "Folder", read on every call; empty (0) when the key
// is not there.
int InstGetNamedFolder(LPSTR buffer, int size, LPCSTR keyPrefix);
// The data folder's and the configuration folder's subfolders (MAX_PATH buffers).
int PathDataSubfolder(LPSTR buffer);
int PathConfigSubfolder(LPSTR buffer);

// Settings of the installation settings file.
int InstGetEngineSetting();  // cached
BOOL InstSetEngineSetting(int value);
int InstGetOutputFlag();     // cached
int InstGetPipelineValue();  // cached
int InstGetPipelineFlag();   // cached
int InstGetColorUiFlag();    // cached
int InstGetFlagSetting();    // cached
// Cached; 0 on a screen of fewer than 16 colours, counted through the hook the window layer
// installs (none: the screen is not asked).
int InstUse3dControls();
void InstSetScreenColorHook(int (*screenColors)());
int InstGetColorFlagA();
int InstGetColorFlagB();
int InstGetModeSetting();  // 0 to 2
BOOL InstSetModeSetting(int value);
int InstGetTempValue();
BOOL InstSetTempValue(int value);
// The temporary-storage folder entry `n` into `buffer`; its length. A null text deletes it.
int InstGetTempEntry(int n, LPSTR buffer, int size);
BOOL InstSetTempEntry(int n, LPCSTR text);
int InstGetText(LPSTR buffer, int size);
BOOL InstSetText(LPCSTR text);

// Texts of the installation key: *sizeRef holds the buffer's size and gets the bytes read.
int InstGetRegTextA(LPSTR buffer, DWORD* sizeRef);
int InstGetRegTextB(LPSTR buffer, DWORD* sizeRef);
int InstSetRegTextA(LPCSTR text, DWORD size);
int InstSetRegTextB(LPCSTR text, DWORD size);
// The format string `formatId` with the edition text, text A and text B (each its default
// string when missing); 0 and an empty text when `size` is too small.
int InstFormatRegTexts(LPSTR buffer, int size, UINT formatId);
int InstFormatRegTextsA(LPSTR buffer, int size);
int InstFormatRegTextsB(LPSTR buffer, int size);

// Colour settings files: the custom palette's path (default: the data folder's custom palette)
// and two texts, in a file the caller names.
int ProfGetPathSetting(LPSTR buffer, int size, LPCSTR file);
BOOL InstSetPath(LPCSTR path, LPCSTR file);
int ProfGetTextA(LPSTR text, int size, LPCSTR file);
BOOL ProfSetTextA(LPCSTR text, LPCSTR file);
int ProfGetTextB(LPSTR text, int size, LPCSTR file);
BOOL ProfSetTextB(LPCSTR text, LPCSTR file);

// Starts the companion program beside the executable with its fixed argument; TRUE when it
// started.
BOOL InstRunCompanion();
