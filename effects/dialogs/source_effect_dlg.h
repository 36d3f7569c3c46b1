// The dialog bases of the source-copy effects, whose result pixels may read source pixels beyond
// the visible part: the preview runs over the effect's whole work area (full mode) and keeps the
// result while the user pans and zooms, hands a current result to the command so that OK does
// not compute it again, and, where allowed, runs at screen resolution when the screen shows fewer
// pixels than the work area holds (reduced mode); an effect with the limit flag runs over the
// visible area alone at every build (limited mode). Without a result pane the single view shows a
// copy of the work area fitted into it. The masked base also lets the effect move the shape of
// the one object it works on. The dialogs own their reduced copy, selection and object masks.
#pragma once
#include "effects/dialogs/effect_dlg.h"

class CSourceEffectDlg : public CEffectDlg {
 public:
  using CEffectDlg::CEffectDlg;

  void BuildPreview() override;
  bool PrepareSource() override;

  virtual void BeforeBuild() {}
  virtual void AfterBuild() {}
  virtual bool IsVisibleAreaEnough(const RectL& area, const RectL& visible, const RectL& device);
  virtual void ComposeResult(bool reduced);
  virtual void ComposeResultSingle();
  virtual bool PrepareEffectSource(DrawContext* ctx, ImageHeader* composite, ImageHeader* mask,
                                   const RectL& maskRect, const RectL& area,
                                   const RectL& visible, bool reduced);
  virtual bool PrepareFittedSource();
  virtual bool SizePreviewImage(const RectL& device, const RectL& visible);
  virtual bool PrepareWorkImages(bool reduced, const RectL& input, const RectL& visible,
                                 const RectL& device);
  virtual bool CopySelectionMask(const RectL& docRect, const RectL& destRect);
  virtual RectL* GetPreviewRect(RectL* out);
  virtual void OnSourceReplaced();

  ImageHeader* reducedSource = nullptr;
  ImageHeader* selectionMask = nullptr;
  RectL selectionMaskRect = {0, -1, -1, 0};
  int32_t allowReduced = 0;

 protected:
  void OnDestroy();
  // The work image freed, and the command's result with it when the command had it.
  void DropWorkImage();
  // A build's result shown: the checker pattern again over the rebuilt composite (with a result
  // pane), then the view that shows the preview.
  void ShowBuild();
  // The source's visible part copied into the whole preview image (the unprocessed area).
  void ShowUnprocessed(const RectL& visible);
  // The work image's viewRect into the preview image through the selection and, placed at
  // viewRect, the shape (null: none): the result of a dialog without a result pane.
  void ComposeSingleThrough(ImageHeader* shape);
  DECLARE_MESSAGE_MAP()

 private:
  RectL lastVisible_ = {0, -1, -1, 0};
  RectL lastDevice_ = {0, -1, -1, 0};
};

class CMaskedEffectDlg : public CSourceEffectDlg {
 public:
  using CSourceEffectDlg::CSourceEffectDlg;

  void BeforeBuild() override;
  void AfterBuild() override;
  bool IsVisibleAreaEnough(const RectL& area, const RectL& visible,
                           const RectL& device) override;
  bool RunEffectOnPreview(DrawContext* ctx, ImageHeader* source, const RectL& sourceRect,
                          const RectL& destRect, ImageHeader* dest) override;
  ImageHeader* GetEffectMask(RectL* rect) override;
  // In object-mask mode with a selection, the preview holds the unprocessed image outside it.
  bool PrepareEffectSource(DrawContext* ctx, ImageHeader* composite, ImageHeader* mask,
                           const RectL& maskRect, const RectL& area, const RectL& visible,
                           bool reduced) override;
  // Through objectMask when there is one.
  void ComposeResultSingle() override;

  // An 8-bit image of the work rect's size the effect writes the object's new shape into.
  ImageHeader* objectMask = nullptr;

 protected:
  // The owning document works on objects through their masks and nothing floats.
  bool ObjectsOwnTheWork() const;
  // That, with the base locked.
  bool ObjectMaskMode() const;
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
