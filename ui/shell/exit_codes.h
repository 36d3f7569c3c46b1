// The program's exit codes, one for each way out, so that a script can tell them apart, and
// the usage text that lists them.
#pragma once

enum ShellExitCode {
  SHELL_EXIT_NORMAL = 0,        // a normal end: the main window was closed
  SHELL_EXIT_STARTUP_STEP = 1,  // a start-up step failed
  SHELL_EXIT_RESOURCES = 2,     // the resource module is missing or damaged
  SHELL_EXIT_INSTALLATION = 3,  // the installation is missing or damaged
  SHELL_EXIT_FOLDERS = 4,       // the settings or cache folder cannot be had or used
  SHELL_EXIT_BATCH_SCRIPT = 5,  // a batch's script cannot be read: nothing was done
  SHELL_EXIT_BATCH_FILES = 6,   // a batch skipped files or failed on them
  SHELL_EXIT_BATCH_USAGE = 7,   // a batch's command line is wrong: nothing was done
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
    {SHELL_EXIT_BATCH_SCRIPT, "a batch's script cannot be read: nothing was done"},
    {SHELL_EXIT_BATCH_FILES, "a batch skipped files or failed on them (each is reported)"},
    {SHELL_EXIT_BATCH_USAGE, "a batch's command line is wrong: nothing was done"},
};

inline constexpr char SHELL_USAGE[] =
    "Usage: limner [--help] [--headless] [file ...]\n"
    "       limner --batch SCRIPT... [--out DIR [--format EXT] | --in-place] -- FILE...\n"
    "Starts Limner, the raster image editor, and opens the files named.\n"
    "\n"
    "  --help      shows this text and ends\n"
    "  --headless  runs without a display: the main window closes itself once start-up\n"
    "              is through and the program ends (also when DISPLAY names no X server)\n"
    "  --batch     plays the recorded scripts (.lrec or .lsc) on each FILE in turn, without\n"
    "              a display, and ends; each file is saved\n"
    "                --out DIR     into the folder DIR, in its own format\n"
    "                --format EXT  there in the format of the extension EXT (png, tif, ...)\n"
    "                --in-place    over itself\n"
    "              and not at all without them; no file is written twice, nor over another\n"
    "              FILE. Recorded opens, news and saves are not played. A batch writes no\n"
    "              settings, so several can run at once:\n"
    "                parallel -j8 limner --batch fix.lrec --out out -- {} ::: in/*.tif\n"
    "              or one a task of a cluster job array, with LIMNER_THREADS=1:\n"
    "                limner --batch fix.lrec --out out -- \"$(sed -n \"${SLURM_ARRAY_TASK_ID}p\" files.txt)\"\n"
    "              Ctrl+C stops a batch between two steps, with no file half written (exit\n"
    "              code 130); a second Ctrl+C ends it at once.\n";
