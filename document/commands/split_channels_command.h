// Splitting the image's channels into new grey documents: a command beside the whole-image
// family that uses its enable rule but not its engine, and never enters the undo list.
#pragma once
#include <cstdint>

#include "document/commands/command.h"

// The menu commands of the splits.
inline constexpr UINT CMD_ID_SPLIT_RGB = 33109;    // red, green, blue (Lab: its channels)
inline constexpr UINT CMD_ID_SPLIT_CMYK = 33110;
inline constexpr UINT CMD_ID_SPLIT_HSB = 33111;
inline constexpr UINT CMD_ID_SPLIT_HLS = 33112;
inline constexpr UINT CMD_ID_SPLIT_YIQ = 33113;
inline constexpr UINT CMD_ID_SPLIT_LAB = 33143;

class CSplitChannelsCommand : public CImageCommand {
  DECLARE_DYNAMIC(CSplitChannelsCommand)
 public:
  CSplitChannelsCommand(CImageDocument* document, UINT splitId);
  // The whole-image rule, and the colour mode the id needs: 33110 RGB or CMYK, 33143 Lab, the
  // others RGB.
  static bool CanRun(CImageDocument* document, UINT splitId);
  bool IsEnabled() override;
  // The kind: 33110 1, 33111 2, 33112 3, 33113 4, 33143 5, else 0.
  void Commit() override;
  // The split of the id over the whole document's image.
  int Do() override;

  UINT splitId;
};
