// The batch: scripts (script texts or recorded-command files) played on image files one after
// the other, without asking anything. Each file is opened, every script is played on it, it is
// saved as the save mode says and closed as the spec says; a file that cannot be opened, that
// is open with unsaved changes, whose scripts fail or that cannot be saved is left as it was
// and noted with the reason. The command line runs it without a display and reports on the
// standard error; the batch dialog runs the same per-file work and shows the notes at the
// end. A batch writes no settings.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCommandHistory;

// How each file is saved: not at all, over itself, into the output folder in its own format,
// or there in the export format of the spec.
enum BatchSaveMode { BATCH_NO_SAVE = 0, BATCH_IN_PLACE = 1, BATCH_TO_FOLDER = 2, BATCH_AS_FORMAT = 3 };

// Which documents are closed after their file: every one (the command line, which shows none),
// those done (the batch dialog with its close box), or none.
enum BatchClose { BATCH_CLOSE_ALWAYS, BATCH_CLOSE_DONE, BATCH_CLOSE_NEVER };

struct BatchSpec {
  std::vector<std::string> scripts;
  std::vector<std::string> files;
  // Modes 2 and 3: the folder the files go to; empty: each file's own folder.
  std::string outFolder;
  std::string format;  // the command line: an extension that names the export format
  int32_t formatId = 0;  // mode 3: the export format (BatchRun finds it by `format`)
  BatchSaveMode saveMode = BATCH_NO_SAVE;
  BatchClose close = BATCH_CLOSE_ALWAYS;
};

// The words after --batch: SCRIPT... [--out DIR [--format EXT] | --in-place] -- FILE...
// False with what is wrong.
bool BatchParseArgs(const std::vector<std::string>& words, BatchSpec* spec, std::string* error);

// Runs the batch in the started application: SHELL_EXIT_NORMAL, SHELL_EXIT_BATCH_SCRIPT (a
// script cannot be read: nothing done), SHELL_EXIT_BATCH_USAGE (no such output folder or
// format: nothing done), SHELL_EXIT_BATCH_FILES (files skipped or failed, each reported, and
// a summary) or 128 + the signal when SIGINT or SIGTERM stopped it between two steps.
int BatchRun(const BatchSpec& spec);

// The scripts of a batch, read.
using BatchScripts = std::vector<std::unique_ptr<CCommandHistory>>;
// Reads every script of the spec, in order; false with the message of the first that cannot
// be read.
bool BatchReadScripts(const BatchSpec& spec, BatchScripts* scripts, std::string* message);

// What became of a batch's files: how many were done, skipped (not opened) and failed (a
// script, the target or the save), whether it was cancelled (the file under way not saved,
// the files after it not begun), and for each file not done and begun a line
// "<file>: <reason>".
struct BatchTally {
  int done = 0, skipped = 0, failed = 0;
  bool cancelled = false;
  std::vector<std::string> notes;
};
// Asked before each file and after each of its steps (the open, each script, the save): true
// once the user has asked the batch to stop, and from then on.
using BatchCancelProbe = std::function<bool()>;
// Plays the scripts on every file of the spec, the background-processing preference off
// meanwhile, so that each open and save ends before the next step. The target of mode 1 is
// the file itself, of mode 2 the output folder with the file's name, of mode 3 the same with
// the export format's own extension; a target longer than a path, one that another file of
// the batch is or that an earlier file of the batch was written to fails its file.
void BatchPlayFiles(const BatchSpec& spec, const BatchScripts& scripts, BatchTally* tally,
                    const BatchCancelProbe& cancelled = {});
// Whether the path names a folder that is there.
bool BatchIsFolder(const std::string& path);
// The extension (".tif") a format's files take, in small letters; empty for a format that
// names none or that the program does not write.
std::string BatchFormatExtension(int32_t formatId);
