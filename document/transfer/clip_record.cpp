/*
 * Defines the shared clipboard record, null at start, and an empty palette restore.
 */
#include "document/transfer/clip_record.h"

DocRecord* g_clipRecord = nullptr;

void RestoreScreenPalette() {}
