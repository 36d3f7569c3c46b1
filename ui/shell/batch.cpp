#include "ui/shell/batch.h"

#include <signal.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <set>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_files.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "document/commands/open_file_command.h"
#include "document/commands/save_command.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "io/export/export_run.h"
#include "io/filter/filter_api.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"
#include "ui/shell/accessors.h"
#include "ui/shell/exit_codes.h"
#include "ui/shell/preferences.h"

namespace {

enum class Outcome { done, skipped, failed, cancelled };

// Recorded opens, news, reverts and saves are not played: the batch opens and saves each file
// itself (a recorded save would write its one file again for every file). Any failing call
// fails the file, a call whose command failed with an error report too: the file is not saved
// without the step.
bool BatchSkips(DISPID id) {
  return id == 39 || id == 40 || id == 41 || id == 42 || id == 51 || id == 149;
}
const ReplayPolicy kBatchPolicy = {BatchSkips, AutoAnyCall, true};

// Where a file goes: itself, or the output folder (else the file's own) with its name, and its
// extension or the format's. The case of every name is kept.
std::string TargetOf(const std::string& source, const BatchSpec& spec, const std::string& ext) {
  if (spec.saveMode == BATCH_IN_PLACE) return source;
  const char* name = PathFileName(source.c_str());
  std::string folder = spec.outFolder.empty() ? source.substr(0, size_t(name - source.c_str()))
                                              : spec.outFolder;
  std::string file = name;
  if (spec.saveMode == BATCH_AS_FORMAT) {
    const size_t dot = file.rfind('.');
    if (dot != std::string::npos && dot > 0) file.resize(dot);
    file += ext;
  }
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + file;
}

// A path as the file system places it (relative to the working folder, dots and links
// resolved), so that two names of one file compare equal.
std::string PlaceOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path place = std::filesystem::weakly_canonical(path, error);
  return error ? path : place.string();
}

// What a batch's files may write: never over another file of the batch (it is to be read
// as it is, or was read so), nor twice to one target (the first file's result would be lost).
struct Targets {
  std::set<std::string> sources;              // the places of the batch's files
  std::map<std::string, std::string> written;  // a target's place, the file written there
};

// Why the file may not be saved to the target; empty when it may.
std::string Collision(const std::string& path, const std::string& target, const Targets& targets) {
  const std::string place = PlaceOf(target);
  if (const auto at = targets.written.find(place); at != targets.written.end())
    return "not done: " + target + " was written for " + at->second + " in this batch";
  if (place != PlaceOf(path) && targets.sources.count(place))
    return "not done: " + target + " is one of the batch's files";
  return {};
}

void CloseDocument(CImageDocument* doc) {
  if (doc->record) DocSetModified(doc->record, 0);
  doc->SetModifiedFlag(FALSE);
  doc->OnCloseDocument();
}

// A frame sequence goes out in the format of the export extension that writes frames, as
// Save As offers it: a GIF of several frames is the animation, not the single image.
int32_t FormatForFrames(const DocRecord* record, int32_t formatId) {
  FilterManager* manager = FltGetManager();
  const std::string ext = BatchFormatExtension(formatId);
  if (!record->frames || !manager || ext.empty()) return formatId;
  const uint32_t mask = FMT_WRITABLE | FMT_CAT_20000 | ExportModeFormatBit(record->colorMode);
  const FormatEntry* unfit = nullptr;
  const int32_t frames = manager->FormatForTypedName(("x" + ext).c_str(), mask, &unfit);
  return frames ? frames : formatId;
}

// Saves the document to the target in the format (the document's own unless given); the
// reason when it cannot be saved.
std::string Save(CImageDocument* doc, const std::string& target, int32_t formatId) {
  const DocRecord* record = doc->record;
  const bool own = formatId == 0 || formatId == record->formatId;
  const int32_t format = own ? record->formatId : FormatForFrames(record, formatId);
  if (!ExportFormatSupportsMode(int(record->colorMode), format))
    return "not saved: the format cannot hold the image's colour mode";
  auto* save = new (std::nothrow) CSaveCommand(doc, SAVE_KIND_SAVE);
  if (save == nullptr) return "not saved: out of memory";
  std::snprintf(save->path, sizeof save->path, "%s", target.c_str());
  save->formatId = format;
  // Another format takes its own default option, not the option word of the file's format.
  save->exportOption = own ? record->formatOptions : ExportDefaultOption(format);
  // The batch's targets are no files the user opened: they stay off the recent-file list.
  save->noRecentEntry = 1;
  // Not asking and not recorded.
  if (save->Run(0)) return {};
  delete save;
  return "not saved to " + target;
}

// A batch under way: what it plays, where its files may go, and whether the user stopped it.
struct BatchRunState {
  const BatchSpec& spec;
  const BatchScripts& scripts;
  std::string ext;  // mode 3: the export format's extension
  Targets targets;
  const BatchCancelProbe& cancelled;
  bool Cancelled() const { return cancelled && cancelled(); }
};

constexpr char CANCELLED[] = "not saved: the batch was cancelled";

