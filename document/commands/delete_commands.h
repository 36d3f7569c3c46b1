// The ways the Edit menu's Delete takes the selected area away: clearing it to the paper
// colour, deleting the masked area together with the mask, deleting the floating object and
// discarding a pending paste. Each records itself (ids 37, 268, 269, 351). Made with new on a
// document; see CCommand for who owns them. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/mask_command.h"

inline constexpr DISPID AUTO_ID_CLEAR = 37;
inline constexpr DISPID AUTO_ID_DELETE_MASKED_AREA = 268;
inline constexpr DISPID AUTO_ID_DELETE_FLOATING = 269;
inline constexpr DISPID AUTO_ID_CANCEL_PASTE = 351;

// The mask's bounds (the whole image without mask) painted with the paper colour through the
// mask, in every edit target; in object mode the active object loses the masked pixels.
class CClearCommand : public CDocCommand {
  DECLARE_DYNAMIC(CClearCommand)
 public:
  using CDocCommand::CDocCommand;
  void Commit() override;
  bool BeginChange() override;
  int Do() override;
  void Done(int result) override;

  RectL area = {0, 0, -1, 0};
};

// The masked area cleared as above, then the mask dropped; undo gives both back.
class CDeleteMaskedAreaCommand : public CMaskCommand {
  DECLARE_DYNAMIC(CDeleteMaskedAreaCommand)
 public:
  using CMaskCommand::CMaskCommand;
  void Commit() override;
  bool BeginChange() override;
  int Do() override;
  void Done(int result) override;

  RectL oldRect = {0, 0, -1, 0};
  int32_t objectChanged = 0;
};

// The floating object deleted and the mask parked; undo brings the object back.
class CDeleteFloatingCommand : public CDocCommand {
  DECLARE_DYNAMIC(CDeleteFloatingCommand)
 public:
  using CDocCommand::CDocCommand;
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  RectL rect = {0, 0, -1, 0};
};

// The pending paste discarded; the floating object stays. Keeps no undo record.
class CCancelPasteCommand : public CDocCommand {
  DECLARE_DYNAMIC(CCancelPasteCommand)
 public:
  using CDocCommand::CDocCommand;
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  void Commit() override;
  int Do() override;
  void Done(int result) override;
};
