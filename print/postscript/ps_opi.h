// Image references of the PostScript stream: in place of an image's pixels, the comments that
// name its file with size, crop and position, for a prepress server to put the full image in
// (a block of the older and one of the newer comment set, the newer with the identifier and the
// text tags of a TIFF file).
#pragma once
#include <cstdint>

struct GeoPoint;
struct ImageRef;
struct Matrix2D;
struct FillDesc;
struct PenDesc;
struct PrintJob;
struct RectL;

inline constexpr uint32_t PS_COLOR_HAS_OPI = 1u << 12;  // colorFlags: the job holds references

// True when the job asks for references and the image names its file.
bool PsOpiApplies(const PrintJob* job, const ImageRef* image);
// The reference in place of the image (arguments as PsWriteImage's); 1 when written or knocked
// out, 0 when the image has no file name or no pixels, or the job is cancelled.
int PsWriteOpiImage(PrintJob* job, ImageRef* image, int a, int b, const RectL* rect,
                    const Matrix2D* matrix, const FillDesc* fill, const PenDesc* pen);
// The two blocks: `corners` are the four corners of the transformed rectangle, `matrix` the
// placement in page points; `width` and `height` are the image's pixels.
void PsWriteOpi13Block(PrintJob* job, const char* fileName, int a, int b, int width, int height,
                       int bits, int samples, const RectL* rect, const GeoPoint* corners);
void PsWriteOpi20Block(PrintJob* job, const char* fileName, const Matrix2D* matrix, int a, int b,
                       int width, int height, const RectL* rect);
