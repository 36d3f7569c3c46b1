// The base of the commands a mouse tool leaves behind: the command bound to a tool object and
// to the identity of that tool (its id, variant and brush type), which a replay selects again
// when the command has lost its tool. The tool is never owned. Tool commands call their live
// tool back, so they always run in the foreground. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "platform/base/types.h"

class CCommandTool;

class CToolCommand : public CCommand {
  DECLARE_DYNAMIC(CToolCommand)
 public:
  // With a tool, its id, variant id and brush type are taken from its tool state.
  CToolCommand(CImageDocument* document, CCommandTool* tool);
  explicit CToolCommand(CCommandTool* tool) : CToolCommand(nullptr, tool) {}

  // The background flag is dropped: the run calls the live tool.
  int Run(int flags) override;
  // Without a tool: 0 on a busy document; else the recorded tool is made current and taken.
  // Then the tool takes image points and, for a command that is not undoable, makes no undo
  // record of its own; the floating object is merged.
  bool Prepare() override;
  // A tool's own undo record becomes the command's (a mask edit's record of the mask first,
  // kept only for a success); the tool records strokes again and is forgotten unless
  // RUN_NO_PUSH; success marks the record modified.
  void Done(int result) override;
  // Moves the recorded geometry so that its reference point lies at `point`; nothing here.
  virtual void MoveTo(POINT point);

  CCommandTool* tool = nullptr;
  int toolId = 0;
  int brushType = 0;
  int variantId = 0;

 protected:
  // The tool replays: it records nothing. 1.
  int BeginReplay();
  // The identity of the tool's state.
  void TakeIdentity(const CCommandTool* from);
};

// To the nearest integer, halves away from zero.
int32_t ToolRoundHalfAway(double value);
// A point a script gave (y down, scaled by the document's replay factors) in image
// coordinates of `unit` (1 for pixels, 256 for 1/256 pixel).
POINT ToolScriptToImage(const CImageDocument* document, int32_t x, int32_t y, int32_t unit);
