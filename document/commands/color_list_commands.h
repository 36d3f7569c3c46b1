// Selecting by a list of colours: up to 50 slots, each a colour with its tolerances, pick every
// pixel of the image (or of the editable objects' composite) near one of the enabled colours,
// or the pixels out of the printable gamut instead; the result is combined into the mask by the
// mask mode or kept as a new mask channel. The selection command does the work and owns its
// result; the mask and channel commands run it and record themselves (dispatch 161 or 258, one
// 127 a slot, then 315). Made with new; see CCommand.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "document/commands/command.h"
#include "document/mask_channel_list.h"
#include "platform/ole/dispatch.h"

struct DrawContext;
struct ImageHeader;

inline constexpr DISPID AUTO_ID_COLOR_LIST_MASK = 161;
inline constexpr DISPID AUTO_ID_COLOR_LIST_ENTRY = 127;
inline constexpr DISPID AUTO_ID_COLOR_LIST_END = 315;
inline constexpr DISPID AUTO_ID_COLOR_LIST_CHANNEL = 258;
inline constexpr int COLOR_LIST_SLOTS = 50;
inline constexpr int32_t COLOR_LIST_OUT_OF_GAMUT = 10;

// One slot: the tolerances in percent, A of every channel in the image's own model, B of the
// hue's circle, C of saturation and D of brightness.
struct ColorListEntry {
  int32_t enabled;
  ColorRec color;
  int32_t tolerance[4];
};

// A new slot: disabled, black (model 5, kind 5), every tolerance 10.
ColorListEntry ColorListEntryNew();

// The mask (8-bit, of the source's size) of the source's pixels near the enabled slots, compared
// by the model choice (0 the image's model, 1 HSB, 2 hue, 3 saturation, 4 brightness), the
// listed colours when `inside` is 1 and the others when 0; for the out-of-gamut kind the gamut
// mask instead. The enabled slots are counted into `enabledCount`; a list without one writes
// nothing and answers 0, as a failing engine does.
int ColorListRangeMask(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorListEntry* slots, int32_t modelChoice, int32_t rangeParam,
                       int32_t inside, int32_t selectKind, int32_t* enabledCount);

// Builds the selection: a mask image of the source's size.
class CColorListSelectCommand : public CImageCommand {
  DECLARE_DYNAMIC(CColorListSelectCommand)
 public:
  using CImageCommand::CImageCommand;
  ~CColorListSelectCommand() override;
  // 1 with `selection` made; 0 for a list without enabled slot or when an image fails.
  int Do() override;

  ColorListEntry slots[COLOR_LIST_SLOTS] = {};
  int32_t rangeParam = 0;   // softness in percent
  int32_t modelChoice = 0;  // 0 the image's model, 1 HSB, 2 hue, 3 saturation, 4 brightness
  int32_t gamutParam = 0;   // 1 selects the pixels in the ranges (or in the gamut), 0 the others
  int32_t enabledCount = 0;
  ImageHeader* selection = nullptr;
  int32_t selectKind = 0;  // 0 the list, COLOR_LIST_OUT_OF_GAMUT
};

// What the list commands share: the slots and the selection's words, recorded slot by slot
// between their own first call and dispatch 315, and the selection they run.
class CColorListCommand : public CDocCommand {
  DECLARE_DYNAMIC(CColorListCommand)
 public:
  explicit CColorListCommand(CImageDocument* document);
  bool Prepare() override { return MergeFloating(); }

  ColorListEntry slots[COLOR_LIST_SLOTS];
  int32_t rangeParam = 0;
  int32_t modelChoice = 0;
  int32_t gamutParam = 0;
  int32_t selectKind = 0;

 protected:
  // One call 127 for each enabled slot of a list, then 315.
  void RecordSlots();
  // The selection command run on the slots and words; null when it failed (or for no memory,
  // reported). The caller deletes it.
  CColorListSelectCommand* Select();
};

// Combines the selection into the mask by the mask mode (33276 added, 33277 taken away, 33278
// exclusive, any other value a new mask), undoably.
class CColorListMaskCommand : public CColorListCommand {
  DECLARE_DYNAMIC(CColorListMaskCommand)
 public:
  explicit CColorListMaskCommand(CImageDocument* document);
  // Editable, colour mode neither 3 nor 6, editing the image, an object visible.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  // The list dialog over the slots and words; true for OK.
  bool AskParameters() override;
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  int32_t maskMode;
};

// Keeps the selection as a new mask channel, under the name when one is given (dispatch 258).
// An interactive run asks the name. Keeps no undo data.
class CColorListChannelCommand : public CColorListCommand {
  DECLARE_DYNAMIC(CColorListChannelCommand)
 public:
  using CColorListCommand::CColorListCommand;
  bool AskParameters() override;
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  char channelName[MASK_CHANNEL_NAME_BYTES + 1] = {};
};

// The dialog in which the mask command asks its list, installed by the dialogs' library above
// (or by a test): 1 for OK. Without one the command is cancelled.
using ColorListDialogRunner = int (*)(CColorListMaskCommand* command);
// Answers the runner installed before.
ColorListDialogRunner ColorListSetDialogRunner(ColorListDialogRunner runner);
