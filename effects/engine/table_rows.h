// Runs of pixels through 256-entry level tables: every byte through one table, blue, green, red
// pixels through three and four-byte pixels through four. The bytes are stored a word at a
// time, and on processors with AVX2 one table's bytes and the three-byte pixels go 32 a step
// through 16-byte parts of the tables; with AVX-512 VBMI they go 64 a step through whole
// tables, the rest of a run read and written under masks. Every path writes the bytes the plain
// one does; `out` may be `in`.
#pragma once
#include <cstdint>

// Levels of instruction sets the runs use; tests lower it to compare the paths.
enum : int { FX_TABLE_ROWS_PLAIN = 0, FX_TABLE_ROWS_AVX2 = 1, FX_TABLE_ROWS_AVX512 = 2 };
// Uses at most `level` (held to what the processor has); answers the level used before.
int FxTableRowsLimit(int level);

// `count` bytes through `table`.
void FxTableBytes(uint8_t* out, const uint8_t* in, int32_t count, const uint8_t* table);
// `count` pixels: byte 0 through blue, byte 1 through green, byte 2 through red.
void FxTableBgr(uint8_t* out, const uint8_t* in, int32_t count, const uint8_t* red,
                const uint8_t* green, const uint8_t* blue);
// `count` pixels: byte k through tables + 256 k.
void FxTableFour(uint8_t* out, const uint8_t* in, int32_t count, const uint8_t* tables);
