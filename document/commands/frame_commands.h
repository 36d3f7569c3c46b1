// The commands on the frames of a document's frame sequence: insert blank or copied frames
// (dialog 12045), delete (12046) and move (12048) a range of frames, go to a frame by its number
// (12047), and the previous, next, first and last frame, whose target is fixed when they are
// made. Each is recorded with its dispatch id and keeps a frame undo record; a go-to to the
// frame already current changes nothing and keeps none. Go-to numbers follow the sequence's
// rules: below the first opens the last, past the end wraps round; the numbers of the other
// commands must lie in the sequence, and a delete leaves one frame at least. Made with new; see
// CCommand for who owns them.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "platform/ole/dispatch.h"

struct FrameSeq;

inline constexpr UINT FRAME_STR_INSERT = 5187;
inline constexpr UINT FRAME_STR_DELETE = 5189;
inline constexpr UINT FRAME_STR_MOVE = 5190;
inline constexpr UINT FRAME_STR_GOTO = 5208;
inline constexpr UINT FRAME_STR_NEXT = 5209;
inline constexpr UINT FRAME_STR_PREVIOUS = 5210;
inline constexpr UINT FRAME_STR_LAST = 5211;
inline constexpr UINT FRAME_STR_FIRST = 5212;

inline constexpr DISPID AUTO_ID_FRAME_GOTO = 53;
inline constexpr DISPID AUTO_ID_FRAME_INSERT = 54;
inline constexpr DISPID AUTO_ID_FRAME_DELETE = 55;
inline constexpr DISPID AUTO_ID_FRAME_MOVE = 56;
inline constexpr DISPID AUTO_ID_FRAME_LAST = 95;
inline constexpr DISPID AUTO_ID_FRAME_NEXT = 96;
inline constexpr DISPID AUTO_ID_FRAME_PREVIOUS = 97;
inline constexpr DISPID AUTO_ID_FRAME_FIRST = 98;

// The sequence of the document's record; null without one.
FrameSeq* FrameSequenceOf(const CImageDocument* document);
// The number of the sequence's last frame.
int32_t FrameLastNumber(const FrameSeq* seq);

class CFrameCommand : public CImageCommand {
  DECLARE_DYNAMIC(CFrameCommand)
 public:
  using CImageCommand::CImageCommand;
  // The document may be edited, its record has a sequence, edits go to the image (edit mode
  // 2) and every channel shows.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  // Always in the foreground: a frame change redraws the views and makes its undo record.
  int Execute() override { return CCommand::Execute(); }
  // On success the frames are drawn anew and the frame tabs, the panels and the tool follow.
  void Done(int result) override;

 protected:
  FrameSeq* Sequence() const;
};

class CFrameInsertCommand : public CFrameCommand {
  DECLARE_DYNAMIC(CFrameInsertCommand)
 public:
  // `before` 1: before the frame, 0: after it (also the dialog's default).
  CFrameInsertCommand(CImageDocument* document, int32_t before);
  bool AskParameters() override;
  void Commit() override;
  int Do() override;

  int32_t frameNumber = 0;
  int32_t count = 1;
  int32_t copy = 0;  // each new frame a copy of the current one
  int32_t before;
};

class CFrameCommand5189 : public CFrameCommand {
  DECLARE_DYNAMIC(CFrameCommand5189)
 public:
  using CFrameCommand::CFrameCommand;
  // The frame command's rule, and more than one frame.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  bool AskParameters() override;
  void Commit() override;
  int Do() override;

  int32_t first = 0, last = 0;
};

class CFrameCommand5190 : public CFrameCommand {
  DECLARE_DYNAMIC(CFrameCommand5190)
 public:
  using CFrameCommand::CFrameCommand;
  bool IsEnabled() override { return CFrameCommand5189::CanRun(document); }
  bool AskParameters() override;
  void Commit() override;
  int Do() override;

  int32_t first = 0, last = 0, destination = 0, before = 0;
};

class CFrameGotoCommand : public CFrameCommand {
  DECLARE_DYNAMIC(CFrameGotoCommand)
 public:
  // `nameId` names the command in the Undo item.
  CFrameGotoCommand(CImageDocument* document, UINT nameId);
  // The frame command's rule, and more than one frame.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  bool AskParameters() override;
  void Commit() override;
  int Do() override;
  bool BeginChange() override;

  int32_t target = 0;
  CString nameText;

 protected:
  DISPID recordId = AUTO_ID_FRAME_GOTO;
};

class CFramePrevCommand : public CFrameGotoCommand {
  DECLARE_DYNAMIC(CFramePrevCommand)
 public:
  explicit CFramePrevCommand(CImageDocument* document);
  // A frame before the current one.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  bool AskParameters() override { return true; }
};

class CFrameNextCommand : public CFrameGotoCommand {
  DECLARE_DYNAMIC(CFrameNextCommand)
 public:
  explicit CFrameNextCommand(CImageDocument* document);
  // A frame after the current one.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  bool AskParameters() override { return true; }
};

class CFrameFirstCommand : public CFrameGotoCommand {
  DECLARE_DYNAMIC(CFrameFirstCommand)
 public:
  explicit CFrameFirstCommand(CImageDocument* document);
  bool IsEnabled() override { return CFramePrevCommand::CanRun(document); }
  bool AskParameters() override { return true; }
};

class CFrameLastCommand : public CFrameGotoCommand {
  DECLARE_DYNAMIC(CFrameLastCommand)
 public:
  explicit CFrameLastCommand(CImageDocument* document);
  bool IsEnabled() override { return CFrameNextCommand::CanRun(document); }
  bool AskParameters() override { return true; }
};
