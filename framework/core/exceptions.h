// Framework exceptions. They are thrown by value and caught by reference (`catch (const
// CException& e)` catches every one of them); the Fw*Throw* helpers raise them. The memory
// exception is also a std::bad_alloc, so it is what a failing operator new may throw.
#pragma once
#include <cstdint>
#include <new>

#include "framework/core/fw_string.h"
#include "framework/core/object.h"

class CException : public CFwObject {
  DECLARE_DYNAMIC(CException)
};

class CMemoryException : public CException, public std::bad_alloc {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  const char* what() const noexcept override;
};

class CResourceException : public CException {
  DECLARE_DYNAMIC(CResourceException)
};

class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)
};

class CNotSupportedException : public CException {
  DECLARE_DYNAMIC(CNotSupportedException)
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };

  explicit CFileException(int cause = none, int32_t osError = -1, const char* fileName = nullptr);

  // The cause that a platform error code (the kernel layer's last error) stands for.
  static int OsErrorToException(int32_t osError);

  int m_cause;
  int32_t m_lOsError;
  CString m_strFileName;
};

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum {
    none = 0,
    genericException = 1,
    readOnly = 2,
    endOfFile = 3,
    writeOnly = 4,
    badIndex = 5,
    badClass = 6,
    badSchema = 7,
  };

  explicit CArchiveException(int cause = none, const char* fileName = nullptr);

  int m_cause;
  CString m_strFileName;
};

// A failed OLE call, with its status code.
class COleException : public CException {
  DECLARE_DYNAMIC(COleException)
 public:
  explicit COleException(int32_t sc) : m_sc(sc) {}
  int32_t m_sc;
};

// An automation method refused a call: its 16-bit error code, texts and help context, or a
// status code in place of the error code.
class COleDispatchException : public CException {
  DECLARE_DYNAMIC(COleDispatchException)
 public:
  COleDispatchException(uint16_t code, const char* description, uint32_t helpContext)
      : m_wCode(code), m_strDescription(description), m_dwHelpContext(helpContext) {}
  uint16_t m_wCode;
  CString m_strDescription;
  uint32_t m_dwHelpContext;
  CString m_strSource;
  CString m_strHelpFile;
  int32_t m_scError = 0;
};

[[noreturn]] void FwThrowMemoryException();
[[noreturn]] void FwThrowResourceException();
[[noreturn]] void FwThrowUserException();
[[noreturn]] void FwThrowNotSupportedException();
[[noreturn]] void FwThrowFileException(int cause, int32_t osError = -1, const char* fileName = nullptr);
[[noreturn]] void FwThrowArchiveException(int cause, const char* fileName = nullptr);
