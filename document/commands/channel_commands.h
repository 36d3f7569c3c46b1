// The commands on the saved mask channels: the mask stored as a new channel, a channel loaded
// into the mask by the mask mode (the one undoable change), a channel deleted, replaced by the
// mask or renamed, and one channel, the mask or the image shown. Each records itself (128,
// 162, 92, 124, 91, 83). Made with new on a document; see CCommand for who owns them.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "document/mask_channels.h"
#include "platform/ole/dispatch.h"

inline constexpr DISPID AUTO_ID_CHANNEL_SHOW = 83;
inline constexpr DISPID AUTO_ID_CHANNEL_RENAME = 91;
inline constexpr DISPID AUTO_ID_CHANNEL_DELETE = 92;
inline constexpr DISPID AUTO_ID_CHANNEL_REPLACE = 124;
inline constexpr DISPID AUTO_ID_MASK_TO_CHANNEL = 128;
inline constexpr DISPID AUTO_ID_CHANNEL_TO_MASK = 162;

// A text field of a channel command: a name of up to 40 characters, so that one too long for
// a channel can be refused.
inline constexpr int CHANNEL_NAME_FIELD = MASK_CHANNEL_NAME_BYTES + 1;

// The mask as a new channel; an empty name keeps the channel's numbered one. An interactive
// run asks the name.
class CMaskToChannelCommand : public CCommand {
  DECLARE_DYNAMIC(CMaskToChannelCommand)
 public:
  using CCommand::CCommand;
  bool IsEnabled() override;
  bool AskParameters() override;
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  char name[CHANNEL_NAME_FIELD] = {};
};

// The channel at the index into the mask by the mask mode; an interactive run takes the
// current mask mode. Refused while the mask is edited as an image.
class CChannelToMaskCommand : public CCommand {
  DECLARE_DYNAMIC(CChannelToMaskCommand)
 public:
  CChannelToMaskCommand(CImageDocument* document, int32_t index, int32_t mode);
  // The floating object is merged as a step of its own first, so that an undo gives it back.
  bool NeedsFloatingMerged() override { return true; }
  bool AskParameters() override;
  void Commit() override;
  bool BeginChange() override;
  int Do() override;
  void Done(int result) override;

  int32_t index;
  int32_t mode;
};

// Delete (kind 0) or replace by the mask (kind 1) the channel at the index.
class CChannelDeleteCommand : public CCommand {
  DECLARE_DYNAMIC(CChannelDeleteCommand)
 public:
  CChannelDeleteCommand(CImageDocument* document, int32_t index, int replace = 0);
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  int32_t index;
  int32_t replace;
  // The deleted channel was the one shown over the image.
  int32_t shownGone = 0;
};

class CChannelReplaceCommand : public CChannelDeleteCommand {
  DECLARE_DYNAMIC(CChannelReplaceCommand)
 public:
  CChannelReplaceCommand(CImageDocument* document, int32_t index)
      : CChannelDeleteCommand(document, index, 1) {}
};

// A name of 40 characters or more is refused and the old one stays.
class CChannelRenameCommand : public CCommand {
  DECLARE_DYNAMIC(CChannelRenameCommand)
 public:
  CChannelRenameCommand(CImageDocument* document, int32_t index, const char* name);
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  char name[CHANNEL_NAME_FIELD] = {};
  int32_t index;
};

// Number -1 shows every colour channel, 0 .. c - 1 colour channel n alone, c the mask as an
// image (when there is a mask or it is edited), the numbers after it the mask channels in list
// order; any other number fails. A following show replaces its history entry.
class CChannelShowCommand : public CCommand {
  DECLARE_DYNAMIC(CChannelShowCommand)
 public:
  CChannelShowCommand(CImageDocument* document, int32_t number);
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  int32_t number;
};
