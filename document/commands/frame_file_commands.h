// The commands that exchange a frame sequence with files: the frames of an image file put into
// the sequence (converted to its type and size), another range of the frames of the file a
// sequence was partly read from, the save of a partly read sequence as a whole one, and a
// single image made a one-frame sequence. Each is recorded with its dispatch id; the insert and
// the making of a sequence keep undo records. Made with new; see CCommand for who owns them.
#pragma once
#include <cstdint>

#include "document/commands/frame_commands.h"
#include "document/commands/open_file_command.h"
#include "document/commands/save_command.h"

inline constexpr UINT FRAME_STR_INSERT_FILE = 5188;
inline constexpr UINT FRAME_STR_MAKE_SEQUENCE = 7943;
inline constexpr DISPID AUTO_ID_FRAME_INSERT_FILE = 93;
inline constexpr DISPID AUTO_ID_FRAME_IMPORT = 267;
inline constexpr DISPID AUTO_ID_MAKE_FRAME_SEQUENCE = 295;
inline constexpr char FRAME_SEQUENCE_EXTENSION[] = ".gif";

class CFrameInsertFileCommand : public CFileCommand {
  DECLARE_DYNAMIC(CFrameInsertFileCommand)
 public:
  explicit CFrameInsertFileCommand(CImageDocument* document);
  bool IsEnabled() override { return CFrameCommand::CanRun(document); }
  // The open dialog, then dialog 12091 for where the frames go.
  bool AskParameters() override;
  // Merges the floating object and begins the file; a file of several frames is read whole
  // unless the open kind is 1.
  bool Prepare() override;
  void Commit() override;
  int Do() override;
  // On success the frames are drawn anew and the frame tabs, the panels and the tool follow.
  void Done(int result) override;
  int Execute() override { return CCommand::Execute(); }

  int32_t frameNumber = 0;
  int32_t before = 0;
};

class CFrameImportCommand : public CFrameCommand {
  DECLARE_DYNAMIC(CFrameImportCommand)
 public:
  using CFrameCommand::CFrameCommand;
  // The frame command's rule, and a sequence that holds a range of its file's frames only.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  // Offers to save changed frames first (message 1345), then the range in the file's frame
  // dialog (12120).
  bool AskParameters() override;
  void Commit() override;
  // A run that asked nothing saves the sequence into its file first; then the range is read
  // into the incoming record.
  int Do() override;
  // On success the read record replaces the document's.
  void Done(int result) override;

  int32_t saveFirst = 1;
  int32_t rangeStart = 0;
  int32_t rangeEnd = 0;
};

// Save As of a partly read sequence: numbered from 1, it becomes the whole of the new file.
class CFrameSaveWholeCommand : public CSaveCommand {
  DECLARE_DYNAMIC(CFrameSaveWholeCommand)
 public:
  explicit CFrameSaveWholeCommand(CImageDocument* document)
      : CSaveCommand(document, SAVE_KIND_SAVE_AS) {}
  bool IsEnabled() override { return CFrameImportCommand::CanRun(document); }
  int Do() override;
};

class CMakeFrameSequenceCommand : public CFrameCommand {
  DECLARE_DYNAMIC(CMakeFrameSequenceCommand)
 public:
  using CFrameCommand::CFrameCommand;
  // The document may be edited, has no sequence and is not shown through inks (mode 6).
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  void Commit() override;
  bool BeginChange() override;
  int Do() override;
  void Done(int result) override;
};
