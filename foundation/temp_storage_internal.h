// The temporary storage manager's tables, shared by the block operations and the I/O
// procedure. Everything here is used under the manager's lock.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/temp_storage.h"

struct TempBlock {
  uint32_t id;
  uint32_t refs;
  uint8_t kind;
  uint8_t window;
  union {
    char chars[4];   // a temporary file: the four name characters
    char* fileName;  // a named file: its name (owned)
    HMMIO handle;    // an open handle (the caller's)
    void* memory;    // a memory buffer (the caller's)
  } name;
  uint32_t folder;  // a temporary file: its folder
  DWORD user;
  DWORD base;  // a window's first byte in the file; a memory block's base word
  DWORD size;  // a window's length; a memory block's size
};

// A temporary folder: its path ends in the file name template, whose last eight characters are
// four placeholders and ".tmp"; untouched, it names the folder's test file.
struct TempFolder {
  uint32_t nameOffset;
  char path[MAX_PATH];
};

// The manager's lock for the scope of the object (re-entrant).
struct TempLock {
  TempLock();
  ~TempLock();
  TempLock(const TempLock&) = delete;
  TempLock& operator=(const TempLock&) = delete;
};

bool TempRunning();
// The instance number the manager started with.
uint32_t TempInstanceNumber();
// A new record with the smallest free id, 1 reference and the kind, in its place in the table;
// its position, or -1 when the table is full or cannot grow.
int TempBlockNew(uint8_t kind, uint8_t window);
// Drops one reference of the record; the last one releases what the record holds (a temporary
// file is deleted) and removes the record. 0 when a step failed.
int TempBlockRelease(int position);
// The position of the block with the id, or -1.
int TempFindBlock(uint32_t id);
TempBlock* TempBlockAt(int position);
uint32_t TempFolderCount();
const TempFolder* TempFolderAt(uint32_t index);
// The file of a temporary file block with these name characters in folder `index`; empty for
// an index out of range.
std::string TempBlockFilePath(uint32_t folder, const char chars[4]);
// The free bytes of the folder of `path` when a file can be written there (or the folder made),
// else 0.
uint64_t TempFolderFreeSpace(LPCSTR path);
// Opens the real file behind a handle with the platform's standard procedure, unbuffered;
// with MMIO_CREATE the file is made exclusively (an existing file is never opened) and
// removed again when it then fails to open.
HMMIO TempOpenRealFile(LPCSTR path, DWORD flags);
// Prepares the multimedia information for opening the block.
void TempBlockInitInfo(MMIOINFO* info, const TempBlock& block);
