// Settings files: private settings files named by path and the system profile. Sections and
// keys match without regard to case; a write replaces the file whole (a new file renamed over
// the old one), so a failed write leaves the old file as it was. Files of the installation
// folder are never written: their changes go to a copy in the settings folder, which reads
// use from then on.
#pragma once
#include <string>

#include "platform/base/types.h"

// Only regular files are read; anything else reads as a missing file, without waiting on it.
// Copies the value into `buf` (at most size - 1 bytes and a terminator) and answers the bytes
// copied; a missing file, section or key gives `def`. A null key lists the section's keys and
// a null section the file's sections, each name terminated and the list ended by an empty
// name; a list cut to the buffer is still double-terminated and answers size - 2.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size,
                               LPCSTR file);
// The leading decimal integer of the value (an optional minus sign, digits up to the first
// other character; no digits give 0); `def` only when the key is missing.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT def, LPCSTR file);
// The "key=value" lines of the section in the same list form.
DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buf, DWORD size, LPCSTR file);
// Sets the value, creating the file and the section as needed; a null value deletes the key,
// a null key deletes the section. Texts holding a line break are refused, and so is a file
// that is there but cannot be read (a folder, a FIFO, a file without read access): it is never
// replaced.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
class ProfileFolderLock;

// Holds, while it lives, the lock that a write of `file` takes: a series of reads and writes of
// settings made under it (each write rereads the file as it is then) does not interleave with
// another process's. No lock while the file cannot be written.
class ProfileFileLock {
 public:
  explicit ProfileFileLock(LPCSTR file);
  ~ProfileFileLock();
  ProfileFileLock(const ProfileFileLock&) = delete;
  ProfileFileLock& operator=(const ProfileFileLock&) = delete;

 private:
  ProfileFolderLock* lock_ = nullptr;
};
// While `dropped`, every write of a private settings file answers TRUE and changes no file, so
// that a run that must leave the settings as they are (a batch, several at once) never writes.
void ProfileDropWrites(BOOL dropped);
BOOL ProfileWritesDropped();

// While `refused`, the user's copy of the installation file `file` is neither read nor written:
// reads use the installed file and writes fail, so that a damaged copy stays as it is.
void ProfileRefuseOverlay(LPCSTR file, BOOL refused);

// The system profile: the file PROFILE_SYSTEM_FILE of the settings folder; its international
// section "intl" answers the keys it does not hold from the program's locale, and a printer
// source, once installed, answers its printer sections.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size);
UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT def);

inline constexpr const char* PROFILE_SYSTEM_FILE = "system.ini";

// The printer sections: "windows" key "device" (the default printer), "devices" and
// "PrinterPorts". A source gives their text in the settings-file form; null gives them back to
// the file.
typedef std::string (*ProfilePrinterSectionsProc)();
void ProfileSetPrinterSections(ProfilePrinterSectionsProc source);
