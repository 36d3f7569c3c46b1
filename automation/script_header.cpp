/*
 * Stores and loads the header in one fixed order: signature, script name, version, description,
 * author. Loading checks the first three as it goes and stops at the first that does not fit,
 * leaving the cause in loadError and raising it as an archive exception.
 */
#include "automation/script_header.h"

#include "automation/command_recorder.h"
#include "framework/core/archive.h"
#include "platform/kernel/sysinfo.h"

IMPLEMENT_SERIAL(CScriptHeader, CFwObject, 1)

namespace {

// Longer than any name the program gives: a longer one is not a signature or script name.
constexpr UINT NAME_MAX = 64;
// The user name a header takes: at most 19 characters.
constexpr DWORD AUTHOR_BUFFER = 20;

[[noreturn]] void Fail(CScriptHeader* header, int cause) {
  header->loadError = cause;
  FwThrowArchiveException(cause);
}

}  // namespace

void CScriptHeader::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    if (author.IsEmpty()) {
      char name[AUTHOR_BUFFER] = {};
      DWORD size = sizeof name;
      // The call fails for a name that does not fit the buffer with its terminator; the author
      // then stays empty and is stored so.
      if (GetUserNameA(name, &size)) author = name;
    }
    ar << CString(SCRIPT_SIGNATURE) << g_scriptName << SCRIPT_VERSION << description << author;
    return;
  }
  loadError = 0;
  CString signature, name;
  try {
    ar.ReadString(signature, NAME_MAX);
  } catch (CArchiveException&) {
    Fail(this, SCRIPT_NOT_A_SCRIPT);
  }
  if (signature != SCRIPT_SIGNATURE) Fail(this, SCRIPT_NOT_A_SCRIPT);
  uint16_t storedVersion = 0;
  try {
    ar.ReadString(name, NAME_MAX);
    ar >> storedVersion;
  } catch (CArchiveException&) {
    Fail(this, SCRIPT_OTHER_KIND);
  }
  if (name != g_scriptName || storedVersion != SCRIPT_VERSION) Fail(this, SCRIPT_OTHER_KIND);
  // Both strings are read into locals first, so an exception from the second read cannot leave a
  // new description beside an old author.
  CString readDescription, readAuthor;
  ar.ReadString(readDescription, RECORD_MAX_STRING);
  ar.ReadString(readAuthor, RECORD_MAX_STRING);
  version = storedVersion;
  description = readDescription;
  author = readAuthor;
}
