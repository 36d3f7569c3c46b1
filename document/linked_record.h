// A document record over an area of a linked image: made from the area, its changes written
// back into the whole image, and the whole image as a record of its own for a save.
#pragma once

struct DocRecord;
struct LinkedImage;

// A new record over a copy of the linked image's area, holding the linked image (which it then
// owns) and not modified; null when the area cannot be made or read.
DocRecord* DocFromLinkedImage(LinkedImage* linked);
// Writes a modified record's image back into its linked image; 1 on success or when there is
// nothing to write, 0 when the write fails.
int DocWriteBackLinked(DocRecord* record);
// A record over the whole image of a linked record (its area written back first), with the
// record's name, format, texts and resolution, for writing the whole image to a file; null
// when the write-back fails or the image cannot be loaded. Released only by
// LinkedImageReleaseWhole, which leaves the full image and its palette to the linked image.
DocRecord* LinkedImageWholeRecord(DocRecord* record);
void LinkedImageReleaseWhole(DocRecord* record, DocRecord** whole);
