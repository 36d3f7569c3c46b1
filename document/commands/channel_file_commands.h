// A saved mask channel as an image file: written as a grey picture through the export driver,
// and a picture the filter layer opens read into a new channel (a grey copy of document size).
// Each records itself (116 and 115) and remembers the file's path for the next mask file
// dialog. Neither keeps undo data. Made with new on a document; see CCommand for who owns them.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "document/commands/mask_file_commands.h"
#include "platform/ole/dispatch.h"

inline constexpr DISPID AUTO_ID_CHANNEL_LOAD = 115;
inline constexpr DISPID AUTO_ID_CHANNEL_SAVE = 116;

class CChannelSaveCommand : public CImageCommand {
  DECLARE_DYNAMIC(CChannelSaveCommand)
 public:
  CChannelSaveCommand(CImageDocument* document, int32_t index);
  bool CanRepeat() override { return false; }
  // The save dialog over the remembered mask file path, the format and option the record has.
  bool AskParameters() override;
  void Commit() override;
  // The export's result (false without a channel at the index); the path is remembered only
  // when the file was written.
  int Do() override;

  char path[MAX_PATH] = {};
  int32_t formatId = 0;
  int32_t option = 0;
  int32_t index;
};

class CChannelLoadCommand : public CMaskFileLoadCommand {
  DECLARE_DYNAMIC(CChannelLoadCommand)
 public:
  explicit CChannelLoadCommand(CImageDocument* document, const char* path = "");
  // Whether a channel was added; false when no file came in.
  int Do() override;
  void Done(int result) override;
};
