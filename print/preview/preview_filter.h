// The preview's display filter: a device put in front of the target of a job's device chain
// that leaves out images, graphics or text, or draws text in black, as the job's display
// options say when the device is made. Everything else passes unchanged.
#pragma once
#include <cstdint>

#include "print/print_job.h"
#include "render/filter_device.h"

struct MemBlock;

class CPreviewFilterDevice : public CFilterDevice {
 public:
  // `owner` is the device it follows in the chain, `next` the target.
  CPreviewFilterDevice(COutputDevice* owner, COutputDevice* next, const PrintJob* job);
  ~CPreviewFilterDevice() override;

  int32_t BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) override;
  int32_t EndTextGroup() override;
  int32_t SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                            int32_t angle) override;
  int32_t DrawCharCode(uint16_t code, const PointL* position) override;
  int32_t DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) override;
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a,
                    intptr_t b) override;
  int32_t FillPolygonColor(const PointL* points, int32_t count, const ColorRec* color) override;
  int32_t PolylineColor(const PointL* points, int32_t count, const ColorRec* color) override;
  int32_t FillPathColor(const PointL* points, const uint8_t* types, int32_t count,
                        const ColorRec* color) override;
  int32_t StrokePathColor(const PointL* points, const uint8_t* types, int32_t count,
                          const ColorRec* color) override;

  const PrintJob* job;
  StyleRec blackText = {};  // the black fill, no outline
  MemBlock* blackFillBlock = nullptr;  // only while text is shown in black
  int showImages, showGraphics, showText, textInBlack;
  int textPasses = 1;  // whether the text group now open goes on
};

// The display options of the job's colorFlags; while any is set, a page the preview renders
// goes through the filter.
inline constexpr uint32_t PRV_DISPLAY_OPTIONS =
    COLOR_TEXT_IN_BLACK | COLOR_HIDE_TEXT | COLOR_HIDE_IMAGES | COLOR_HIDE_GRAPHICS;

// Puts a display filter right before the last device of `chain`; false when the chain has a
// single device or the filter cannot be made.
int PrnInsertPreviewFilter(COutputDevice* chain, const PrintJob* job);
