// A document's sequence of frames (an animation or a multi-page file): every frame in a
// temporary image store of its own, only the current one open, its image a strip image over
// the frame's mapped file (so edits go straight into it). The record's base node shows the
// frame through a header of its own over the same pixels; the sequence owns its image, the
// stores, the mapping and the info block, and is freed after the record's nodes.
#pragma once
#include <cstdint>

#include "foundation/temp_storage.h"
#include "platform/base/types.h"

class CImageDocument;
struct ImageHeader;
struct PaletteRec;

inline constexpr int FRAME_INFO_BYTES = 36;
// The format that holds a sequence of frames (the GIF animation), which a new sequence and a
// document made a sequence take and a partly read sequence is saved back in.
inline constexpr int16_t FRAME_SEQUENCE_FORMAT = 1558;
inline constexpr UINT FRAME_STR_NO_STORAGE = 2044;

struct FrameSeq {
  int32_t frameCount;
  int32_t current;       // index of the current frame
  TEMPID* frameBlocks;   // one store a frame, in frame order
  HANDLE file;           // the current frame's store while it is open
  void* mappedView;
  ImageHeader* image;    // the current frame image, reused while the size matches
  int32_t playing;
  CImageDocument* document;
  int32_t firstNumber;   // the number of the first frame
  int32_t rangeTotal;    // frame counts of the file range read
  int32_t rangeMark;
  int32_t partial;       // only a range of the file's frames is held
  void* info;            // FRAME_INFO_BYTES of the file layer, or null
  int32_t frameDelay;    // milliseconds each frame shows, as the file gives them
};

inline int32_t FrameSeqIndexOf(const FrameSeq* seq, int32_t number) { return number - seq->firstNumber; }
inline int32_t FrameSeqNumberOf(const FrameSeq* seq, int32_t index) { return index + seq->firstNumber; }
inline int32_t FrameSeqCurrentNumber(const FrameSeq* seq) { return seq->current + seq->firstNumber; }
// Sets the current frame without opening it.
inline void FrameSeqSetCurrentNumber(FrameSeq* seq, int32_t number) { seq->current = number - seq->firstNumber; }

// A sequence of `count` frames (at least 1) without stores yet; null after a report of code
// 1000.
FrameSeq* FrameSeqNew(int32_t count);
// A sequence of `count` frames of the type, palette (copied into each store) and size, each
// frame's store filled with the paper colour when `fill` is set, none of them open. The room
// for all frames is proved first by one trial store of their whole size (64-bit, so that no
// count or size wraps round). Null with message 2044 shown when the stores do not fit.
FrameSeq* FrameSeqCreate(int32_t count, int32_t type, const PaletteRec* palette, int32_t width,
                         int32_t height, int fill);
// Frees the current frame image, closes its store, releases every store and the info block's
// store, and nulls the pointer.
void FrameSeqFree(FrameSeq** seq);
// A new store (header only) of the type, palette and size for the frame of the number, in
// place of its old one; its file name goes to the buffer. 0 with message 2044 shown when there
// is no room, or for a number outside the sequence.
int FrameSeqStoreFrame(FrameSeq* seq, int32_t number, int32_t type, const PaletteRec* palette,
                       int32_t width, int32_t height, LPSTR name, int size);
// Makes the frame current (a number below the first opens the last, one past the end wraps
// round) and answers its image, or null when its store cannot be read.
ImageHeader* FrameSeqGoTo(FrameSeq* seq, int32_t number);
// Puts `n` (at least 1) new frames before the frame of the number (one past the last: after
// it), each in the paper colour or, with `copyCurrent`, a copy of the current frame; the current
// frame stays current. 0, the sequence as it was, when there is no room (message 2044 shown) or
// a store fails.
int FrameSeqInsertBlankFrames(FrameSeq* seq, int32_t n, int copyCurrent, int32_t number);
// Puts copies of all frames of `other` (still the caller's) before the frame of the number, as
// above; frames of another type or size than this sequence's are scaled smoothly to its size
// and converted to its type (to a palette with dithering). 0 after a report of code 1000 when
// a copy fails.
int FrameSeqInsertFrames(FrameSeq* seq, FrameSeq* other, int32_t number);
// A sequence of `count` frames, each a copy of the image (type, size and a copy of its
// palette); null when the stores do not fit (message 2044) or a copy fails (code 1000).
FrameSeq* FrameSeqFromImage(int32_t count, ImageHeader* image);
// Takes the frames first .. last out: into a new sequence at *removed (the caller's) when it is
// given, else released. A current frame in the range gives way to the one after it (before it
// at the end). Refused (0) for a range outside the sequence or one that would leave no frame.
int FrameSeqDeleteFrames(FrameSeq* seq, int32_t firstNumber, int32_t lastNumber, FrameSeq** removed);
// Moves the frames first .. last before the frame of the target number (one past the last: to
// the end), the first moved frame made current. Refused (0) for a target inside the range or a
// range outside the sequence.
int FrameSeqMoveFrames(FrameSeq* seq, int32_t firstNumber, int32_t lastNumber, int32_t targetNumber);
// Unmaps and closes the current frame's store.
void FrameSeqCloseCurrent(FrameSeq* seq);

// A frame opened beside the current one, which stays current and open (views may be drawing it).
struct FrameOpened {
  HANDLE file;
  void* view;
  ImageHeader* image;  // null for the current frame, whose image is the sequence's own
};
// The image of the frame of the number (inside the sequence): the current frame's own image, or
// any other frame's store mapped into `opened`. Null when the number lies outside the sequence or
// the store cannot be read. FrameSeqCloseOpened closes what was opened.
ImageHeader* FrameSeqOpenFrame(FrameSeq* seq, int32_t number, FrameOpened* opened);
void FrameSeqCloseOpened(FrameOpened* opened);
// Keeps a copy of the file layer's info block; 0 after a report of code 1000.
int FrameSeqSetInfo(FrameSeq* seq, const void* block);
const void* FrameSeqGetInfo(const FrameSeq* seq);
// A sequence that held a range of a file holds it all from now: numbers from 1. 1.
int FrameSeqResetRange(FrameSeq* seq);
