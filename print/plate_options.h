// The plates a plate list shows and the print flags of the separation options: spot colours
// printed as process colours and six-colour separation keep the user's choice in each plate's
// second flag while they override it, and give it back when they are switched off.
#pragma once
#include <cstdint>

struct PlateListData;
struct PrintJob;

// The plates a list shows, in row order: the six ink plates with six-colour separation, else
// the process plates with spot colours as process, else the spot plates with spot plates only,
// else the process plates and then the spot plates. Writes at most `capacity`; the count.
int PrnListedPlates(const PrintJob* job, const PlateListData* list, int32_t* plates, int capacity);
// With spot colours as process on, the process plates the printing spot colours need print
// too; off, every plate's print flag comes back.
void PrnPlatesSpotToProcess(PrintJob* job);
// With six-colour separation on, the six ink plates print; off, every print flag comes back.
void PrnPlatesSixColour(PrintJob* job);
