// The batch: scripts (script texts or recorded-command files) played on image files one after
// the other, without a display and without asking anything. Each file is opened, every script
// is played on it, it is saved as the command line says and closed; a file that cannot be
// opened, whose scripts fail or that cannot be saved is left as it was and reported on the
// standard error. A batch writes no settings, so several can run at once.
#pragma once
#include <string>
#include <vector>

// How each file is saved: not at all, over itself, into the output folder in its own format,
// or there in the format of `format`.
enum BatchSaveMode { BATCH_NO_SAVE = 0, BATCH_IN_PLACE = 1, BATCH_TO_FOLDER = 2, BATCH_AS_FORMAT = 3 };

struct BatchSpec {
  std::vector<std::string> scripts;
  std::vector<std::string> files;
  std::string outFolder;
  std::string format;  // an extension that names the export format
  BatchSaveMode saveMode = BATCH_NO_SAVE;
};

// The words after --batch: SCRIPT... [--out DIR [--format EXT] | --in-place] -- FILE...
// False with what is wrong.
bool BatchParseArgs(const std::vector<std::string>& words, BatchSpec* spec, std::string* error);

// Runs the batch in the started application: SHELL_EXIT_NORMAL, SHELL_EXIT_BATCH_SCRIPT (a
// script cannot be read: nothing done), SHELL_EXIT_BATCH_USAGE (no such output folder or
// format: nothing done) or SHELL_EXIT_BATCH_FILES (files skipped or failed, each reported, and
// a summary).
int BatchRun(const BatchSpec& spec);
