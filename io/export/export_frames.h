// A record's frame sequence written as the pages of one file, in frame order: the frame the
// record shows as the record draws it, every other frame from its store with the record's
// objects drawn over it.
#pragma once

struct DocRecord;
struct FilterRequest;
struct ImageHeader;

// Hands every frame to the module begun on the request; `shown` is the record's current frame
// as it is to be written (its objects drawn over it), or null for the base image as it is. A
// sequence that holds only part of its file's frames is refused (the request's error code then
// FLT_ERR_NO_FORMAT): writing it would lose the others. 1 when every frame went out.
int ExportFrames(DocRecord* record, FilterRequest* request, ImageHeader* shown);
