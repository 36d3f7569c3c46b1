#include "print/duplex_order.h"

#include <cstring>

#include "foundation/res_string.h"
#include "platform/profile/profile.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"

namespace {

bool Reversed(const DuplexAnswers* A, int32_t side) {
  return DuplexYes(A, side ? DUPLEX_BACKS_REVERSED : DUPLEX_FRONTS_REVERSED);
}

int32_t FirstSide(const DuplexAnswers* A) { return DuplexYes(A, DUPLEX_BACKS_FIRST) ? 1 : 0; }

int32_t Start(const SheetLayout* L, const DuplexAnswers* A, int32_t side) {
  return Reversed(A, side) ? L->sheetCount - 1 : 0;
}

bool PassOver(const SheetLayout* L, const DuplexAnswers* A) {
  return Reversed(A, L->side) ? L->currentSheet < 0 : L->currentSheet >= L->sheetCount;
}

}  // namespace

int PrnParseDuplexAnswers(const char* text, DuplexAnswers* answers) {
  if (!text || std::strlen(text) < DUPLEX_ANSWER_COUNT) return 0;
  for (int i = 0; i < DUPLEX_ANSWER_COUNT; ++i) answers->a[i] = text[i] - '0';
  return 1;
}

int32_t PrnReadDuplexAnswers(const PrintJob* job, DuplexAnswers* answers) {
  if (!job->deviceName || !job->deviceName[0]) return 0;
  char value[10] = "";
  GetPrivateProfileStringA(ResLoadString(PRN_STR_DUPLEX_SECTION), job->deviceName, "", value,
                           sizeof value, PrnSettingsPath());
  return PrnParseDuplexAnswers(value, answers);
}

void PrnSheetStartManual(SheetLayout* L, const DuplexAnswers* A) {
  if (FirstSide(A) == 1) L->side = 1;
  // One step before the last sheet when the first pass runs backwards; otherwise the layout
  // stays one step before sheet 0.
  if (Reversed(A, FirstSide(A))) L->currentSheet = L->sheetCount;
}

int32_t PrnSheetNextManual(SheetLayout* L, SheetCursor* C, const DuplexAnswers* A) {
  const int32_t n = L->copies;
  const int32_t S = L->sheetCount;
  const bool collate = L->layoutFlags & SHEET_COLLATE;
  const bool sameSheetAgain = n > 1 && !collate && L->copyIndex < n - 1 &&
                              L->currentSheet >= 0 && L->currentSheet < S;
  if (sameSheetAgain) {
    L->copyIndex += 1;
  } else {
    L->currentSheet += Reversed(A, L->side) ? -1 : 1;
    if (collate && L->copyIndex <= n - 1) {
      if (PassOver(L, A)) {
        L->copyIndex += 1;
        if (L->copyIndex <= n - 1) {
          L->currentSheet = Start(L, A, L->side);
        } else if (L->side == FirstSide(A)) {
          L->copyIndex = 0;
          L->side = 1 - L->side;
          L->currentSheet = Start(L, A, L->side);
        }
      }
    } else if (!collate && L->twoSided && L->side == FirstSide(A) && PassOver(L, A)) {
      L->side = 1 - L->side;
      L->currentSheet = Start(L, A, L->side);
    }
    if (n > 1 && !collate) L->copyIndex = 0;
  }
  if (collate && L->copyIndex < n - 1)
    C->isLast = 0;
  else
    C->isLast = Reversed(A, L->side) ? L->currentSheet == 0 : L->currentSheet == S - 1;
  C->sheet = L->currentSheet;
  C->sheetRect = L->sheetRect;
  L->cellIndex = 0;
  return Reversed(A, L->side) ? L->currentSheet >= 0 : L->currentSheet < S;
}
