// Playing a document's frame sequence: a background job steps through the frames, from the
// current one round and round, until the user stops it; the frame current at the stop is
// recorded as one go-to. The worker only paces the steps and reports their progress: each
// frame is made current and shown on the GUI thread, through a window of the command's own.
// Playing keeps no undo data and leaves the undo list alone. Made with new; see CCommand for
// who owns it.
#pragma once
#include <cstdint>
#include <vector>

#include "document/commands/frame_commands.h"

inline constexpr UINT FRAME_STR_PLAY = 275;
inline constexpr UINT FRAME_STR_ONE_VIEW = 2067;
inline constexpr UINT FRAME_STR_OTHER_PLAYING = 1334;

class CFramePlayCommand : public CFrameCommand {
  DECLARE_DYNAMIC(CFramePlayCommand)
 public:
  explicit CFramePlayCommand(CImageDocument* document);
  ~CFramePlayCommand() override;
  // The frame command's rule, and more than one frame.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  // Refused (message 2067) while the document has more than one view; while another
  // document plays, message 1334 asks whether to play this one as well.
  bool AskParameters() override;
  // Takes the run as committed, without a recording call of its own.
  void Commit() override;
  // Marks the sequence playing and puts the selected objects aside.
  bool Prepare() override;
  // A job of its own whatever the preferences say: without one there is nothing to stop it.
  int Execute() override;
  // The steps, until the job is asked to stop; 0 when a frame cannot be shown or there is no
  // worker.
  int Do() override;
  // The objects selected again, the frame current at the stop recorded, the sequence no longer
  // playing.
  void Done(int result) override;

  // On the GUI thread: the next frame current and shown; 1 + its place in percent of the
  // frames, or 0 when it cannot be shown.
  LRESULT ShowNextFrame();

 private:
  void ReleaseStepWindow();

  HWND stepWindow = 0;
  int32_t began = 0;  // this run set the sequence playing
  std::vector<int32_t> deselected;  // ids of the objects selected before the play
};
