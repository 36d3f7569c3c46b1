// The program's exit codes, one for each way out, so that a script can tell them apart, and
// the usage text that lists them.
#pragma once

enum ShellExitCode {
  SHELL_EXIT_NORMAL = 0,        // a normal end: the main window was closed
  SHELL_EXIT_STARTUP_STEP = 1,  // a start-up step failed
  SHELL_EXIT_RESOURCES = 2,     // the resource module is missing or damaged
  SHELL_EXIT_INSTALLATION = 3,  // the installation is missing or damaged
  SHELL_EXIT_FOLDERS = 4,       // the settings or cache folder cannot be had or used
};

struct ShellExitCodeText {
  ShellExitCode code;
  const char* meaning;
};

// Built into the program, since it must be shown also when the resource module is missing.
inline constexpr ShellExitCodeText SHELL_EXIT_CODES[] = {
    {SHELL_EXIT_NORMAL, "normal end"},
    {SHELL_EXIT_STARTUP_STEP, "a start-up step failed"},
    {SHELL_EXIT_RESOURCES, "the resource module is missing or damaged"},
    {SHELL_EXIT_INSTALLATION, "the installation is missing or damaged"},
    {SHELL_EXIT_FOLDERS, "the settings or cache folder cannot be had or used"},
};

inline constexpr char SHELL_USAGE[] =
    "Usage: limner [--help] [--headless] [file ...]\n"
    "Starts Limner, the raster image editor, and opens the files named.\n"
    "\n"
    "  --help      shows this text and ends\n"
    "  --headless  runs without a display: the main window closes itself once start-up\n"
    "              is through and the program ends (also when DISPLAY names no X server)\n";
