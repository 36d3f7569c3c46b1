// Engine start and stop, counted: the first start builds the shared tables (product table, bit
// tables, antialias disc tables), the matching last stop frees them. Starts and
// stops run on the main thread; the tables are only read in between, from any thread.
#pragma once
#include <cstdint>

extern int32_t g_engineUsers;

// Detects the processor, counts the start and builds the missing tables: 1 when started, 0 when
// a table fails to build (the count stays raised).
int ImgEngineStart();

// Lowers the count; when it falls from 1 to 0 every table is freed. Always 1.
int ImgEngineStop();
