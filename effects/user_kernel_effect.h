// The user kernel effect: a 5 x 5 kernel of integer weights with a divisor and an offset,
// convolved over the work area and the images' attached masks. The divisor may follow the
// weights' sum; the folder and name of the last kernel file are remembered for the dialog,
// which reads and writes the kernel files.
#pragma once
#include <cstdint>

#include "effects/effect_class.h"
#include "effects/filter_effect.h"

inline constexpr int FX_KERNEL_WEIGHTS = 25;
inline constexpr int FX_KERNEL_WORDS = 27;  // the weights, the divisor and the offset
inline constexpr int FX_KERNEL_NAME_BYTES = 64;
inline constexpr int FX_KERNEL_PATH_BYTES = 260;

class CUserKernelEffect : public CDialogEffect<CFilterEffectCommand> {
  DECLARE_DYNAMIC(CUserKernelEffect)
 public:
  // The identity kernel with the automatic divisor.
  explicit CUserKernelEffect(CImageDocument* document);

  // SourceEffectCheck and a base image of type 1, 3, 5, 11 or 99.
  static bool CanApply(CImageDocument* document);
  // The kernel folder (default the configuration folder's kernel folder) and file; without a
  // file name the first kernel file of the folder becomes it. 0, or -1 when there is none.
  int LoadKernelSettings();
  void LoadSettings() override;
  void SaveSettings() override;
  // The divisor and offset, each weight, then the call that runs the kernel.
  void Commit() override;
  // A divisor of 0 becomes 1; the descriptors of the kernel block.
  int BeginApply() override;
  bool IsNeutral() override;

  // With the automatic divisor: the weights' sum (1 for a sum of 0) becomes the divisor; 1
  // when it changed it, else 0.
  int SumWeights();
  // The identity kernel with the automatic divisor; 1 when that changed something. The name
  // is emptied.
  int ResetDefaults();

  // The block the factory reads: weights row after row from the top, divisor, offset.
  int32_t kernelWeights[FX_KERNEL_WEIGHTS] = {};
  int32_t kernelDivisor = 1;
  int32_t kernelOffset = 0;
  int32_t autoDivisor = 1;
  char kernelName[FX_KERNEL_NAME_BYTES] = {};
  char kernelFolder[FX_KERNEL_PATH_BYTES] = {};
  char kernelFile[FX_KERNEL_PATH_BYTES] = {};

  // The 27 words in the engine's order, the first row the one below the pixel.
  void EngineBlock(int32_t out[FX_KERNEL_WORDS]) const;
};
