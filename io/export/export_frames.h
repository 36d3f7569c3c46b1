// A record's frame sequence written as the pages of one file, in frame order: the frame the
// record shows as the record draws it, every other frame from its store with the record's
// objects drawn over it, and the file's frames the sequence does not hold around them.
#pragma once
#include <cstdint>

struct DocRecord;
struct FilterRequest;
struct FrameSeq;
struct ImageHeader;

// Hands every frame to the module begun on the request, the request's pageCount set; `shown` is
// the record's current frame as it is to be written (its objects drawn over it), or null for the
// base image as it is. A sequence that holds only a range of its file's frames goes out between
// the file's frames before and after that range, read from the record's file. 1 when every
// frame went out.
int ExportFrames(DocRecord* record, FilterRequest* request, ImageHeader* shown);
// After the file written is the record's: the held frames stand for its frames from the first
// held number on, out of `pageCount`.
void ExportFramesSaved(FrameSeq* seq, int32_t pageCount);
