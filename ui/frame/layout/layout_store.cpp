/*
 * Opens, checks, writes and closes layout streams as archives over files, resources or memory. An
 * opened file or resource goes through LayoutStreamHeader, whose result decides whether the caller
 * gets the archive or the archive and file are freed. The archive leads to its file: closing and
 * aborting fetch it with GetFile, and a cast to CLayoutFile tells a stream being stored from one
 * being read. ToolbarStreamOpen and ToolbarStreamClose belong in pairs, because they set and reset
 * the shared g_layoutVersion. Messages go through LayoutReportError, to a box or to the shared
 * hook.
 */
#include "ui/frame/layout/layout_store.h"

#include <memory>

#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "platform/kernel/files.h"
#include "platform/profile/folders.h"
#include "platform/user/msgbox.h"
#include "ui/frame/layout/resource_mem_file.h"

int g_layoutVersion = LAYOUT_VERSION_CURRENT;

namespace {

constexpr int ARCHIVE_BUFFER = 4096;

LayoutReportHook g_reportHook = nullptr;

// Keeps the trailing slash: "a/layouts/x.lyt" gives "a/layouts/", and a bare "x.lyt" gives ".".
// Only forward slashes are looked for.
CString FolderOf(const CString& path) {
  const int slash = path.ReverseFind('/');
  return slash < 0 ? CString(".") : path.Left(slash + 1);
}

// The archive and its file freed without flushing; a file being stored is removed.
void Discard(CArchive* ar, CLayoutFile* file) {
  // Aborting first keeps the archive's destructor from writing buffered data, and the archive goes
  // before the file because it still points at it.
  if (ar) ar->Abort();
  delete ar;
  if (file == nullptr) return;
  file->Abort();
  if (file->storing) DeleteFileA(file->GetFilePath());
  delete file;
}

}  // namespace

int LayoutVersionIndex(int version) {
  switch (version) {
    case 5: return 0;
    case 12: return 1;
    case 20: return 2;
    case 30: return 3;
    default: return -1;
  }
}

CString LayoutFilePath(const char* baseName, const char* extension) {
  CString path = ProfileSettingsFolder().c_str();
  // The folder name is appended directly, so the settings folder must already end in a separator.
  // With "toolbars" and a null extension the path ends in "layouts/toolbars.lyt".
  path += LAYOUT_FOLDER;
  path += baseName;
  path += '.';
  path += extension && *extension ? extension : LAYOUT_EXTENSION;
  return path;
}

LayoutReportHook LayoutSetReportHook(LayoutReportHook hook) {
  const LayoutReportHook before = g_reportHook;
  g_reportHook = hook;
  return before;
}

void LayoutReportError(const char* path, const char* streamName, bool loading, UINT messageId) {
  // The argument is put in by replacing, never by formatting with the resource text.
  CString argument = streamName ? streamName : "";
  // A path wins over the stream name. It is first set into the file string, and that result then
  // fills the "%1" of the message itself.
  if (path && *path) {
    argument = ResLoadString(LAYOUT_STR_FILE);
    argument.Replace("%1", path);
  }
  CString text = ResLoadString(messageId);
  text.Replace("%1", argument);
  // A read-only file has an ending of its own when loading, because LayoutOpenFile still goes on
  // to read it.
  const UINT ending = !loading ? LAYOUT_STR_STORE_ENDING
                      : messageId == LAYOUT_STR_READ_ONLY ? LAYOUT_STR_LOAD_READ_ONLY_ENDING
                                                           : LAYOUT_STR_LOAD_ENDING;
  text += ResLoadString(ending);
  const CString caption = ResLoadString(loading ? LAYOUT_STR_LOAD_CAPTION : LAYOUT_STR_STORE_CAPTION);
  if (g_reportHook) {
    g_reportHook(text, caption);
    return;
  }
  MessageBoxA(0, text, caption, MB_OK);
}

