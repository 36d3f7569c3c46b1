// The dialogs of the texture and the displacement: their values, and the picture each effect
// takes from an image file, shown as a thumbnail with its name and chosen through the filter
// layer's open dialog. The picture belongs to the effect and outlives the dialog.
#pragma once
#include "effects/dialogs/source_effect_dlg.h"

class CDataExchange;
class CEffect12139;
class CEffect12170;
class CImageFileEffect;

// The browse button of both dialogs (ID_CTL_PICTURE_BROWSE of res/ids.lrc).
inline constexpr int FXD_PICTURE_BROWSE = 34840;

inline constexpr int FXD_TEXTURE_THUMBNAIL = 120;
inline constexpr int FXD_TEXTURE_NAME = 121;
inline constexpr int FXD_TEXTURE_STRENGTH = 122;  // 122..125: A, B, C, D
inline constexpr int FXD_TEXTURE_SEAM = 127;
inline constexpr int FXD_TEXTURE_MODES = 128;  // 128..130: repeated, mirrored, stretched

inline constexpr int FXD_DISPLACE_NAME = 120;
inline constexpr int FXD_DISPLACE_THUMBNAIL = 122;
inline constexpr int FXD_DISPLACE_AMOUNT_X = 123;
inline constexpr int FXD_DISPLACE_AMOUNT_Y = 124;
inline constexpr int FXD_DISPLACE_MODES = 130;  // 130..131: repeated, stretched

// What the two dialogs share: the thumbnail, the name and the browse.
class CPictureEffectDlg : public CSourceEffectDlg {
 public:
  CPictureEffectDlg(CImageFileEffect* effect, UINT templateId, int thumbnailId, int nameId,
                    UINT titleId, UINT noPictureId, CWnd* parent);

  CImageFileEffect* picture;

 protected:
  // The thumbnail disabled, the effect's file loaded when it names one, the name shown.
  void InitPicture();
  // The thumbnail repainted; the file's name, or without a picture the no-picture text.
  void ShowName();
  // The filter layer's open dialog from the effect's folder and file; a chosen file loaded,
  // then PictureChosen and a preview. A cancel keeps the picture.
  void OnBrowse();
  // The order of the name and the exchange after a file was chosen.
  virtual void PictureChosen() = 0;
  // The thumbnail: a frame round the item, the picture centred in it (scaled down to fit,
  // its proportions kept) with a frame one pixel outside it, or without a picture the item's
  // two diagonals.
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  int thumbnailId_;
  int nameId_;
  UINT titleId_;
  UINT noPictureId_;
};

class CEffectDlg12170 : public CPictureEffectDlg {
 public:
  CEffectDlg12170(CEffect12170* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The four sliders of A, B, C and D and the mode.
  void DoDataExchange(CDataExchange* dx) override;
  void OnReset() override;

  CEffect12170* texture;

 protected:
  void PictureChosen() override;

 private:
  // Slider 127 (the seam) enabled only while the mode is not the stretch.
  void EnableSeam();
};

class CEffectDlg12139 : public CPictureEffectDlg {
 public:
  CEffectDlg12139(CEffect12139* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The stretch.
  void DoDataExchange(CDataExchange* dx) override;
  void OnReset() override;

  CEffect12139* displace;

 protected:
  void PictureChosen() override;

 private:
  void ReadSliders();
};

// Runs the dialog of the template modally when it is one of these: true, with the answer.
bool PictureDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
