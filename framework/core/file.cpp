#include "framework/core/file.h"

#include <algorithm>
#include <cstring>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"

IMPLEMENT_DYNAMIC(CFile, CFwObject)

namespace {

DWORD AccessOf(UINT flags) {
  switch (flags & 0x3) {
    case CFile::modeWrite: return GENERIC_WRITE;
    case CFile::modeReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
  }
}

DWORD ShareOf(UINT flags) {
  switch (flags & 0x70) {
    case CFile::shareExclusive: return 0;
    case CFile::shareDenyWrite: return FILE_SHARE_READ;
    case CFile::shareDenyRead: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
}

DWORD DispositionOf(UINT flags) {
  if (!(flags & CFile::modeCreate)) return OPEN_EXISTING;
  return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

}  // namespace

CFile::CFile() : m_hFile(0), m_bCloseOnDelete(false) {}

CFile::CFile(HANDLE file) : m_hFile(file), m_bCloseOnDelete(false) {}

CFile::CFile(const char* path, UINT openFlags) : CFile() {
  CFileException error;
  if (!Open(path, openFlags, &error)) throw error;
}

CFile::~CFile() {
  if (m_hFile && m_bCloseOnDelete) Abort();
}

void CFile::ThrowLastError() const {
  const LONG osError = static_cast<LONG>(GetLastError());
  FwThrowFileException(CFileException::OsErrorToException(osError), osError, m_strFileName);
}

bool CFile::Open(const char* path, UINT openFlags, CFileException* error) {
  if (m_hFile && m_bCloseOnDelete) Abort();
  m_hFile = 0;
  m_bCloseOnDelete = false;
  m_strFileName = path;
  const HANDLE file = CreateFileA(path, AccessOf(openFlags), ShareOf(openFlags), nullptr,
                                  DispositionOf(openFlags), FILE_ATTRIBUTE_NORMAL, 0);
  if (file == INVALID_HANDLE_VALUE) {
    if (error) {
      const LONG osError = static_cast<LONG>(GetLastError());
      *error = CFileException(CFileException::OsErrorToException(osError), osError, path);
    }
    return false;
  }
  m_hFile = file;
  m_bCloseOnDelete = true;
  return true;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (count == 0) return 0;
  DWORD got = 0;
  if (!ReadFile(m_hFile, buffer, count, &got, nullptr)) ThrowLastError();
  return got;
}

void CFile::Write(const void* buffer, UINT count) {
  const BYTE* bytes = static_cast<const BYTE*>(buffer);
  while (count > 0) {
    DWORD wrote = 0;
    if (!WriteFile(m_hFile, bytes, count, &wrote, nullptr)) ThrowLastError();
    // A write that stops short means the disk is full.
    if (wrote < count) FwThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
    bytes += wrote;
    count -= wrote;
  }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  LARGE_INTEGER distance, position;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(m_hFile, distance, &position, from)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER distance, position;
  distance.QuadPart = 0;
  if (!SetFilePointerEx(m_hFile, distance, &position, FILE_CURRENT)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
  return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG length) {
  const ULONGLONG position = GetPosition();
  Seek(static_cast<LONGLONG>(length), begin);
  if (!SetEndOfFile(m_hFile)) ThrowLastError();
  Seek(static_cast<LONGLONG>(std::min(position, length)), begin);
}

void CFile::Flush() {
  if (m_hFile && !FlushFileBuffers(m_hFile)) ThrowLastError();
}

void CFile::Close() {
  const HANDLE file = m_hFile;
  m_hFile = 0;
  m_bCloseOnDelete = false;
  if (file && !CloseHandle(file)) ThrowLastError();
}

void CFile::Abort() {
  if (m_hFile) CloseHandle(m_hFile);
  m_hFile = 0;
  m_bCloseOnDelete = false;
}

void CFile::SetFilePath(const char* path) { m_strFileName = path; }

CString CFile::GetFileName() const {
  const CString path = GetFilePath();
  return PathFileName(path);
}

bool CFile::GetStatus(CFileStatus& status) const {
  if (!GetStatus(GetFilePath(), status)) return false;
  if (m_hFile) status.m_size = GetLength();
  return true;
}

bool CFile::GetStatus(const char* path, CFileStatus& status) {
  std::memset(&status, 0, sizeof status);
  const DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  status.m_attribute = static_cast<BYTE>(
      attributes & (readOnly | hidden | system | directory | archive));
  // A path that does not fit the record leaves the full name empty, never cut short.
  const DWORD length = GetFullPathNameA(path, MAX_PATH, status.m_szFullName, nullptr);
  if (length == 0 || length >= MAX_PATH) status.m_szFullName[0] = '\0';
  const HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
  if (file != INVALID_HANDLE_VALUE) {
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size)) status.m_size = static_cast<ULONGLONG>(size.QuadPart);
    CloseHandle(file);
  }
  return true;
}

int CFileException::OsErrorToException(int32_t osError) {
  switch (osError) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE:
    case ERROR_FILE_INVALID: return invalidFile;
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_NOT_LOCKED: return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_NOT_READY:
    case ERROR_BROKEN_PIPE: return hardIO;
    default: return genericException;
  }
}
