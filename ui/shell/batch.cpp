#include "ui/shell/batch.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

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

enum class Outcome { done, skipped, failed };

// Recorded opens, news, reverts and saves are not played: the batch opens and saves each file
// itself (a recorded save would write its one file again for every file). Any failing call
// fails the file.
bool BatchSkips(DISPID id) {
  return id == 39 || id == 40 || id == 41 || id == 42 || id == 51 || id == 149;
}
bool AnyFailure(DISPID) { return true; }
const ReplayPolicy kBatchPolicy = {BatchSkips, AnyFailure};

void Report(const std::string& file, const std::string& what) {
  std::fprintf(stderr, "limner: %s: %s\n", file.c_str(), what.c_str());
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The extension a format's files take: the first of its save patterns ("*.TIF;*.TIFF" gives
// ".tif"); empty when it names none.
std::string OwnExtension(int32_t formatId) {
  FormatEntry info = {};
  if (!FltGetFormatInfo(formatId, &info)) return {};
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

// Where a file goes: itself, or the output folder with its name, and its extension or the
// format's. The case of every name is kept.
std::string TargetOf(const std::string& source, const BatchSpec& spec, const std::string& ext) {
  if (spec.saveMode == BATCH_IN_PLACE) return source;
  std::string name = PathFileName(source.c_str());
  if (spec.saveMode == BATCH_AS_FORMAT) {
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    name += ext;
  }
  std::string folder = spec.outFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + name;
}

void CloseDocument(CImageDocument* doc) {
  if (doc->record) DocSetModified(doc->record, 0);
  doc->SetModifiedFlag(FALSE);
  doc->OnCloseDocument();
}

// Saves the document to the target in the format (the document's own unless given); the
// reason when it cannot be saved.
std::string Save(CImageDocument* doc, const std::string& target, int32_t formatId) {
  const DocRecord* record = doc->record;
  const bool own = formatId == 0 || formatId == record->formatId;
  const int32_t format = own ? record->formatId : formatId;
  if (!ExportFormatSupportsMode(int(record->colorMode), format))
    return "not saved: the format cannot hold the image's colour mode";
  auto* save = new (std::nothrow) CSaveCommand(doc, SAVE_KIND_SAVE);
  if (save == nullptr) return "not saved: out of memory";
  std::snprintf(save->path, sizeof save->path, "%s", target.c_str());
  save->formatId = format;
  // Another format takes its own default option, not the option word of the file's format.
  save->exportOption = own ? record->formatOptions : ExportDefaultOption(format);
  // Not asking and not recorded.
  if (save->Run(0)) return {};
  delete save;
  return "not saved to " + target;
}

Outcome PlayOnFile(const std::string& path, const BatchSpec& spec,
                   const std::vector<std::unique_ptr<CCommandHistory>>& scripts,
                   int32_t formatId, const std::string& ext) {
  const std::string target = TargetOf(path, spec, ext);
  if (path.size() >= MAX_PATH) {
    Report(path, "skipped: the name is longer than a path may be");
    return Outcome::skipped;
  }
  if (spec.saveMode != BATCH_NO_SAVE && target.size() >= MAX_PATH) {
    Report(path, "not done: " + target + " is longer than a path may be");
    return Outcome::failed;
  }
  auto* open = new (std::nothrow) COpenFileCommand(nullptr, path.c_str());
  if (open == nullptr) {
    Report(path, "skipped: out of memory");
    return Outcome::skipped;
  }
  open->request.flags |= FRQ_NO_DIALOG;
  if (!open->Run(RUN_COMMIT)) {
    delete open;
    Report(path, "skipped: it cannot be opened");
    return Outcome::skipped;
  }
  CImageDocument* doc = GetActiveDocument();
  if (doc == nullptr || doc->record == nullptr) {
    Report(path, "skipped: it cannot be opened");
    return Outcome::skipped;
  }
  for (size_t i = 0; i < scripts.size(); ++i) {
    ReplayFailure failure;
    if (!AutoPlayList(scripts[i]->GetList(), doc, DocHooksOf().activeView(doc), kBatchPolicy,
                      &failure)) {
      Report(path, "not saved: " + spec.scripts[i] + ": " + std::string(AutoReplayFailureText(failure)));
      CloseDocument(doc);
      return Outcome::failed;
    }
  }
  if (spec.saveMode != BATCH_NO_SAVE) {
    const std::string failed =
        Save(doc, target, spec.saveMode == BATCH_AS_FORMAT ? formatId : 0);
    if (!failed.empty()) {
      Report(path, failed);
      CloseDocument(doc);
      return Outcome::failed;
    }
  }
  CloseDocument(doc);
  return Outcome::done;
}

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

int BatchRun(const BatchSpec& spec) {
  // Every script is read first: one that cannot be read stops the batch before any file.
  std::vector<std::unique_ptr<CCommandHistory>> scripts;
  for (const std::string& path : spec.scripts) {
    scripts.push_back(std::make_unique<CCommandHistory>(AutoMethodTypeInfo(), SCRIPT_NAME));
    CString message;
    if (ScriptFileRead(scripts.back().get(), path.c_str(), &message) != RECFILE_OK) {
      std::fprintf(stderr, "limner: %s\n", message.GetString());
      return SHELL_EXIT_BATCH_SCRIPT;
    }
  }
  int32_t formatId = 0;
  std::string ext;
  if (spec.saveMode == BATCH_AS_FORMAT) {
    FilterManager* manager = FltGetManager();
    formatId = manager ? manager->FormatFromExtension(("x." + spec.format).c_str()) : 0;
    FormatEntry info = {};
    if (formatId && FltGetFormatInfo(formatId, &info) && (info.flags & FMT_WRITABLE))
      ext = OwnExtension(formatId);
    if (ext.empty()) {
      std::fprintf(stderr, "limner: --format %s names no format Limner writes\n", spec.format.c_str());
      return SHELL_EXIT_BATCH_USAGE;
    }
  }
  if ((spec.saveMode == BATCH_TO_FOLDER || spec.saveMode == BATCH_AS_FORMAT) &&
      !IsFolder(spec.outFolder)) {
    std::fprintf(stderr, "limner: --out %s is not a folder\n", spec.outFolder.c_str());
    return SHELL_EXIT_BATCH_USAGE;
  }
  // Every open and save ends before the next step.
  CAppPreferences* prefs = GetPreferences();
  const int background = prefs ? prefs->m_backgroundJobs : 0;
  if (prefs) prefs->m_backgroundJobs = 0;
  int done = 0, skipped = 0, failed = 0;
  for (const std::string& file : spec.files) {
    switch (PlayOnFile(file, spec, scripts, formatId, ext)) {
      case Outcome::done: ++done; break;
      case Outcome::skipped: ++skipped; break;
      case Outcome::failed: ++failed; break;
    }
  }
  if (prefs) prefs->m_backgroundJobs = background;
  if (skipped == 0 && failed == 0) return SHELL_EXIT_NORMAL;
  std::fprintf(stderr, "limner: batch: %d of %zu files done, %d skipped, %d failed\n", done,
               spec.files.size(), skipped, failed);
  return SHELL_EXIT_BATCH_FILES;
}