// The file opened, played on, saved and closed; the reason when it was not done. Between its
// steps the batch may be cancelled: the file is then not saved, and its document stays open
// as a failed one does.
Outcome PlayOnFile(const std::string& path, BatchRunState* run, std::string* reason) {
  const BatchSpec& spec = run->spec;
  const std::string target = TargetOf(path, spec, run->ext);
  const bool saves = spec.saveMode != BATCH_NO_SAVE;
  if (path.size() >= MAX_PATH) {
    *reason = "skipped: the name is longer than a path may be";
    return Outcome::skipped;
  }
  if (saves && target.size() >= MAX_PATH) {
    *reason = "not done: " + target + " is longer than a path may be";
    return Outcome::failed;
  }
  if (saves) *reason = Collision(path, target, run->targets);
  if (!reason->empty()) return Outcome::failed;
  auto* open = new (std::nothrow) COpenFileCommand(nullptr, path.c_str());
  if (open == nullptr) {
    *reason = "skipped: out of memory";
    return Outcome::skipped;
  }
  // A file the user has open with changes is left alone: the batch would play on the changes,
  // save them with its own or close them unsaved.
  if (CImageDocument* already = open->FindOpenDocument(); already && already->IsModified()) {
    delete open;
    *reason = "skipped: it is open with unsaved changes";
    return Outcome::skipped;
  }
  open->request.flags |= FRQ_NO_DIALOG;
  const bool opened = open->Run(RUN_COMMIT) != 0;
  if (!opened) delete open;
  CImageDocument* doc = opened ? GetActiveDocument() : nullptr;
  if (doc && doc->record == nullptr) doc = nullptr;
  const bool closeFailed = spec.close == BATCH_CLOSE_ALWAYS;
  const auto fail = [&](Outcome outcome, std::string why) {
    *reason = std::move(why);
    if (doc && closeFailed) CloseDocument(doc);
    return outcome;
  };
  // An open the user stopped fails as one that could not be done.
  if (run->Cancelled()) return fail(Outcome::cancelled, CANCELLED);
  if (doc == nullptr) {
    *reason = "skipped: it cannot be opened";
    return Outcome::skipped;
  }
  for (size_t i = 0; i < run->scripts.size(); ++i) {
    ReplayFailure failure;
    const bool played = AutoPlayList(*run->scripts[i], doc, DocHooksOf().activeView(doc),
                                     kBatchPolicy, &failure);
    // A step the user stopped may have failed without a word, or not at all.
    if (run->Cancelled()) return fail(Outcome::cancelled, CANCELLED);
    if (!played)
      return fail(Outcome::failed, "not saved: " + spec.scripts[i] + ": " +
                                       std::string(AutoReplayFailureText(failure)));
  }
  if (saves) {
    std::string why = Save(doc, target, spec.saveMode == BATCH_AS_FORMAT ? spec.formatId : 0);
    if (!why.empty()) {
      const bool stopped = run->Cancelled();
      return fail(stopped ? Outcome::cancelled : Outcome::failed, stopped ? CANCELLED : why);
    }
    run->targets.written[PlaceOf(target)] = path;
  }
  if (spec.close != BATCH_CLOSE_NEVER) CloseDocument(doc);
  return Outcome::done;
}

// Ctrl+C (or a polite kill) stops a batch on the command line between two steps, as Esc stops
// one in the editor, so that no file is left half written; a second one ends the program at
// once. The handlers are the batch's while it plays.
volatile sig_atomic_t g_stopSignal = 0;

void NoteStopSignal(int signal) { g_stopSignal = signal; }

class StopSignals {
 public:
  StopSignals() {
    g_stopSignal = 0;
    struct sigaction stop = {};
    stop.sa_handler = NoteStopSignal;
    stop.sa_flags = SA_RESETHAND;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, &m_interrupt);
    sigaction(SIGTERM, &stop, &m_terminate);
  }
  ~StopSignals() {
    sigaction(SIGINT, &m_interrupt, nullptr);
    sigaction(SIGTERM, &m_terminate, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction m_interrupt = {}, m_terminate = {};
};

}  // namespace

bool BatchParseArgs(const std::vector<std::string>& words, BatchSpec* spec, std::string* error) {
  *spec = BatchSpec{};
  size_t i = 0;
  for (; i < words.size() && words[i].rfind("--", 0) != 0; ++i) spec->scripts.push_back(words[i]);
  bool out = false, inPlace = false, files = false;
  for (; i < words.size() && !files; ++i) {
    const std::string& word = words[i];
    if (word == "--") {
      files = true;
    } else if ((word == "--out" || word == "--format") && i + 1 < words.size()) {
      (word == "--out" ? spec->outFolder : spec->format) = words[++i];
      out = out || word == "--out";
    } else if (word == "--in-place") {
      inPlace = true;
    } else {
      *error = "unknown or incomplete option " + word;
      return false;
    }
  }
  for (; i < words.size(); ++i) spec->files.push_back(words[i]);
  if (spec->scripts.empty()) *error = "no script is named";
  else if (!files) *error = "the files must follow --";
  else if (inPlace && out) *error = "--in-place and --out exclude each other";
  else if (!spec->format.empty() && !out) *error = "--format needs --out";
  if (!error->empty()) return false;
  spec->saveMode = inPlace             ? BATCH_IN_PLACE
                   : !spec->format.empty() ? BATCH_AS_FORMAT
                   : out                   ? BATCH_TO_FOLDER
                                           : BATCH_NO_SAVE;
  return true;
}

