// A document record made over a frame sequence, showing one of its frames, and the showing of
// another frame in it.
#pragma once
#include <cstdint>

struct DocRecord;
struct FrameSeq;
struct ImageHeader;

// A record whose base node shows frame `number` of the sequence through a header of its own over
// the frame's pixels (with a copy of its palette), the sequence attached. Null when the frame or
// the record cannot be made; the sequence is then still the caller's.
DocRecord* DocFromFrameSeq(FrameSeq* seq, int32_t number);
// The image (the record's from now) in place of the base node's bitmap, which is freed; the
// record's mask stays attached to the base.
void DocReplaceBaseBitmap(DocRecord* record, ImageHeader* image);
// The base node of the record shows the image (the sequence's current frame) through a header
// of its own, and every view is drawn again. 0 when the header cannot be made.
int DocShowFrameImage(DocRecord* record, const ImageHeader* image);
