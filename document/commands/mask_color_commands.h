// The two mask commands that widen the mask to pixels of like colour in the composite of the
// visible objects, under the magic wand's tolerance and anti-aliasing settings, kept to the
// objects being edited: by colour grows the mask's own areas (each joined area), similar
// colours selects every pixel of the colours along the mask's outline. Recorded without
// arguments as 13 and 14. Made with new; see CCommand for who owns them.
#pragma once
#include "document/commands/mask_command.h"
#include "tools/tool_state.h"

inline constexpr DISPID AUTO_ID_MASK_BY_COLOR = 13;
inline constexpr DISPID AUTO_ID_MASK_SIMILAR = 14;

// What both share: the composite rebuilt of the visible objects for the run (the record's scope
// put back after), the undo record of the whole mask, the anti-aliasing spread and the end.
class CMaskColorCommand : public CMaskCommand {
  DECLARE_DYNAMIC(CMaskColorCommand)
 public:
  CMaskColorCommand(CImageDocument* document, CImageView* view, UINT undoTextId, DISPID id);
  // The wand's settings are taken here, on the thread that runs the tools.
  bool Prepare() override;
  void Commit() override;
  int Do() override;
  void Done(int result) override;

 protected:
  // Widens the record's mask from the composite; its success. Failures are reported.
  virtual int Select(DrawContext* ctx, DocRecord* record, ImageHeader* composite) = 0;

  UINT undoTextId;
  DISPID dispatchId;
  ToolState wand{};  // a copy of the settings: the images it points to are not the command's
};

// The mask's areas grown by the wand over the composite, within the objects being edited.
class CMaskColorCommand5158 : public CMaskColorCommand {
  DECLARE_DYNAMIC(CMaskColorCommand5158)
 public:
  CMaskColorCommand5158(CImageDocument* document, CImageView* view);

 protected:
  int Select(DrawContext* ctx, DocRecord* record, ImageHeader* composite) override;
};

// Every pixel of the colours under the mask's outline, within the objects being edited.
class CMaskColorCommand5159 : public CMaskColorCommand {
  DECLARE_DYNAMIC(CMaskColorCommand5159)
 public:
  CMaskColorCommand5159(CImageDocument* document, CImageView* view);

 protected:
  int Select(DrawContext* ctx, DocRecord* record, ImageHeader* composite) override;
};
