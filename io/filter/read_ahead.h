// The picture file the program opens first, read ahead: its PNG decode starts on a thread of
// its own while the program starts up, and the first request that reads the same file takes
// it. The filter layer owns the decode and its copy of the file until a request takes them, or
// until they are dropped.
#pragma once
#include <cstdint>

struct FilterRequest;
struct PngReader;

// Starts the read-ahead of the file at `path` when it is a PNG file of up to 256 MiB; otherwise
// nothing, and the open that follows finds what is wrong with it. Replaces a read-ahead not
// taken.
void FltReadAheadStart(const char* path);
// Stops the read-ahead that no request took.
void FltReadAheadDrop();

// The host service of the PNG module: reads the request's picture through the read-ahead of
// its file (PngAheadRead's answer, then the read-ahead is gone), or HOST_PNG_NOT_AHEAD when
// there is none for that file.
int FltReadAheadPng(FilterRequest* request, uint32_t maxSide, const PngReader* reader);