bool LayoutOpenFile(CLayoutFile* file, bool loading, const char* baseName, const char* extension) {
  const CString path = LayoutFilePath(baseName, extension);
  file->targetPath = path;
  file->storing = !loading;
  const DWORD attributes = GetFileAttributesA(path);
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  const bool readOnly = exists && (attributes & FILE_ATTRIBUTE_READONLY);
  if (loading) {
    // Returning silently lets a caller treat an absent file as "nothing saved yet" rather than as
    // an error.
    if (!exists) return false;
    if (readOnly) LayoutReportError(path, nullptr, true, LAYOUT_STR_READ_ONLY);
    if (file->Open(path, CFile::modeRead | CFile::shareDenyWrite)) return true;
    LayoutReportError(path, nullptr, true, LAYOUT_STR_OPEN_FAILED);
    return false;
  }
  if (readOnly) {
    LayoutReportError(path, nullptr, false, LAYOUT_STR_READ_ONLY);
    return false;
  }
  // Written beside the old file, which stays as it is until the new one is complete.
  const CString folder = FolderOf(path);
  char temp[MAX_PATH];
  // The order matters: the folder must exist before GetTempFileNameA, which with a zero number
  // creates the file itself, so modeCreate then truncates that empty file. Using the target's own
  // folder keeps both on one volume, which the later MoveFileExA needs because it is not allowed
  // to copy.
  if (!ProfileMakeFolders(std::string(folder)) || GetTempFileNameA(folder, "lyt", 0, temp) == 0 ||
      !file->Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
    LayoutReportError(path, nullptr, false, LAYOUT_STR_OPEN_FAILED);
    return false;
  }
  return true;
}

int LayoutStreamHeader(CArchive& ar, const char* streamName, uint32_t key, int version) {
  const CString application = ResLoadString(LAYOUT_STR_APPLICATION);
  if (ar.IsStoring()) {
    // The order and widths written here must match the reads below; the version takes 16 bits.
    ar << application << CString(LAYOUT_PRODUCT) << CString(streamName) << key
       << static_cast<uint16_t>(version);
    return version;
  }
  try {
    CString readApplication, product, readName;
    uint32_t readKey = 0;
    uint16_t readVersion = 0;
    ar >> readApplication >> product >> readName >> readKey >> readVersion;
    // The product text is read to move past it but is not compared. The version is returned
    // unjudged, so a caller such as ToolbarStreamOpen must check it; being unsigned, it cannot be
    // confused with -1.
    if (readApplication == application && readName == streamName && readKey == key)
      return readVersion;
  } catch (CException&) {
  }
  // A truncated stream that raises while being read ends here too, with the same message as a
  // mismatch.
  LayoutReportError(nullptr, streamName, true, LAYOUT_STR_BAD_STREAM);
  return -1;
}

CArchive* LayoutOpenFileStream(bool loading, const char* streamName, uint32_t key, int& version,
                               const char* baseName, const char* extension) {
  auto* file = new CLayoutFile;
  if (!LayoutOpenFile(file, loading, baseName, extension)) {
    delete file;
    return nullptr;
  }
  auto* ar = new CArchive(file, loading ? CArchive::load : CArchive::store, ARCHIVE_BUFFER);
  const int found = LayoutStreamHeader(*ar, streamName, key, version);
  if (found < 0) {
    Discard(ar, file);
    return nullptr;
  }
  // `version` is written only on success, so after a failure the caller still has the value it
  // passed in.
  version = found;
  return ar;
}

CArchive* LayoutOpenResourceStream(const char* streamName, uint32_t key, int& version,
                                   UINT resourceId) {
  // The unique_ptr owns the file until the header is accepted. On a bad header the archive is
  // deleted first, then the file as the function returns.
  auto file = std::make_unique<CResourceMemFile>();
  if (!file->AttachResource(g_resModule, resourceId, LAYOUT_RESOURCE_TYPE)) return nullptr;
  auto* ar = new CArchive(file.get(), CArchive::load, ARCHIVE_BUFFER);
  const int found = LayoutStreamHeader(*ar, streamName, key, version);
  if (found < 0) {
    ar->Abort();
    delete ar;
    return nullptr;
  }
  // From here the file is reached only through the archive, and LayoutCloseStream deletes it.
  file.release();
  version = found;
  return ar;
}

