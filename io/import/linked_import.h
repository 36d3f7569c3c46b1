// Opening an image too large for memory: the whole image read band by band into a linked
// image's store, an area of it chosen, and that area as a new record holding the linked image.
#pragma once
#include <cstdint>

struct DocRecord;

// Reads the file of the size into a linked image and, with `ask`, warns and asks for its area
// (LinkedImageChooseArea), else takes the planned area (a script's call chooses another); the
// record of that area, named and typed as the file, or null when the file cannot be read
// (reported), no store can be made (reported) or the choice is cancelled.
DocRecord* ImportLinked(const char* path, int32_t width, int32_t height, int ask = 1);
