// What the stroke brush dialog and its pages share: the dialog's record (in the dialog's user
// data) and the calls the pages make back into the dialog. GUI thread only.
#pragma once
#include <cstdint>

#include "document/doc_hooks.h"
#include "platform/base/types.h"
#include "raster/rect.h"

class CStrokeCommand;
struct ImageHeader;

// The page kinds in tab order before a 1-bit image drops the effect brushes.
enum : int { STROKE_PAGE_PAINT = 0, STROKE_PAGE_EFFECT = 1, STROKE_PAGE_TOOLS = 2 };

struct StrokeDialogRecord {
  StrokeBrushChoice choice;      // the one being edited
  StrokeBrushChoice* caller;     // written back on OK
  CStrokeCommand* command;       // previews the choice; null without
  CStrokeCommand* ownCommand;    // the sample stroke the dialog made
  int background;                // 0: some tools are previewed over the image
  int pageKinds[3];              // the kind of each tab
  int pageCount;
  int familyButton[2];           // the pressed variant button of each brush family
  int variantOffset;             // of the paint brushes' variants
  int cacheOffset;               // the effect brushes' first thumbnail slot
  int toolButton;                // the pressed stroke tool button
  RectL area;
  double scale;
  int32_t previewWidth, previewHeight;
  ImageHeader* backImage;        // the area of the image at the preview's size
  ImageHeader* preview;
  StrokeBrushChoice previewed;   // the choice the preview shows
  int ready;                     // the pages are made: the buttons' focus chooses
};

StrokeDialogRecord* StrokeRecordOf(HWND dialog);
// The brush family of a page kind (0 for the stroke tools).
int StrokePageFamily(int kind);
// A new preview when the choice changed since the last one (or there is none).
void StrokeUpdatePreview(HWND dialog);

// The pages' procedures.
INT_PTR StrokePaintPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR StrokeEffectPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR StrokeToolsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// A family page's buttons enabled as far as the family has variants, its names combo enabled,
// and the choice made the family's (its variant from the pressed button when it has none of
// the family's).
void StrokeFamilyPageActivate(HWND page, int family);
// A family page's variant name and named brushes shown again for the choice.
void StrokeFamilyPageShowChoice(HWND page, int family);
// A family page's variant buttons disabled (the stroke tools are chosen).
void StrokeFamilyPageDisable(HWND page);
// The stroke tools' page: the choice's tool from its pressed button.
void StrokeToolsPageActivate(HWND page);
