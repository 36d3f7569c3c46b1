// Start-up checks of the installation settings file, of the user's copy of it and of the
// user's settings and cache folders. Each failure shows its message under the installation
// caption; nothing is created or written. They stand on the installation (foundation/install.h),
// which never calls them.
#pragma once
#include "platform/base/types.h"

// Message strings (the installation's own are in foundation/install.h).
inline constexpr UINT INST_STR_NO_SECTION = 20772;      // section
inline constexpr UINT INST_STR_NO_FILE_KEY = 20773;     // key, section
inline constexpr UINT INST_STR_NO_FOLDER = 20774;       // key, folder
inline constexpr UINT INST_STR_NOT_A_PATH = 20777;      // key
inline constexpr UINT INST_STR_DAMAGED_COPY = 20778;    // copy's path, what is wrong with it
inline constexpr UINT INST_STR_NO_SETTINGS_FOLDER = 20760;
inline constexpr UINT INST_STR_NO_CACHE_FOLDER = 20761;
inline constexpr UINT INST_STR_SETTINGS_IN_THE_WAY = 20762;  // folder
inline constexpr UINT INST_STR_CACHE_IN_THE_WAY = 20763;     // folder

// The start-up step: finds the installation and checks its settings file and the user's copy
// of it (InstCheckSettings); the program stops when it answers 0.
int InstStartup();

// Once the installation is found: its settings file must be a readable file whose main section
// holds every needed folder key, and every folder key must name an existing folder by a path
// that fits. A damaged file is reported and the installation forgotten (0). A damaged user's
// copy is reported and refused, left as it is, and the installed file read in its place (1).
int InstCheckSettings();

// The settings and cache folders must be known (by the XDG rule, see platform/profile/folders.h)
// and, as far as they exist, folders; 0 with the message naming the variable to set otherwise.
int InstCheckUserFolders();
