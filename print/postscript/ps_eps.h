// Placed EPS programs in the PostScript stream: an image's EPS body copied in, scaled from its
// bounding box onto the image's placement, and pre-separated (DCS) EPS files whose plates each
// print the EPS of their own colour: a file of its own beside the EPS, or a byte range of it.
// The EPS is a temporary storage block that the caller keeps; blocks made here are freed here.
// An EPS that cannot be read or has no usable bounding box prints the image's pixels instead.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct FillDesc;
struct ImageRef;
struct Matrix2D;
struct PenDesc;
struct PrintJob;
struct RectL;

// The bytes read to recognise a pre-separated EPS and to find its plates' comments, and to
// find the bounding box (at the start, and at the end for a deferred box).
inline constexpr int PS_EPS_DCS_SCAN = 4096;
inline constexpr int PS_EPS_BOX_SCAN = 8191;

// How an EPS is pre-separated: not, plate files named by one comment a process plate (1), plate
// byte ranges of the same file (2), plate files named by plate-file comments (3).
enum : int { PS_DCS_NONE = 0, PS_DCS_PLATE_FILES = 1, PS_DCS_SAME_FILE = 2, PS_DCS_PLATE_FILES_2 = 3 };

// The bounding box in points: left and bottom truncated, right and top rounded up.
struct PsEpsBox {
  int32_t left, bottom, right, top;
};

// The image `image` with the EPS `eps` (its file's name, or null) at the placement (arguments
// as PsWriteImage's; `a` and `b` serve the pixels). 1 when placed or printed as pixels, 0 when
// nothing could be written.
int PsPlaceEps(PrintJob* job, ImageRef* image, uint32_t eps, int a, int b, const RectL* rect,
               const Matrix2D* matrix, const FillDesc* fill, const PenDesc* pen,
               const char* fileName);
// 1 with the kind in *kind when the EPS is pre-separated (and the print setting allows it).
int PsEpsDcsKind(uint32_t eps, int* kind);
// The current plate's EPS of a pre-separated file; 1 when placed or when the plate has none,
// -1 when the plate's EPS is unusable, 0 when writing failed.
int PsPlaceEpsPlate(PrintJob* job, uint32_t eps, const RectL* rect, const Matrix2D* matrix,
                    const FillDesc* fill, const PenDesc* pen, int kind, const char* fileName);
// The current plate's EPS in *block (*owned: made for the lookup); 0 when it has none.
int PsFindEpsPlate(PrintJob* job, uint32_t eps, int kind, const char* fileName, uint32_t* block,
                   int* owned);
// The comment that names the current plate's EPS in a file of the kind; 0 when there is none.
int PsEpsPlateComment(PrintJob* job, int kind, std::string* text);
// The plate's EPS from the comment's value: a file beside the EPS (kinds 1 and 3; only the
// value's name is taken, never its folders), or offset and length in the EPS (kind 2).
int PsOpenEpsPlate(uint32_t eps, int kind, const char* value, const char* fileName,
                   uint32_t* block, int* owned);
// A comment's value without its line end and surrounding blanks.
std::string PsCutValue(const char* text, size_t length);
// Places one EPS program: 1 when placed, -1 when it cannot be read or has no usable bounding
// box (nothing written), 0 when writing failed.
int PsCopyEps(PrintJob* job, uint32_t eps, const RectL* rect, const Matrix2D* matrix,
              const FillDesc* fill, const PenDesc* pen, const char* fileName);
// 1 with the box; 0 when it is missing, has fewer than four numbers or encloses no area.
int PsEpsBoundingBox(uint32_t eps, PsEpsBox* box);
