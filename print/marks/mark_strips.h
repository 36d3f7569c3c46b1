// The control strips of the sheet marks: which tint-step colour bars a plate pass prints and
// where, the density strip of seven patches and four star targets under the cell's lower right,
// the colours of patches and targets on each plate, and the wedges of a star target. Lengths in
// job units (y up).
#pragma once
#include <cstdint>

#include "platform/gdi/gdi_types.h"
#include "render/output_device.h"

struct PrintJob;

// Ink indexes of the bars.
enum : int32_t { MARK_INK_CYAN = 0, MARK_INK_MAGENTA = 1, MARK_INK_YELLOW = 2, MARK_INK_BLACK = 3,
                 MARK_INK_NONE = 4 };

inline constexpr int32_t MARK_STRIP_STEP = 70612;  // a bar step, a patch, a star target
inline constexpr int32_t MARK_DENSITY_BELOW = 50800;
inline constexpr int32_t MARK_DENSITY_PATCHES_FROM = 545084;  // from the cell's right edge
inline constexpr int32_t MARK_DENSITY_STARS_FROM = 837692;
inline constexpr int32_t MARK_DENSITY_GAP = 10160;
inline constexpr int32_t MARK_DENSITY_BOTTOM = 121412;  // below the cell's bottom edge
inline constexpr int MARK_DENSITY_PATCH_COUNT = 7;
inline constexpr int MARK_STAR_COUNT = 4;
inline constexpr int MARK_STAR_WEDGES = 36;
inline constexpr int32_t MARK_BAR_LABEL_INSET = 5080;

// The colours of the star targets and the patches: RGB values for the direct drawing, CMYK per
// cent (cyan, magenta, yellow, black) for the drawing through the device chain.
extern const COLORREF MARK_STAR_RGB[MARK_STAR_COUNT];
extern const COLORREF MARK_PATCH_RGB[MARK_DENSITY_PATCH_COUNT];
extern const uint8_t MARK_STAR_CMYK[MARK_STAR_COUNT][4];
extern const uint8_t MARK_PATCH_CMYK[MARK_DENSITY_PATCH_COUNT][4];

struct MarkBar {
  int plate;    // index in the plate list
  int32_t ink;  // MARK_INK_*
};

// The bars of plate pass `pass`: one for the plate printed with separations (its ink read from
// the plate's colour when the ink option is on, or for the printer rendering also in the
// preview), else four, plates 0 to 3 in their inks. `printer` picks the printer rendering,
// which tells black from other colours. The count.
int PrnColorBars(const PrintJob* job, int32_t pass, int printer, MarkBar out[4]);
// The lower-left corner of the plate's bar and the way its steps go (0 up, 1 right, other
// values all in one place).
void PrnColorBarPlace(PrintJob* job, int plate, int32_t* x, int32_t* y, int32_t* orientation);

// The density strip's first patch and first star target: left edge and top edge.
void PrnDensityPatchOrigin(const PrintJob* job, int32_t* x, int32_t* y);
void PrnDensityStarOrigin(const PrintJob* job, int32_t* x, int32_t* y);

// The colour of a density patch (patch 1) or a star target (patch 0) of RGB value `rgb` on the
// job's plate filter.
COLORREF PrnPatchColor(const PrintJob* job, COLORREF rgb, int patch);
// The 36 triangles (centre first) of a star target of width w and height h whose top-left
// corner is (x, y).
void PrnStarTargetWedges(int32_t x, int32_t y, int32_t w, int32_t h,
                         PointL out[MARK_STAR_WEDGES][3]);