bool BatchIsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string BatchFormatExtension(int32_t formatId) {
  FormatEntry info = {};
  if (!FltGetFormatInfo(formatId, &info) || !(info.flags & FMT_WRITABLE)) return {};
  // The first of its save patterns: "*.TIF;*.TIFF" gives ".tif".
  const char* patterns = info.savePattern && *info.savePattern ? info.savePattern : info.openPatterns;
  if (patterns == nullptr) return {};
  const char* dot = std::strchr(patterns, '.');
  if (dot == nullptr) return {};
  const size_t length = std::strcspn(dot, ";, ");
  // The format lists write patterns in capitals; files take the extension in small letters.
  std::string ext(dot, length);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return length > 1 ? ext : std::string();
}

bool BatchReadScripts(const BatchSpec& spec, BatchScripts* scripts, std::string* message) {
  scripts->clear();
  for (const std::string& path : spec.scripts) {
    scripts->push_back(std::make_unique<CCommandHistory>(AutoMethodTypeInfo(), SCRIPT_NAME));
    CString text;
    if (ScriptFileRead(scripts->back().get(), path.c_str(), &text) != RECFILE_OK) {
      *message = text.GetString();
      return false;
    }
  }
  return true;
}

void BatchPlayFiles(const BatchSpec& spec, const BatchScripts& scripts, BatchTally* tally,
                    const BatchCancelProbe& cancelled) {
  BatchRunState run = {spec, scripts, {}, {}, cancelled};
  if (spec.saveMode == BATCH_AS_FORMAT) run.ext = BatchFormatExtension(spec.formatId);
  for (const std::string& file : spec.files) run.targets.sources.insert(PlaceOf(file));
  CAppPreferences* prefs = GetPreferences();
  const int background = prefs ? prefs->m_backgroundJobs : 0;
  if (prefs) prefs->m_backgroundJobs = 0;
  for (const std::string& file : spec.files) {
    if (run.Cancelled()) {
      tally->cancelled = true;
      break;
    }
    std::string reason;
    switch (PlayOnFile(file, &run, &reason)) {
      case Outcome::done: ++tally->done; continue;
      case Outcome::skipped: ++tally->skipped; break;
      case Outcome::failed: ++tally->failed; break;
      case Outcome::cancelled: tally->cancelled = true; break;
    }
    tally->notes.push_back(file + ": " + reason);
    if (tally->cancelled) break;
  }
  if (prefs) prefs->m_backgroundJobs = background;
}

int BatchRun(const BatchSpec& given) {
  BatchSpec spec = given;
  // Every script is read first: one that cannot be read stops the batch before any file.
  BatchScripts scripts;
  if (std::string message; !BatchReadScripts(spec, &scripts, &message)) {
    std::fprintf(stderr, "limner: %s\n", message.c_str());
    return SHELL_EXIT_BATCH_SCRIPT;
  }
  if (spec.saveMode == BATCH_AS_FORMAT) {
    FilterManager* manager = FltGetManager();
    spec.formatId = manager ? manager->FormatFromExtension(("x." + spec.format).c_str()) : 0;
    if (BatchFormatExtension(spec.formatId).empty()) {
      std::fprintf(stderr, "limner: --format %s names no format Limner writes\n", spec.format.c_str());
      return SHELL_EXIT_BATCH_USAGE;
    }
  }
  if ((spec.saveMode == BATCH_TO_FOLDER || spec.saveMode == BATCH_AS_FORMAT) &&
      !BatchIsFolder(spec.outFolder)) {
    std::fprintf(stderr, "limner: --out %s is not a folder\n", spec.outFolder.c_str());
    return SHELL_EXIT_BATCH_USAGE;
  }
  BatchTally tally;
  {
    const StopSignals signals;
    BatchPlayFiles(spec, scripts, &tally, [] { return g_stopSignal != 0; });
  }
  for (const std::string& note : tally.notes) std::fprintf(stderr, "limner: %s\n", note.c_str());
  if (tally.cancelled) {
    std::fprintf(stderr,
                 "limner: batch cancelled: %d of %zu files done, %d skipped, %d failed; the "
                 "others were left as they were\n",
                 tally.done, spec.files.size(), tally.skipped, tally.failed);
    return 128 + int(g_stopSignal);
  }
  if (tally.skipped == 0 && tally.failed == 0) return SHELL_EXIT_NORMAL;
  std::fprintf(stderr, "limner: batch: %d of %zu files done, %d skipped, %d failed\n", tally.done,
               spec.files.size(), tally.skipped, tally.failed);
  return SHELL_EXIT_BATCH_FILES;
}
