// The commands of the document's object modes: object mode proper (modes 1 and 2 together) on
// and off, the one-editable mode (mode 1) on and off, and a new empty object in object mode.
// Owned as command.h says.
#pragma once
#include "document/commands/object_command.h"

// Switches object mode proper: to `newFlags`, or with 0 to 0 when it is on and 3 when off.
class CPickObjectCommand : public CCommand {
  DECLARE_DYNAMIC(CPickObjectCommand)
 public:
  explicit CPickObjectCommand(CImageDocument* document, int newFlags = 0);
  // The document may be edited and an object is editable.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override;
  // False when the modes are `newFlags` already.
  bool Prepare() override;
  // Entering asks question 1363 while an object reaches outside the image (unless `askOutside`
  // is false); No answers 0.
  int Do() override;
  void Done(int result) override;
  void Commit() override;

  RectL changedArea = {0, 0, -1, 0};
  int32_t newFlags;
  // False for the run that an undo or redo makes: the user answered when the mode was entered.
  bool askOutside = true;

 protected:
  // An undo record of the modes with the text, when the command keeps undo data.
  void MakeModeUndo(UINT textId);
};

// Switches the one-editable mode: to `newFlags`, or with 0 to the other state of mode 1.
class CTogglePickObjectCommand : public CPickObjectCommand {
  DECLARE_DYNAMIC(CTogglePickObjectCommand)
 public:
  using CPickObjectCommand::CPickObjectCommand;
  // False when `newFlags` shares a mode with the present ones.
  bool Prepare() override;
  int Do() override;
  void Commit() override;
};

// A new empty object over the base image's bounds, like the topmost one, selected alone and
// the only editable one; only in object mode proper.
class CNewObjectCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CNewObjectCommand)
 public:
  using CObjectCommand::CObjectCommand;
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override;
  bool Prepare() override;
  int Do() override;
  void Done(int result) override;
  void Commit() override;
};
