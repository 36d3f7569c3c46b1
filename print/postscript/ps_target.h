// The PostScript target: the device at the end of a chain of target type 15, which turns the
// chain's paths, images, clips, view maps, blends, screens and comments into page content of a
// print job's PostScript stream.
#pragma once
#include <cstddef>
#include <cstdint>

#include "color/color_rec.h"
#include "render/devices/target_device.h"
#include "render/fill_desc.h"

struct FsFont;
struct PrintJob;

inline constexpr int32_t PS_TARGET_TYPE = 15;
// The longest piece of a comment sent in one raw write.
inline constexpr size_t PS_COMMENT_PIECE = 32766;

// Makes the chain factory build a CPsTarget for type 15 (the target data is the job).
int PsRegisterTarget();
// A comment's bytes verbatim in pieces of at most PS_COMMENT_PIECE, no word split between two
// pieces, then a line break; 0 when a write failed.
int PsWriteComment(PrintJob* job, const uint8_t* data, size_t length);

class CPsTarget : public CTargetDevice {
 public:
  CPsTarget(COutputDevice* owner, PrintJob* job);
  ~CPsTarget() override;

  // Puts the limit checker in front of this target when the job asks for its checks and does
  // not print to a file.
  int32_t StartChain() override;
  int32_t BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) override;
  int32_t EndTextGroup() override;
  int32_t SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                            int32_t angle) override;
  int32_t DrawCharCode(uint16_t code, const PointL* position) override;
  int32_t DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) override;
  int32_t SetTextStyle(const StyleRec* style) override;
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a,
                    intptr_t b) override;
  int32_t NotifyClientA(int32_t value) override;
  int32_t NotifyClientB(int32_t value) override;
  int32_t IsVisible(const RectL* bounds) override;
  int32_t SetClipShape(ClipShape* shape) override;
  int32_t ResetClipShape() override;
  int32_t SetCallbacks(const CallbackBlock* block, CallbackBlock* old) override;
  int32_t QueryCapability(int32_t capability, intptr_t parameter) override;
  int32_t BeginBlend(const FillDesc* fill1, const FillDesc* fill2, const PenDesc* pen1,
                     const PenDesc* pen2, int32_t steps, int32_t flag) override;
  int32_t EndBlend() override;
  int32_t Comment(const void* data, uint16_t length) override;
  int32_t MapPoints(int32_t count, const PointL* in, PointL* out) override;
  int32_t UnmapPoints(int32_t count, const PointL* in, PointL* out) override;
  int32_t PushViewMap(const RectL* source, const RectL* destination) override;
  int32_t PopViewMap() override;
  void* GetColorContext() override;

  // Halftone screens of angles 0-360 degrees and frequencies 1-1000 lines per inch.
  int32_t SetHalftoneScreen(const ScreenSpec* screen);
  int32_t ResetHalftoneScreen();
  int32_t GetItemLimit() { return 2147483647; }

  // A blend between two spot colours tints each path's colour for the plate being printed.
  virtual int32_t AdjustBlendFill(FillDesc* fill);
  virtual int32_t AdjustBlendPen(PenDesc* pen);
  // The image to draw (the image itself, or a new one of its visible pixels, the rectangles
  // narrowed to them), or null when nothing of it is visible.
  virtual ImageRef* CropImageToClip(ImageRef* image, RectL* source, Matrix2D* matrix,
                                    RectL* destination);

 private:
  struct BlendEnd {
    int32_t firstStep, lastStep;
    ColorRec first, last;
  };
  void AdjustBlendColor(ColorRec* color, BlendEnd* end);
  void EndFont();
  COutputDevice* ItemChain();

  PrintJob* m_job;
  CallbackBlock m_callerCallbacks{};
  int32_t m_groupHasStyle = 0;
  StyleRec m_textStyle{};
  Matrix2D m_textMatrix{};
  RectL m_textBounds{};
  int32_t m_fontId = 0, m_fontStyle = 0, m_fontSize = 0, m_fontAngle = 0;
  // The font of the characters that follow and the style they are painted in.
  int32_t m_fontActive = 0;
  FsFont* m_fontHandle = nullptr;
  FillDesc m_charFill{};
  PenDesc m_charPen{};
  int32_t m_clipActive = 0;
  RectL m_clipBounds{};
  int32_t m_screenSet = 0;
  int32_t m_fillBlendOn = 0, m_penBlendOn = 0, m_blendSteps = 0;
  BlendEnd m_fillBlend{}, m_penBlend{};
  int32_t m_limitCheckPending = 0;
};
