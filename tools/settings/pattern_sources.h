// Where full-colour and vector patterns come from: the list of full-colour pattern files with
// its current entry, the defaults of a pattern source record, and the page rectangle a native
// drawing's RIFF header gives.
#pragma once
#include <cstdint>
#include <string>

#include "platform/base/types.h"
#include "platform/mmio/mmio.h"
#include "tools/settings/fill_records.h"

// The list's entries, held to this many (the count comes from an editable file).
inline constexpr int PATTERN_FILE_MAX = 1000;

int PatternFileCount();
int PatternFileCurrent();
// Makes the entry current; 1, or 0 for an index not in the list or a failed write.
int PatternFileSetCurrent(int index);
// Appends the file (a file of the fill folder by its bare name, any other by its full path);
// the new entry's index, -1 when the list is full or the write failed.
int PatternFileAdd(const char* path);
// Removes the entry, moving the later ones down; the current entry becomes 0 when it was the
// removed one and moves down with the others above it. 1, or 0 for an index not in the list.
int PatternFileRemove(int index);
// The entry's full path into `out` (`size` bytes); empty when the entry is missing. The length.
int PatternFilePath(int index, char* out, int size);

// The folder of pattern drawings, ending in '/': the installation's "PatternDrawingFolder" or
// the data folder's fills/drawings/.
std::string PatternDrawingFolder();
// Empties the list box and fills it with the names of the folder's drawings, in name order;
// their count.
int PatternDrawingList(HWND list);
// The full path of the list box's entry into `out` (`size` bytes); the length, 0 (empty) for
// an entry that is not there or a path that does not fit.
int PatternDrawingPath(HWND list, int index, char* out, int size);

// All zero, tiles of one inch and the rectangle 0, 500000, 500000, 0.
void PatternSourceInit(BitmapFillParams* params);

// Reads the RIFF form at the handle's position: the version its form type stands for (300
// only when `newOnly` is 0) and the bytes the form holds behind its type. 1, or 0 for
// anything but a RIFF form of a known type that lies within the file.
int RiffFormVersion(HMMIO file, uint32_t* remaining, int newOnly, int32_t* version, MMCKINFO* form);
// The page rectangle of a native drawing of version 501, 600 or 700 in 1/254000 inch. 1, or 0
// with `rect` unchanged.
int DrawingHeaderRead(const char* path, int32_t rect[4]);
