// System information: processor and memory layout, the platform version (NT 4.0), the running
// system's own name and release, the system's library folder, local time, user and computer
// names.
#pragma once
#include "platform/base/types.h"

#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_ARCHITECTURE_ARM64 12
#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_ARCHITECTURE_UNKNOWN 0xFFFF
#define PROCESSOR_INTEL_PENTIUM 586
#define PROCESSOR_AMD_X8664 8664
#define PROCESSOR_ARM64 0xAA64

struct SYSTEM_INFO {
  WORD wProcessorArchitecture;
  WORD wReserved;
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD_PTR dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};
void GetSystemInfo(SYSTEM_INFO* info);

#define VER_PLATFORM_WIN32_NT 2
struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
// FALSE when dwOSVersionInfoSize is not the record's size.
BOOL GetVersionExA(OSVERSIONINFOA* info);

void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);

#define MAX_COMPUTERNAME_LENGTH 15
// `size` holds the buffer size and gets the length: with the terminator for the user name,
// without it for the computer name. Too small a buffer: FALSE, ERROR_INSUFFICIENT_BUFFER (the
// user name) or ERROR_BUFFER_OVERFLOW (the computer name), and the size needed.
BOOL GetUserNameA(LPSTR buffer, LPDWORD size);
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);

// The running system as it names itself: its name, release, version and machine; FALSE (all
// empty) when it does not say.
struct OS_RELEASE {
  CHAR system[65];
  CHAR release[65];
  CHAR version[65];
  CHAR machine[65];
};
BOOL GetOsRelease(OS_RELEASE* release);

// The folder the system's shared libraries are in (the C library's), without a trailing
// separator; its length, or 0 (an empty buffer) when it is not known or does not fit.
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
