// The PostScript pre-pass: the device at the end of the measuring chains (target types 14 and
// 18), which draws nothing and records into the print job what its pages need before the real
// pass: the extent of everything drawn, the image count, the plates of the colours used, the
// fonts and characters, the linked image files and whether the job holds text, fountains and
// placed EPS files. The job is never owned.
#pragma once
#include <cstdint>

#include "render/devices/target_device.h"
#include "render/fonts/font_service.h"

struct PrintJob;

inline constexpr int32_t PS_PREPASS_DIALOG_TYPE = 14;
inline constexpr int32_t PS_PREPASS_PRINT_TYPE = 18;

// Makes the chain factory build a CPsPrepassTarget for types 14 and 18 (the target data is the
// job); 1 when both were registered.
int PsPrepassRegister();

class CPsPrepassTarget : public CTargetDevice {
 public:
  CPsPrepassTarget(COutputDevice* owner, PrintJob* job);
  // Hands the extents (the drawing's bounding box) and the image count to the job.
  ~CPsPrepassTarget() override;

  int32_t BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) override;
  int32_t EndTextGroup() override;
  int32_t SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                            int32_t angle) override;
  int32_t DrawCharCode(uint16_t code, const PointL* position) override;
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a,
                    intptr_t b) override;
  int32_t SetClipShape(ClipShape* shape) override;
  int32_t ResetClipShape() override;
  int32_t PushViewMap(const RectL* source, const RectL* destination) override;
  int32_t PopViewMap() override;
  int32_t QueryCapability(int32_t capability, intptr_t parameter) override;
  int32_t BeginBlend(const FillDesc* fill1, const FillDesc* fill2, const PenDesc* pen1,
                     const PenDesc* pen2, int32_t steps, int32_t flag) override;
  int32_t EndBlend() override;
  int32_t SetCallbacks(const CallbackBlock* block, CallbackBlock* old) override;
  int32_t NotifyClientA(int32_t value) override;
  int32_t NotifyClientB(int32_t value) override;
  // Runs the client's drawing callback on this chain: the content of a texture fill.
  int32_t RunClientCallback(void* deviceRecord, intptr_t value) override;

 private:
  void Grow(const RectL& rect);
  void RegisterColor(const ColorRec& color);
  void RegisterPen(const PenDesc* pen);
  void RegisterFill(const FillDesc* fill);
  void RegisterFountain(const FountainDesc& fountain);
  void RegisterProcess(int c, int m, int y, int k);
  // The plates of a placed EPS, from its colour comments: the body in temporary storage block
  // `eps`, else the file at `path`.
  void RegisterEpsColors(uint32_t eps, const char* path);

  PrintJob* m_job;
  CallbackBlock m_callerCallbacks{};
  CallbackBlock m_savedJobCallbacks{};
  int32_t m_groupHasStyle = 0;
  RectL m_extents;
  int32_t m_processSeen = 0;
  int32_t m_extentsFrozen = 0;
  int32_t m_imageCount = 0;
  int32_t m_ignoreFonts;
  int32_t m_fillBlend = 0, m_penBlend = 0;
  int32_t m_outlineFont = 0;
  char m_faceName[FS_FACE_NAME_BYTES] = {};  // of an outline font, whole
  StyleRec m_textStyle{};
  Matrix2D m_textMatrix{};
  RectL m_textBounds{};
  int32_t m_fontId = 0, m_fontStyle = 0, m_fontSize = 0, m_fontAngle = 0;
};