bool LayoutStreamBytes(const char* streamName, uint32_t key, int version,
                       const std::function<void(CArchive&)>& writeBody, std::vector<uint8_t>* bytes) {
  bytes->clear();
  CMemFile file;
  try {
    CArchive ar(&file, CArchive::store, ARCHIVE_BUFFER);
    LayoutStreamHeader(ar, streamName, key, version);
    writeBody(ar);
    // Closing flushes the archive's buffer into the memory file; without it the length taken below
    // could miss the last bytes.
    ar.Close();
  } catch (CException&) {
    return false;
  }
  bytes->resize(size_t(file.GetLength()));
  // Writing left the position at the end, where a read would return nothing.
  file.SeekToBegin();
  return bytes->empty() || file.Read(bytes->data(), UINT(bytes->size())) == bytes->size();
}

bool LayoutCloseStream(CArchive* ar) {
  if (ar == nullptr) return true;
  CFile* base = ar->GetFile();
  auto* file = dynamic_cast<CLayoutFile*>(base);
  // Nothing needs flushing for a stream being read, so both objects are aborted and freed and the
  // result is true. Resource files fail the cast and come this way as well.
  if (file == nullptr || !file->storing) {
    ar->Abort();
    delete ar;
    if (base) base->Abort();
    delete base;
    return true;
  }
  // The new file is complete only when every byte reached it; then it replaces the old.
  bool written = false;
  try {
    // The archive must close first, since it flushes into the file. If either call raises,
    // `written` stays false and the rename is not tried.
    ar->Close();
    file->Close();
    written = true;
  } catch (CException&) {
  }
  const CString temp = file->GetFilePath();
  if (written && MoveFileExA(temp, file->targetPath, MOVEFILE_REPLACE_EXISTING)) {
    delete ar;
    delete file;
    return true;
  }
  LayoutReportError(file->targetPath, nullptr, false, LAYOUT_STR_OPEN_FAILED);
  Discard(ar, file);
  return false;
}

void LayoutAbortStream(CArchive* ar) {
  if (ar == nullptr) return;
  auto* file = dynamic_cast<CLayoutFile*>(ar->GetFile());
  // A stream being read has nothing to give up, so it closes normally and without a message.
  if (file == nullptr || !file->storing) {
    LayoutCloseStream(ar);
    return;
  }
  LayoutReportError(file->targetPath, nullptr, false, LAYOUT_STR_OPEN_FAILED);
  Discard(ar, file);
}

CArchive* ToolbarStreamOpen(bool loading) {
  int version = LAYOUT_VERSION_CURRENT;
  CArchive* ar =
      LayoutOpenFileStream(loading, LAYOUT_TOOLBAR_STREAM, LAYOUT_KEY_TOOLBARS, version, LAYOUT_TOOLBAR_FILE, nullptr);
  if (ar == nullptr) return nullptr;
  // Version 21, for example, has index -1 and is refused. Storing passes 30, which has an index,
  // so only loading can end here.
  if (LayoutVersionIndex(version) < 0) {
    LayoutReportError(nullptr, LAYOUT_TOOLBAR_STREAM, loading, LAYOUT_STR_BAD_VERSION);
    LayoutCloseStream(ar);
    return nullptr;
  }
  // Set only once the version is accepted, so a failed open leaves the shared value alone.
  g_layoutVersion = version;
  return ar;
}

bool ToolbarStreamClose(CArchive* ar) {
  g_layoutVersion = LAYOUT_VERSION_CURRENT;
  return LayoutCloseStream(ar);
}
