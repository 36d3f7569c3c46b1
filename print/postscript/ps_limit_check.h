// The limit checker of PostScript printing: a device in front of the PostScript target that
// looks at each path, image, clip and text group before it is written, and asks the user what to
// do with those a printer is likely to fail on (long paths, complex clips and procedure fills)
// or to print with visible bands (fountains of a small colour range over a long distance).
#pragma once
#include <cstdint>

#include "render/filter_device.h"

struct ColorContext;
struct FountainDesc;
struct PrintJob;

// colorFlags of the checks.
inline constexpr uint32_t PS_COLOR_CHECK_PATHS = 1u << 13;
inline constexpr uint32_t PS_COLOR_CHECK_FOUNTAINS = 1u << 14;
inline constexpr uint32_t PS_COLOR_ALL_GREY_LEVELS = 1u << 18;
// Set when the user asked not to be warned again; the target then takes the checker out.
inline constexpr uint32_t PS_COLOR_NO_MORE_WARNINGS = 1u << 20;

enum : int32_t {
  PS_WARN_LONG_PATH = 1,         // a plain path of many points goes out whole
  PS_WARN_LONG_FILLED_PATH = 2,  // a path with a fountain, texture or pattern fill
  PS_WARN_LONG_CLIP = 3,         // a clip polygon of many points
  PS_WARN_CLIP_FILL_FIGURES = 4, // a path of several figures filled through a clip
  PS_WARN_IMAGE_IN_CLIP = 5,     // an image under a clip of several figures
  PS_WARN_TEXT_CLIP_FILL = 6,    // a text group filled through a clip
  PS_WARN_BANDING = 7,           // a two-colour fountain that will show bands
};

// The warning dialog's buttons, as it answers them.
enum : int32_t {
  PS_WARN_SKIP = 5901,
  PS_WARN_STOP = 5902,
  PS_WARN_PRINT = 5903,
};

// What the warning dialog is given; it sets doNotAsk.
struct PsWarning {
  int32_t code;
  int32_t skipAllowed;
  PrintJob* job;
  int32_t doNotAsk;
  int32_t reserved;
};

// Runs the warning dialog and answers its button; the window layer installs it. Without one,
// every object is printed.
using PsWarningDialog = int32_t (*)(PsWarning* warning);
void PsSetWarningDialog(PsWarningDialog dialog);

// Path sizes the checker warns of.
inline constexpr int PS_LONG_PATH_POINTS = 1500;
inline constexpr int PS_LONG_FILLED_PATH_POINTS = 900;

struct PsLimitParams {
  int32_t resolution;  // the printer's dots per inch
  int32_t frequency;   // the screen's lines per inch
  int32_t pathChecks;
  int32_t fountainChecks;
  const ColorContext* colorContext;
  PrintJob* job;
};

// The checker's settings for the job: its resolution and screen, and which checks are on.
PsLimitParams PsLimitParamsOf(PrintJob* job);

// Skipped objects answer RP_OK without reaching the target; a skipped text group swallows its
// characters and its end.
class CPsLimitCheckDevice : public CFilterDevice {
 public:
  CPsLimitCheckDevice(COutputDevice* owner, COutputDevice* next, const PsLimitParams& params);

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
  int32_t SetClipShape(ClipShape* shape) override;
  int32_t ResetClipShape() override;

  // 1 when the object is to be drawn: no warning, or the user chose to print it.
  int PsCheckPath(const StyleRec* style, int count, const uint8_t* types, const RectL* bounds);
  int PsCheckTextFill(const StyleRec* style);
  int PsCheckImage();
  // 1 when the fountain over `bounds` will show bands.
  int PsFountainBands(const FountainDesc* fountain, const RectL* bounds);
  // Asks the user; 0 when the object is to be left out.
  int PsWarn(int code, int skipAllowed);

 private:
  int32_t Leave(int32_t answer);

  PsLimitParams m_params;
  RectL m_textBounds{};
  int32_t m_clipActive = 0;
  int32_t m_clipHasFigures = 0;
  int32_t m_groupOpen = 1;
};
