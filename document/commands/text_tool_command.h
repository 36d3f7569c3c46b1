// The text tool's command: a text (UTF-8, carriage returns break lines) and the image point it
// is anchored at, rendered by the tool as a new object of the paint colour, in place of the
// text object it was edited from when there is one; undone by the object list as it was.
// Recorded as two history entries: the paint colour and the tool's text settings (call 77),
// then the text and its place (call 78), after the selection and delete of the object it
// replaces. GUI thread only.
#pragma once
#include <string>

#include "document/commands/tool_command.h"
#include "platform/ole/dispatch.h"
#include "raster/rect.h"

inline constexpr DISPID AUTO_ID_TEXT_SETTINGS = 77;
inline constexpr DISPID AUTO_ID_PLACE_TEXT = 78;
inline constexpr UINT TEXT_TOOL_UNDO_TEXT = 7947;

struct ToolState;
class CRecordingDriver;

// Records the text tool's settings of the state (call 77): its size, weight, italics,
// alignment, face, underline, anti-aliasing and spacings.
void RecordTextSettings(CRecordingDriver* recorder, const ToolState* state);

class CToolCommand34524 : public CToolCommand {
  DECLARE_DYNAMIC(CToolCommand34524)
 public:
  CToolCommand34524(CImageDocument* document, CCommandTool* tool, std::string text,
                    POINT anchor);

  // A script's point (y down) into image pixels.
  void ApplyArguments() override;
  // The tool's text settings, then the text, each committed as an entry of its own.
  void Commit() override;
  // Keeps the object list, then the tool renders the text and the object it replaces goes:
  // the tool's answer.
  int Do() override;
  void Done(int result) override;
  bool CanRepeat() override { return false; }

  std::string text;
  POINT anchor;
  int32_t replaces = 0;  // the id of the object the text takes the place of; 0 for none
  RectL changed = {0, 0, -1, 0};
};

