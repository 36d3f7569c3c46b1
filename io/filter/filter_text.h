// Small helpers of the filter layer: a text search in a buffer, a plain-file test and joined
// texts. Blocks come from the program's allocator (MemFree them).
#pragma once
#include <cstdint>

// The first place in the first `length` bytes of `buffer` where `text` starts whole, or null.
const uint8_t* MemFindText(const uint8_t* buffer, const char* text, int64_t length);

// True when `path` names an existing file that is not a folder.
bool FileIsPlainFile(const char* path);

// A new block holding the folder `first` and the name `second` joined by one separator (none
// added when `first` ends in one); null when memory runs out.
char* PathJoinAlloc(const char* first, const char* second);

// A copy of `text` in a new block; null for null or when memory runs out.
char* FltCopyText(const char* text);
