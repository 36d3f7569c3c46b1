// The names of separation plate colours, in the PostScript stream and in the user interface,
// and the lookup of the plates marked for printing. Name buffers hold at least 32 characters.
#pragma once

struct ClrSixInk;
struct ColorContext;
struct ColorRec;
struct PlateListData;

inline constexpr int PS_PLATE_NAME_BYTES = 32;
// The ink of the six-ink model that each ink plate (kinds 4 to 9) prints.
inline constexpr int PS_PLATE_INKS[6] = {3, 2, 0, 5, 1, 4};
inline constexpr unsigned PRN_STR_LABEL_CYAN = 12440;  // then magenta, yellow, black

// The six ink percentages of any colour, with the spot catalogue loaded for the call.
void PsInksOf(const ColorRec* color, ClrSixInk* inks);
// A spot colour's name; a process colour the name of its full (else its largest) component;
// a catalogue colour the name of its first ink in the print order (Black when it has none).
// Other models are reported and leave the buffer as it was.
void PsPlateColorName(const ColorRec* color, char* buffer);
void PrnPlateColorLabel(const ColorRec* color, char* buffer);
// The stream name, and in `out` the colour as the separation device sees it.
void PsPlateColorForDevice(const ColorContext* context, const ColorRec* color, char* buffer,
                           ColorRec* out);
// The colour, or the index, of the n-th (from 0) plate marked for printing; 0 when none.
int PrnPlateNthPrintableColor(int n, const PlateListData* list, ColorRec* out);
int PrnPlateNthPrintableIndex(int n, const PlateListData* list, int* out);
