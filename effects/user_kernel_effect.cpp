/*
 * Runs a 5 x 5 kernel of the user's own weights, with a divisor and an offset, over the image. The
 * weights are kept and recorded in the dialog's row order; EngineBlock turns them into the
 * engine's order when BeginApply makes the descriptors. The divisor can follow the sum of the
 * weights through SumWeights. Settings remember only the kernel's folder and file, not its
 * weights.
 */
#include "effects/user_kernel_effect.h"

#include <algorithm>
#include <cstring>

#include "automation/dispatch_ids.h"
#include "effects/effect_files.h"
#include "effects/effect_record.h"
#include "effects/effect_settings.h"
#include "effects/engine/window_filter.h"

IMPLEMENT_DYNAMIC(CUserKernelEffect, CFilterEffectCommand)

namespace {

constexpr UINT STR_TEXT = 5244;
constexpr UINT DLG_KERNEL = 12140;
constexpr UINT KEY_FOLDER = 2540;
constexpr UINT KEY_FILE = 2582;
constexpr UINT STR_KERNEL_FOLDER = 7837;  // the kernel folder inside the configuration folder
constexpr UINT STR_KERNEL_PATTERN = 7832;
// Row 2, column 2 of the 5 x 5 grid: 2 * 5 + 2.
constexpr int kCentre = 12;

}  // namespace

CUserKernelEffect::CUserKernelEffect(CImageDocument* doc)
    : CDialogEffect(doc, STR_TEXT, DLG_KERNEL, FX_TYPES_PIXELS, 5) {
  kernelWeights[kCentre] = 1;
}

bool CUserKernelEffect::CanApply(CImageDocument* doc) {
  return CanApplyTo(doc, FX_TYPES_PIXELS, 5);
}

int CUserKernelEffect::LoadKernelSettings() {
  static_assert(FX_KERNEL_PATH_BYTES == MAX_PATH, "the fields take a path");
  return EffectLoadPresetPlace(KEY_FOLDER, KEY_FILE, STR_KERNEL_FOLDER, STR_KERNEL_PATTERN,
                               kernelFolder, kernelFile);
}

void CUserKernelEffect::LoadSettings() { LoadKernelSettings(); }

void CUserKernelEffect::SaveSettings() {
  EffectSaveText(KEY_FOLDER, kernelFolder);
  EffectSaveText(KEY_FILE, kernelFile);
}

void CUserKernelEffect::Commit() {
  EffectRecord(document, AUTO_ID_USER_KERNEL_BEGIN, {kernelDivisor, kernelOffset});
  for (int32_t i = 0; i < FX_KERNEL_WEIGHTS; ++i) {
    EffectRecord(document, AUTO_ID_USER_KERNEL_ENTRY, {i, kernelWeights[i]});
  }
  EffectRecord(document, AUTO_ID_USER_KERNEL, {});
  CFilterEffectCommand::Commit();
}

void CUserKernelEffect::EngineBlock(int32_t out[FX_KERNEL_WORDS]) const {
  // The dialog's rows run from the top, the engine's from the row below the pixel.
  for (int row = 0; row < 5; ++row) {
    // Rows swap top to bottom while columns stay: entry 1 lands at 21, and the centre stays at 12.
    std::memcpy(out + row * 5, kernelWeights + (4 - row) * 5, 5 * sizeof(int32_t));
  }
  out[25] = kernelDivisor;
  out[26] = kernelOffset;
}

int CUserKernelEffect::BeginApply() {
  // Avoids a division by zero; the corrected value stays in the member.
  if (kernelDivisor == 0) kernelDivisor = 1;
  int32_t block[FX_KERNEL_WORDS];
  EngineBlock(block);
  const int made =
      MakeDescriptors([&](int32_t type) { return FxCreateUserKernel(type, block); }, true);
  // If the descriptors cannot be made, the base never begins and the caller gets the error code.
  return made == EFFECT_DONE ? CFilterEffectCommand::BeginApply() : made;
}

bool CUserKernelEffect::IsNeutral() {
  for (int i = 0; i < FX_KERNEL_WEIGHTS; ++i) {
    // Compares values, not effect: a centre of 2 with divisor 2 does not count as neutral.
    if (kernelWeights[i] != (i == kCentre ? 1 : 0)) return false;
  }
  return kernelDivisor == 1 && kernelOffset == 0;
}

// Returns 1 only when the divisor changed. Eight weights of -1 around an 8 add up to 0, which
// becomes divisor 1.
int CUserKernelEffect::SumWeights() {
  if (!autoDivisor) return 0;
  // Weights from a script are unchecked: the sum is held to 32 bits.
  int64_t total = 0;
  for (int32_t weight : kernelWeights) total += weight;
  int32_t sum = int32_t(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
  if (sum == 0) sum = 1;
  if (sum == kernelDivisor) return 0;
  kernelDivisor = sum;
  return 1;
}

int CUserKernelEffect::ResetDefaults() {
  int changed = 0;
  for (int i = 0; i < FX_KERNEL_WEIGHTS; ++i) {
    const int32_t want = i == kCentre ? 1 : 0;
    changed |= kernelWeights[i] != want;
    kernelWeights[i] = want;
  }
  changed |= kernelDivisor != 1 || kernelOffset != 0 || autoDivisor != 1;
  kernelDivisor = 1;
  kernelOffset = 0;
  autoDivisor = 1;
  // The weights now add up to 1, so this leaves the divisor at 1. Clearing the name afterwards
  // does not count as a change.
  SumWeights();
  kernelName[0] = 0;
  return changed;
}
