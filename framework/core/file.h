// The framework file: an object over a kernel file handle with open modes and sharing,
// reads, writes, seeks, length and status. Failures raise CFileException with the cause
// that the kernel's error stands for; Open alone reports through its result instead.
#pragma once
#include "framework/core/exceptions.h"
#include "framework/core/fw_string.h"
#include "framework/core/object.h"
#include "platform/base/types.h"

struct CFileStatus {
  ULONGLONG m_size;
  BYTE m_attribute;  // CFile::Attribute bits
  char m_szFullName[MAX_PATH];
};

class CFile : public CFwObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
  };
  enum Attribute : BYTE {
    normal = 0x00,
    readOnly = 0x01,
    hidden = 0x02,
    system = 0x04,
    directory = 0x10,
    archive = 0x20,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile();
  // Wraps an open handle, which the object does not close on deletion.
  explicit CFile(HANDLE file);
  // Opens or raises CFileException.
  CFile(const char* path, UINT openFlags);
  ~CFile() override;  // closes an open file, errors ignored
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // False when the file cannot be opened; `error`, when given, receives the cause.
  virtual bool Open(const char* path, UINT openFlags, CFileException* error = nullptr);
  // Bytes read; fewer than asked only at the end of the file.
  virtual UINT Read(void* buffer, UINT count);
  // Writes every byte or raises (a full disk gives CFileException::diskFull).
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG length);
  virtual void Flush();
  // Closes the file; errors raise.
  virtual void Close();
  // Closes the file, ignoring errors.
  virtual void Abort();

  virtual CString GetFilePath() const { return m_strFileName; }
  virtual void SetFilePath(const char* path);
  // The path's part after its last separator.
  CString GetFileName() const;

  bool GetStatus(CFileStatus& status) const;
  // False when nothing exists at `path`.
  static bool GetStatus(const char* path, CFileStatus& status);

  HANDLE m_hFile;

 protected:
  [[noreturn]] void ThrowLastError() const;

  bool m_bCloseOnDelete;
  CString m_strFileName;
};
