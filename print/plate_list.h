// Separation plates: the list of plates a job prints (the four process plates, six ink plates,
// spot colours) with their screens, colours, choice flags and density bars, in one movable
// block whose owner frees it with MemBlockFree; the rules for adding colours and for the plates
// of one sheet, the default screens and the bar positions.
#pragma once
#include <cstddef>
#include <cstdint>

#include "color/color_rec.h"
#include "print/print_rect.h"

struct ColorContext;
struct MemBlock;
struct PrintJob;
struct PrintOutputState;

// PlateRec flags.
inline constexpr uint32_t PLATE_PRINT = 1u << 0;
inline constexpr uint32_t PLATE_ENABLED = 1u << 1;
inline constexpr uint32_t PLATE_OVERPRINT_A = 1u << 2;
inline constexpr uint32_t PLATE_OVERPRINT_B = 1u << 3;

// Fixed positions.
enum : int {
  PLATE_CYAN = 0,
  PLATE_MAGENTA = 1,
  PLATE_YELLOW = 2,
  PLATE_BLACK = 3,
  PLATE_FIRST_INK = 4,  // 4 cyan, 5 magenta, 6 yellow, 7 black, 8 orange, 9 green ink
  PLATE_FIRST_SPOT = 10,
  PLATE_DEFAULT_COUNT = 10,
  PLATE_DEFAULT_FREE = 5,
  PLATE_GROW_BY = 15,
};

inline constexpr int32_t PLATE_BAR_STEP = 70612;
inline constexpr int32_t PLATE_BAR_LENGTH = 494284;

// Roles of the plate being printed.
enum : int32_t { PLATE_SLOT_SPOT = 10, PLATE_SLOT_COMPOSITE = 11 };

struct PlateRec {
  uint32_t flags;
  uint32_t word1;
  double screenAngle;      // degrees
  double screenFrequency;  // lines per inch; 0 = the printer's default
  ColorRec color;          // a spot colour (model 1) holds its index and tint as words
  int32_t barOrientation;  // 0 vertical, 1 horizontal
  int32_t barX, barY;      // lower-left corner
  int32_t barAuto;
  uint32_t word2;
};

struct PlateListData {
  uint32_t count;
  uint32_t free;
  PlateRec entries[1];  // count + free
};

inline constexpr size_t PlateListBytes(uint32_t capacity) {
  return offsetof(PlateListData, entries) + sizeof(PlateRec) * capacity;
}

MemBlock* PrnPlateListCreate();
// Adds the plates `color` needs; the low word is 1 on success, the high word an error code.
// `allProcessOut` (may be null) says whether all four process plates are now printed.
int32_t PrnPlateListAddColor(MemBlock* list, const ColorRec* color,
                             const ColorContext* colorContext, int32_t* allProcessOut);
// The colour in CMYK per cent as separations print it.
ColorRec PrnPlateCmyk(const ColorContext* context, const ColorRec* color);
int PrnPlateListFind(const PlateListData* list, const ColorRec* color);
PlateListData* PrnPlateListGrow(MemBlock* list, uint32_t newCapacity);
int PrnPlateListAddColors(PrintJob* job, MemBlock* sourceList, MemBlock* targetList);
int PrnPlateListEnableSelected(PrintJob* job);
int32_t PrnPlatesByColorMode(PrintJob* job);
int PrnPlateSelectForSheet(PrintJob* job);
int PrnPageUsesPlate(const PrintJob* job, const PlateListData* pagePlates,
                     const PlateListData* plates, const ColorRec* plateColor, int plateIndex);
int PrnPageUsesPlateAt(const PrintJob* job, const PlateListData* pagePlates,
                       const PlateListData* plates, const ColorRec* plateColor, int plateIndex);
int PrnPlateListHasSpots(const PrintJob* job, const PlateListData* list);
double PrnPlateMaxFrequency(PrintJob* job);
void PrnPlateSetFrequency(PrintJob* job, double frequency);
int PrnPlateResetScreens(PrintJob* job);
// The six ink plates' screens from the settings; `frequency` where none is set.
int PrnPlateLoadInkScreens(PrintJob* job, double frequency);
int32_t PrnDefaultScreenFrequency(PrintJob* job, int32_t dpi);
void PrnPlateBarsAuto(PrintJob* job);
void PrnPlateBarsPlace(PrintJob* job, const PrnRect* rect);
void PrnPlateBarGet(PrintJob* job, int plateIndex, PrnRect* rectOut, int32_t* orientationOut);
void PrnPlateBarSet(PrintJob* job, int plateIndex, const int32_t* position, int32_t orientation);
int32_t PrnCurrentPlateSlot(const PrintJob* job, const PrintOutputState* state);
// Asks before printing more spot plates than the settings allow; 0 when the user declined
// (the job is then cancelled).
int PrnConfirmSpotPlates(PrintJob* job);
