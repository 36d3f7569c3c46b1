// Temporary storage: numbered blocks of data that the program passes around by id instead of
// by file name or pointer: temporary files that the manager makes in its temporary folders,
// files known by name, multimedia file handles that the caller keeps open, memory buffers that
// the caller owns, and windows onto a byte range of another block's file. File blocks are read
// and written through multimedia file I/O with the manager's own procedure ("VTMP"), which
// shows a window as a file of its own and moves a temporary file to another temporary folder
// when its disk fills. Temporary files are created exclusively under names that hold the
// process id, so two running programs never share one. One lock serialises the manager; any
// thread may call it. Every block operation answers 0 or null while the manager is stopped or
// no block has the id.
#pragma once
#include <cstdint>

#include "platform/mmio/mmio.h"

typedef uint32_t TEMPID;

enum : uint8_t {
  TEMP_KIND_FILE = 1,    // a temporary file of the manager
  TEMP_KIND_NAMED = 2,   // a file known by name
  TEMP_KIND_HANDLE = 3,  // a multimedia file handle the caller keeps
  TEMP_KIND_MEMORY = 4,  // a memory buffer the caller owns
};

inline constexpr uint32_t TEMP_MAX_BLOCKS = 0xFFFE;
inline constexpr uint32_t TEMP_MAX_REFS = 0xFFFE;
inline constexpr FOURCC TEMP_PROC_CODE = mmioFOURCC('V', 'T', 'M', 'P');

// Starts the manager or counts one more start: it reads the temporary folders of the
// installation settings (adding the system's temporary folder), drops those that cannot be
// written and rewrites the entries. 1 when it runs afterwards.
int TempStorageStartup();
// Counts one stop; the last one frees the tables (the files of live blocks stay).
void TempStorageShutdown();

// A new temporary file in the first folder with at least `minimumFree` bytes free, open for
// reading and writing; its id goes to *outId (0 on failure).
HMMIO TempFileCreate(TEMPID* outId, uint64_t minimumFree);
TEMPID TempBlockFromFileName(LPCSTR name);
TEMPID TempBlockFromHandle(HMMIO handle);
// 0 for a null pointer.
TEMPID TempBlockFromMemory(DWORD base, void* pointer, DWORD size);
// A block that is `size` bytes of the source's file from the source's base + `offset`; 0 for a
// memory block.
TEMPID TempBlockWindow(TEMPID id, DWORD offset, DWORD size);
// One more reference; 0 when the block has TEMP_MAX_REFS already.
TEMPID TempBlockAddRef(TEMPID id);
// Drops one reference; the last one deletes a temporary file and frees the id.
void TempBlockFree(TEMPID id);
// The block as a handle: mode 0 reads, another mode reads and writes (temporary files only).
// A window's handle starts at the window's first byte. Null for memory blocks.
HMMIO TempBlockOpen(TEMPID id, int mode);
// As TempBlockOpen for a file block (*outIsFile TRUE); for a memory block its pointer, with its
// base word in *outBase (optional).
uintptr_t TempBlockOpenEx(TEMPID id, int mode, DWORD* outBase, BOOL* outIsFile);
// The file name of a temporary or named file block, cut to `size` - 1 bytes; 0 for the others.
int TempBlockGetName(TEMPID id, LPSTR buffer, int size);
// The whole file's length for file blocks (-1 when it cannot be opened), a handle block's
// window size or length, a memory block's size.
LONG TempBlockSize(TEMPID id);
int TempBlockSetUserValue(TEMPID id, DWORD value);
int TempBlockGetUserValue(TEMPID id, DWORD* value);
// Gives a temporary file the destination name (replacing a file there in one step) and frees
// the block; *id becomes 0. 1 on success; on failure the destination is left as it was.
int TempBlockSaveAs(LPCSTR destination, TEMPID* id);

// Handle calls, each under the manager's lock.
LONG TempFileSeek(HMMIO handle, LONG offset, int origin);  // flushes first
LONG TempFileWrite(HMMIO handle, const char* buffer, LONG count);
LONG TempFileRead(HMMIO handle, char* buffer, LONG count);
int TempFileClose(HMMIO handle);
// The length, found by seeking to the end and back.
LONG TempFileLength(HMMIO handle);
int TempFileExists(LPCSTR name);

// The manager's I/O procedure. Its handle state: adwInfo[0] the block word (id in bits 0-15,
// kind in 16-23, window flag in 24-31), adwInfo[1] the handle on the real file, adwInfo[2] the
// window's base, dwReserved1 its size, lDiskOffset the absolute position in the real file.
LRESULT TempIoProc(MMIOINFO* info, UINT msg, LPARAM param1, LPARAM param2);
