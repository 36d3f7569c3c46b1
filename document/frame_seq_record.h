// A document record made over a frame sequence, showing one of its frames.
#pragma once
#include <cstdint>

struct DocRecord;
struct FrameSeq;

// A record whose base node shows frame `number` of the sequence through a header of its own over
// the frame's pixels (with a copy of its palette), the sequence attached. Null when the frame or
// the record cannot be made; the sequence is then still the caller's.
DocRecord* DocFromFrameSeq(FrameSeq* seq, int32_t number);
