// The arctangent table of the conical fill: entry i is the angle, in 1/64 degree, whose tangent
// is i / 2048 (truncated), for i = 0..2048; entry 2048 is 2880, an eighth of a turn. The table is
// a constant of the program, so fills on any thread only read it.
#pragma once
#include <array>
#include <cstdint>

inline constexpr int32_t ATAN_TABLE_STEPS = 2048;

extern const std::array<int16_t, ATAN_TABLE_STEPS + 1> g_atanTable;
