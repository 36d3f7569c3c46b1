// The commands on the masks of the selected objects: feather them, threshold them to hard
// edges, write them into the objects' own images, and repair the areas they mark. Each keeps
// the object list for undo and changes every selected object or none of them. Owned as
// command.h says.
#pragma once
#include <cstdint>

#include "document/commands/object_command.h"

struct DrawContext;
struct ImageHeader;
struct ObjectNode;

// The run shared by the members: the selected objects' new images worked out on copies, with
// one progress phase each, and taken in only when every object succeeded.
class CObjectMaskCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CObjectMaskCommand)
 public:
  CObjectMaskCommand(CImageDocument* document, UINT undoTextId);
  int Do() override;
  void Done(int result) override;

 protected:
  // The copy of the node's image the member changes: its mask or its bitmap. Objects without a
  // mask are left alone.
  virtual bool ChangesBitmap() const { return false; }
  // The member's change of the copy; 0 stops the run with nothing changed.
  virtual int Change(DrawContext* ctx, ObjectNode* node, ImageHeader* copy) = 0;

  UINT undoTextId;
};

// Enabled with a selection in any colour mode but black and white.
bool CanEditObjectMasks(CImageDocument* document);

// The masks' edges feathered by `featherCount` pixels with the profile `featherMode` (0 for
// string 6408, 1 for 6409); a replay scales the count by the document's smaller factor.
class CFeatherObjectsCommand : public CObjectMaskCommand {
  DECLARE_DYNAMIC(CFeatherObjectsCommand)
 public:
  explicit CFeatherObjectsCommand(CImageDocument* document);
  bool IsEnabled() override { return CanEditObjectMasks(document); }
  void LoadSettings() override;
  bool AskParameters() override;
  void ApplyArguments() override;
  void Commit() override;
  void SaveSettings() override;

  int32_t featherCount = 20;
  int32_t featherMode = 0;

 protected:
  int Change(DrawContext* ctx, ObjectNode* node, ImageHeader* copy) override;
};

// Every mask byte below `thresholdLevel` (1..255) becomes 0, every other 255.
class CThresholdObjectMasksCommand : public CObjectMaskCommand {
  DECLARE_DYNAMIC(CThresholdObjectMasksCommand)
 public:
  explicit CThresholdObjectMasksCommand(CImageDocument* document);
  bool IsEnabled() override { return CanEditObjectMasks(document); }
  void LoadSettings() override;
  bool AskParameters() override;
  void Commit() override;
  void SaveSettings() override;

  int32_t thresholdLevel = 1;

 protected:
  int Change(DrawContext* ctx, ObjectNode* node, ImageHeader* copy) override;
};

// The mask's levels written into every channel of the object's own image: `polarity` 0 turns
// what the mask leaves out white, 1 black. Objects without a mask stay as they are.
class CMaskToImageCommand : public CObjectMaskCommand {
  DECLARE_DYNAMIC(CMaskToImageCommand)
 public:
  CMaskToImageCommand(CImageDocument* document, int polarity);
  // A selection in any colour mode but black and white and paletted.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  void Commit() override;

  int32_t polarity;

 protected:
  bool ChangesBitmap() const override { return true; }
  int Change(DrawContext* ctx, ObjectNode* node, ImageHeader* copy) override;
};

// The pixels of each object's bitmap where its mask is set rewritten from the colours around
// them, `repairStrength` (1..100) pixels in from the mask's edge. A failure shows error 2074.
class CRepairObjectAreasCommand : public CObjectMaskCommand {
  DECLARE_DYNAMIC(CRepairObjectAreasCommand)
 public:
  explicit CRepairObjectAreasCommand(CImageDocument* document);
  void LoadSettings() override;
  bool AskParameters() override;
  void Commit() override;
  void SaveSettings() override;

  int32_t repairStrength = 10;

 protected:
  bool ChangesBitmap() const override { return true; }
  int Change(DrawContext* ctx, ObjectNode* node, ImageHeader* copy) override;
};
