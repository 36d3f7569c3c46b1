/*
 * Makes and frees the record's zero-filled display state. The state is attached to the record
 * before the coverage is computed.
 */
#include "document/display_state.h"

#include "document/coverage.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "foundation/memory/mem_helpers.h"

int DocDisplayStateCreate(DocRecord* record) {
  // Set before the allocation, so both modes hold even when 0 is returned.
  record->editMode = DOC_EDIT_IMAGE;
  record->displayMode = DOC_SHOW_IMAGE;
  auto* state = static_cast<DocDisplayState*>(MemAllocZero(sizeof(DocDisplayState)));
  if (!state) return 0;
  state->record = record;
  record->displayState = state;
  DocUpdateCoverage(record, nullptr);
  state->currentObject = record->objects;
  return 1;
}

void DocDisplayStateFree(DocRecord* record) {
  MemRelease(record->displayState);
  record->displayState = nullptr;
}
