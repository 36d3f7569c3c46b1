// The undo record of an edit of the saved mask channels that code outside the channel commands
// makes: one channel's image kept whole and exchanged with the channel's at every toggle, or the
// channel the edit adds at the end of the list taken out and put back. The record owns what it
// keeps. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/undo_record.h"

struct MaskChannel;

class CMaskChannelUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CMaskChannelUndo)
 public:
  // `index` names the channel the edit changes; CHANNEL_UNDO_ADDED the one it adds at the end.
  CMaskChannelUndo(CImageDocument* document, const char* description, UINT descriptionId,
                   int32_t index);
  ~CMaskChannelUndo() override;
  // A copy of the channel's image, or the present number of channels; false without the channel
  // and after UndoOutOfMemory.
  bool Save() override;
  // The kept image and the channel's change places, or the added channel leaves the list (undo)
  // and comes back at its end (redo); the channels panel hears of it. False when the channel is
  // gone.
  bool Restore(int fromState) override;

  int32_t index;
  int32_t count = 0;                // the channels before the edit added one
  ImageHeader* kept = nullptr;      // a changed channel's other image
  MaskChannel* detached = nullptr;  // the added channel while the edit is undone
};

inline constexpr int32_t CHANNEL_UNDO_ADDED = -1;
