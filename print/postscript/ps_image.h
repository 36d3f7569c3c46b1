// Image output of the PostScript stream: colour, grey and one-bit images, each row converted to
// the layout the current plate needs and encoded as hexadecimal or ASCII85 text, optionally of
// run-length packed rows. Images that do not print on a plate knock it out white; images of
// files can go out as references to them instead (ps_opi.h).
#pragma once
#include <cstdint>

struct FillDesc;
struct GeoPoint;
struct ImageRef;
struct Matrix2D;
struct PenDesc;
struct PrintJob;
struct RectL;

// The pixel layouts written.
enum : int {
  PS_IMAGE_GREY = 0,
  PS_IMAGE_GREY_FROM_COLOUR = 1,
  PS_IMAGE_PLATE_COMPONENT = 2,
  PS_IMAGE_CMYK = 3,
  PS_IMAGE_RGB = 4,
  PS_IMAGE_PLATE_INK = 5,
};

// colorFlags read by the image writers.
inline constexpr uint32_t PS_COLOR_GREY_IMAGES = 1u << 7;
inline constexpr uint32_t PS_COLOR_RGB_IMAGES = 1u << 10;
inline constexpr uint32_t PS_COLOR_OPI = 1u << 11;  // images of files go out as references
inline constexpr uint32_t PS_COLOR_COMPRESSED = 1u << 17;
inline constexpr uint32_t PS_COLOR_JPEG = 1u << 24;

// `a` and `b` go to the image operator (the source width and the negated height); 1 on success,
// 0 when cancelled or the image has no pixels.
int PsWriteImage(PrintJob* job, ImageRef* image, int a, int b, const RectL* rect,
                 const Matrix2D* matrix, const FillDesc* fill, const PenDesc* pen);
// A one-bit image over its fill, its set pixels in the pen's colour; 0 for deeper images.
int PsWriteBitmapImage(PrintJob* job, ImageRef* image, int a, int b, const RectL* rect,
                       const Matrix2D* matrix, const FillDesc* fill, const PenDesc* pen);
// The layout an image of `imageType` takes on the current plate.
int PsImageState(const PrintJob* job, int imageType);
void PsImageRectPath(GeoPoint* points, uint8_t* types, const RectL* rect);
// The placement: the rectangle path transformed by `matrix`, and the matrix moved into page
// points.
void PsImagePlacement(const PrintJob* job, const RectL* rect, const Matrix2D* matrix,
                      GeoPoint* path, uint8_t* types, Matrix2D* toPage);
// The transformed rectangle path filled white, where an image does not print on the plate.
void PsImageKnockOut(PrintJob* job, GeoPoint* path, uint8_t* types);
