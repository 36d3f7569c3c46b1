// The commands that turn objects into pixels: the selected objects combined into one new
// object, cut down to the mask, or merged into the base image (the selected ones or all). A
// failed or cancelled run leaves the document as it was. Owned as command.h says.
#pragma once
#include <cstdint>
#include <vector>

#include "document/commands/object_command.h"

// Run flag of a caller that runs these commands as steps of its own work and shows the
// progress itself: the document's progress display goes to mode 3 and no phases are set.
inline constexpr int RUN_CALLER_PROGRESS = 0x20;

// The selected objects, with their opacity, masks and merge modes, rendered into one new object
// in the place, and with the id, of the topmost of them, which alone is selected afterwards.
class CCombineToNewObjectCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CCombineToNewObjectCommand)
 public:
  using CObjectCommand::CObjectCommand;
  // An object is selected and more than one group.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  bool Prepare() override;
  // Warning 2046 and 0 while the selected objects disagree on their channel caches; 0 when out
  // of memory (reported) or cancelled.
  int Do() override;
  void Done(int result) override;
  void Commit() override;
};

// Every selected object cut down to the document's mask: its images to the part inside the
// mask's rect and the mask merged into its own. Objects left without a visible pixel go; in
// object mode only the topmost selected object's mask takes the mask in.
class CClipObjectsToMaskCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CClipObjectsToMaskCommand)
 public:
  using CObjectCommand::CObjectCommand;
  // An object is selected and the document has a mask.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  bool Prepare() override;
  // 0 when out of memory (reported) or cancelled.
  int Do() override;
  void Done(int result) override;
  void Commit() override;

  int32_t mergeModeFlag = 0;  // 1: the mask taken in inverted
};

// The selected objects, or with `mergeAll` every object, composited into the base image in
// turn and taken out of the list. The undo gives back the objects, with the selection they had,
// and the base image's pixels.
class CMergeIntoBaseCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CMergeIntoBaseCommand)
 public:
  CMergeIntoBaseCommand(CImageDocument* document, int32_t mergeAll);
  // The document may be edited and holds an object above the base.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  bool Prepare() override;
  // 0 when out of memory (reported), cancelled or nothing is selected.
  int Do() override;
  void Done(int result) override;
  void Commit() override;

  int32_t mergeAll;

 private:
  std::vector<int32_t> m_unselectedIds;  // with mergeAll: the objects selected for the run
};
