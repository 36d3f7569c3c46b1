/*
 * Carries a recorder's content to and from disk and turns failures into result codes. Reading lets
 * the recorder load itself from an archive; writing sends the same Serialize into a temporary
 * file, which replaces the target only after it has closed without error. The recorder's file path
 * changes only on success.
 */
#include "automation/recorded_file.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "automation/command_recorder.h"
#include "foundation/res_string.h"
#include "framework/core/archive.h"
#include "framework/core/file.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"

namespace {

constexpr UINT STR_NOT_A_SCRIPT = 34415, STR_OTHER_KIND = 34416, STR_DAMAGED = 34417,
               STR_CANNOT_OPEN = 34418, STR_CANNOT_WRITE = 34419;

// The folder a new file beside `path` goes into.
std::string FolderOf(const char* path) {
  // A bare name has no folder part and gives ".", the current folder.
  const char* name = PathFileName(path);
  return name > path ? std::string(path, size_t(name - path)) : std::string(".");
}

}  // namespace

int RecordedFileRead(CCommandRecorder* recorder, const char* path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return RECFILE_CANNOT_OPEN;
  try {
    CArchive ar(&file, CArchive::load);
    recorder->Serialize(ar);
  } catch (CArchiveException&) {
    const int cause = recorder->Header().loadError;
    // Passed on unchanged, so these two codes must equal RECFILE_NOT_A_SCRIPT and
    // RECFILE_OTHER_KIND for RecordedFileMessage to find their text.
    return cause == SCRIPT_NOT_A_SCRIPT || cause == SCRIPT_OTHER_KIND ? cause : RECFILE_DAMAGED;
  } catch (CFileException&) {
    return RECFILE_CANNOT_OPEN;
  } catch (std::bad_alloc&) {
    return RECFILE_DAMAGED;
  }
  recorder->SetFilePath(path);
  return RECFILE_OK;
}

int RecordedFileReplace(const char* path, const std::function<void(CFile&)>& write) {
  char temp[MAX_PATH];
  // With 0 as its number the call also creates the file, hence the deletion below. Staying in the
  // target's folder lets the move be a plain rename.
  if (GetTempFileNameA(FolderOf(path).c_str(), "rec", 0, temp) == 0) return RECFILE_CANNOT_WRITE;
  CFile file;
  bool written = false;
  if (file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
    try {
      write(file);
      // Closed inside the try, because the close can still fail, and before the move, which an
      // open exclusive handle would block.
      file.Close();
      written = true;
    } catch (CException&) {
      file.Abort();
    }
  }
  if (!written || !MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(temp);
    return RECFILE_CANNOT_WRITE;
  }
  return RECFILE_OK;
}

int RecordedFileWrite(CCommandRecorder* recorder, const char* path) {
  const int written = RecordedFileReplace(path, [recorder](CFile& file) {
    CArchive ar(&file, CArchive::store);
    recorder->Serialize(ar);
    // Flushes the archive's buffer while an exception can still reach the handler in
    // RecordedFileReplace.
    ar.Close();
  });
  if (written == RECFILE_OK) recorder->SetFilePath(path);
  return written;
}

CString RecordedFileMessage(int result, const char* path) {
  UINT id = STR_DAMAGED;
  switch (result) {
    case RECFILE_NOT_A_SCRIPT: id = STR_NOT_A_SCRIPT; break;
    case RECFILE_OTHER_KIND: id = STR_OTHER_KIND; break;
    case RECFILE_CANNOT_OPEN: id = STR_CANNOT_OPEN; break;
    case RECFILE_CANNOT_WRITE: id = STR_CANNOT_WRITE; break;
    default: break;
  }
  const std::string format = ResLoadString(id);
  std::string text(format.size() + std::strlen(path) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), path);
  return CString(text.c_str());
}
