// The bit tables: counts of set bits, bit reversal, set bits per pair and per nibble, and the
// highest set bit of every byte value. They lie in one block owned by the engine, built by the
// engine start (or on a first request before it) and freed with the engine's other tables;
// every pointer is null until built. Rows on worker threads read them after the engine start.
#pragma once
#include <cstdint>

extern uint8_t* g_bitCountTable;         // 256: set bits of the index
extern uint8_t* g_bitReverseTable;       // 256: the index with its bits in reverse order
extern uint8_t (*g_pairCountTable)[4];   // 256: set bits in bits 7-6, 5-4, 3-2 and 1-0
extern uint8_t (*g_nibbleCountTable)[4]; // 256: set bits in bits 7-4 and 3-0, then two zeros
extern int32_t* g_highBitTable;          // 256: number of the highest set bit; -1 for 0

// Builds the block unless it exists, once when several threads ask; 0 when out of memory. A
// thread that reads the tables before the engine start asks this first (not the pointers):
// once it answered 1, the tables are whole for that thread.
int ImgBuildBitTables();

// Frees the block and clears the five pointers.
void ImgFreeBitTables();
