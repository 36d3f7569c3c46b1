/*
 * Gives the framework's exception classes their run-time class records and throws them by value
 * from small helpers, so that other code can raise one with a single call.
 */
#include "framework/core/exceptions.h"

IMPLEMENT_DYNAMIC(CException, CFwObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

const char* CMemoryException::what() const noexcept { return "out of memory"; }

// `cause` and `osError` are kept as given, neither derived from the other; a caller holding just a
// platform code can get the cause from OsErrorToException.
CFileException::CFileException(int cause, int32_t osError, const char* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

CArchiveException::CArchiveException(int cause, const char* fileName)
    : m_cause(cause), m_strFileName(fileName) {}

void FwThrowMemoryException() { throw CMemoryException(); }

void FwThrowResourceException() { throw CResourceException(); }

void FwThrowUserException() { throw CUserException(); }

void FwThrowNotSupportedException() { throw CNotSupportedException(); }

void FwThrowFileException(int cause, int32_t osError, const char* fileName) {
  throw CFileException(cause, osError, fileName);
}

// `fileName` is null when no file is known, as when an archive already detached from its file
// raises.
void FwThrowArchiveException(int cause, const char* fileName) {
  throw CArchiveException(cause, fileName);
}
