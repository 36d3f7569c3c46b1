// Files behind 32-bit handles: open with sharing rules that hold between every open of a file
// in any process of the layer, read, write, seek, attributes, folder searches, temporary
// names made exclusively, free disk space, full paths, and the 16-bit-style calls. Paths
// take '/' and '\'. A write that meets a full disk answers the bytes it wrote. Test hooks
// make writes stop short and set the free space reported for a folder.
#pragma once
#include "platform/base/types.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x1
#define FILE_SHARE_WRITE 0x2
#define FILE_SHARE_DELETE 0x4

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x01
#define FILE_ATTRIBUTE_HIDDEN 0x02
#define FILE_ATTRIBUTE_SYSTEM 0x04
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_ARCHIVE 0x20
#define FILE_ATTRIBUTE_NORMAL 0x80
#define FILE_ATTRIBUTE_TEMPORARY 0x100
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

#define MOVEFILE_REPLACE_EXISTING 0x1

// With an offset, ReadFile and WriteFile work at it and leave the file pointer alone.
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;

// A second open is refused (ERROR_SHARING_VIOLATION) when its access is not shared by an open
// already there, or it would deny an access that one of them has. CREATE_ALWAYS and
// OPEN_ALWAYS on an existing file succeed with ERROR_ALREADY_EXISTS.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD bytesRead, LPOVERLAPPED overlapped);
// A full disk (or a file grown past its limit) stops the write short: TRUE with the bytes
// written and ERROR_DISK_FULL, FALSE only when not one byte could be written.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* position, DWORD method);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
// Cuts or extends the file at its file pointer.
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
// Starts writing the file's changed data to the disk without waiting for it (nor for the work
// of starting it), so that a later FlushFileBuffers waits for less; FALSE for a handle that is
// no file.
BOOL FileStartFlush(HANDLE file);

BOOL DeleteFileA(LPCSTR name);
// Fails with ERROR_ALREADY_EXISTS when the target exists.
BOOL MoveFileA(LPCSTR from, LPCSTR to);
// With MOVEFILE_REPLACE_EXISTING an existing target is replaced in one step.
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags);
// MoveFileExA with MOVEFILE_REPLACE_EXISTING, whose caller does not wait for the replaced
// file's storage to be freed; the new file takes the replaced one's access permissions.
BOOL FileReplace(LPCSTR from, LPCSTR to);
// Directories, read-only (no write permission for the owner), hidden (a name starting with
// '.'), archive for every other file.
DWORD GetFileAttributesA(LPCSTR name);
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryA(LPCSTR path);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);

// Folder searches: the pattern's name part takes '*' and '?', compared without regard to
// ASCII case; "*.*" matches every name. "." and ".." are not reported.
struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE find);

// $TMPDIR (else /tmp) with a closing '/'. Returns the length, or the size needed with the
// terminator when the buffer is too small.
DWORD GetTempPathA(DWORD size, LPSTR buffer);
// "<path>/<up to 3 prefix characters><4 hex digits>.tmp" into `name` (MAX_PATH bytes). With
// `unique` 0 the file is created, exclusively: a name whose file exists is never given out.
// Returns the number used, 0 on failure.
UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR name);
// Any folder (or file) path, not only a root. Clusters of 8 sectors of 512 bytes; cluster
// counts held to 32 bits.
BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters);
BOOL GetDiskFreeSpaceExA(LPCSTR folder, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                         ULARGE_INTEGER* totalFree);
// An absolute path with '.' and '..' resolved; `filePart` (optional) gets the name within it.
// Returns the length, or the size needed with the terminator when the buffer is too small.
DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart);

// 16-bit-style file calls. An HFILE is the file's handle value.
#define HFILE_ERROR ((HFILE)-1)
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_DELETE 0x0200
#define OF_CREATE 0x1000
#define OF_EXIST 0x4000
#define OFS_MAXPATHNAME 128

struct OFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  WORD nErrCode;
  WORD Reserved1;
  WORD Reserved2;
  CHAR szPathName[OFS_MAXPATHNAME];
};
typedef OFSTRUCT* LPOFSTRUCT;

HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attributes);
// Bytes read, or HFILE_ERROR.
UINT _lread(HFILE file, LPVOID buffer, UINT bytes);
// Bytes written (fewer on a full disk), or HFILE_ERROR.
UINT _lwrite(HFILE file, LPCSTR buffer, UINT bytes);
LONG _llseek(HFILE file, LONG offset, int origin);
HFILE _lclose(HFILE file);
// OF_EXIST opens and closes again (a positive value when the file exists), OF_DELETE deletes,
// OF_CREATE creates or truncates; the full path goes to `info`, which it must fit.
HFILE OpenFile(LPCSTR path, LPOFSTRUCT info, UINT style);

// The descriptor behind a file handle, -1 for another handle; for the kernel level's own
// modules.
int FileDescriptorOf(HANDLE file);

// Test hooks. After `bytes` more bytes, every write stops short as on a full disk (-1: no
// limit).
void FileSetWriteLimit(int64_t bytes);
// Free space reported for `folder` and every path below it (-1 removes the entry).
void FileSetFreeSpace(LPCSTR folder, int64_t freeBytes);
void FileClearFreeSpace();
