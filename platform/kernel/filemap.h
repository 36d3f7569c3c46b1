// File mappings: a mapping object over an open file, and views of it in memory. Views are
// shared with the file; offsets are multiples of 64 KB.
#pragma once
#include "platform/base/types.h"

#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_ALL_ACCESS 0x000F001F
#define FILE_MAP_COPY 0x0001

// `protect` PAGE_READONLY or PAGE_READWRITE (platform/kernel/memory.h). A size of 0 maps the
// whole file, which must not be empty (ERROR_FILE_INVALID); a read-write mapping larger than
// the file grows the file. Names are not supported (ERROR_NOT_SUPPORTED); nor is a mapping
// without a file.
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                          DWORD sizeHigh, DWORD sizeLow, LPCSTR name);
// `bytes` 0 maps to the end of the mapping. Null on failure.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                     SIZE_T bytes);
BOOL UnmapViewOfFile(LPCVOID address);
BOOL FlushViewOfFile(LPCVOID address, SIZE_T bytes);
