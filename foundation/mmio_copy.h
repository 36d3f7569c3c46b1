// Copies between multimedia file handles and by file name, and file sizes by name.
#pragma once
#include "platform/mmio/mmio.h"

// Moves `count` bytes from the source's position to the destination's; 1 when all of them
// moved, 0 for a count of 0, when no buffer can be had or a transfer falls short.
int MmioCopyBytes(HMMIO destination, HMMIO source, LONG count);
// The whole source from its start to the destination's start; 0 for an empty source.
int MmioCopyFile(HMMIO destination, HMMIO source);
// 1 when the source was copied to a new or emptied destination; 0 for names equal without
// regard to case (nothing is opened then) or when a step fails.
int FileCopyByName(LPCSTR destination, LPCSTR source);
// The length of the file, -1 when it cannot be opened.
LONG FileSizeByName(LPCSTR name);
