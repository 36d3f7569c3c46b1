/*
 * Routes an in-place effect by the type of the base image. On a paletted image DoPalette runs the
 * effect over a row of pixels made from the palette entries and installs the changed palette in
 * the document; on other types the base command does the work. The palette path calls the
 * overridable steps BeginApply and ApplyToTarget itself, so a derived effect needs no palette code
 * of its own.
 */
#include "effects/inplace_effect.h"

#include <new>

#include "document/commands/swap_undo.h"
#include "document/composite.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "effects/effect_checks.h"
#include "effects/engine/fx_helpers.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

IMPLEMENT_DYNAMIC(CInPlaceEffectCommand, CEffectCommand)

bool CInPlaceEffectCommand::IsEnabled() { return InPlaceEffectCheck(document); }

bool CInPlaceEffectCommand::AcceptsImage() { return InPlaceImageCheck(document); }

bool CInPlaceEffectCommand::AskParameters() {
  return PaletteAllowed(true) && CEffectCommand::AskParameters();
}

bool CInPlaceEffectCommand::Prepare() {
  return PaletteAllowed(false) && CEffectCommand::Prepare();
}

bool CInPlaceEffectCommand::MakeAreaUndo(PaletteRec* palette, const RectL& rect) {
  if (!palette) return CEffectCommand::MakeAreaUndo(nullptr, rect);
  ReleaseUndo();
  DocAddDirtyRect(Record(), &rect);
  return KeepPending(new (std::nothrow) CPaletteUndo(document, nullptr, UINT(textId), palette));
}

int CInPlaceEffectCommand::Do() {
  // A work mask is used only when asked is set; the pointer is cleared with the free so that no
  // later step uses it.
  if (workMask && !asked) {
    ImgFree(workMask);
    workMask = nullptr;
  }
  return EffectBaseType(document) == IMG_PALETTED ? DoPalette() : CEffectCommand::Do();
}

int CInPlaceEffectCommand::DoPalette() {
  DocRecord* record = Record();
  PaletteRec* copy = PalCopy(record->palette);
  DrawContext* ctx = copy ? CtxCreate() : nullptr;
  ImageHeader* row = nullptr;
  int result = EFFECT_NO_MEMORY;
  if (ctx) {
    // Set before BeginApply, where a derived effect may build its descriptor for workType; the row
    // made from the palette has 24-bit pixels.
    workType = IMG_RGB24;
    result = BeginApply();
    if (result == EFFECT_DONE && !(row = FxPaletteToImage(copy))) result = EFFECT_NO_MEMORY;
    if (result == EFFECT_DONE) {
      RectL all;
      RectOfImage(&all, row);
      EffectTarget target = {row, all, all, all, row, all, {}, 0, {}, 0};
      result = ApplyToTarget(ctx, &target);
    }
    if (result == EFFECT_DONE) {
      FxImageToPalette(copy, row);
      PaletteRec* previous = DocSetPalette(record, copy);
      // The document holds the copy from here on, so the PalFree at the end must not reach it.
      copy = nullptr;
      if (!MakeAreaUndo(previous, workRect)) {
        // Without undo data the palette goes back.
        PalFree(DocSetPalette(record, previous));
        result = EFFECT_FAILED;
      }
    }
  }
  // Also reached when no context was made and BeginApply never ran, so an override of EndApply
  // must cope with that.
  EndApply();
  DocBuildComposite(record, compositeMode);
  ImgFree(row);
  if (ctx) CtxFree(ctx);
  PalFree(copy);
  return EndDo(result);
}

void CInPlaceEffectCommand::Done(int value) {
  DocRecord* record = Record();
  if (value && record && DocIsIdle(record) && EffectBaseType(document) == IMG_PALETTED) {
    DocRefreshScreenPalette(record);
    ShellHooksOf().paletteChanged(document);
  }
  CEffectCommand::Done(value);
}
