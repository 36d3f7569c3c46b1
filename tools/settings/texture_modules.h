// Texture modules: the generators a texture's steps call. Each transforms a 24-bit bottom-up
// packed bitmap (a MemAlloc block it may replace with another) as the block's operation number
// and values ask, and answers non-zero on success. "limtex" is built in; any other module is
// `<name>.so` of the texture module folder exporting TEXTURE_PROC_NAME.
#pragma once
#include <cstdint>

using TextureProc = int (*)(void** dib, int32_t* block);

inline constexpr char TEXTURE_DEFAULT_MODULE[] = "limtex";
inline constexpr char TEXTURE_PROC_NAME[] = "TextureProc";
inline constexpr int TEXTURE_MODULE_NAME_CHARS = 12;
// Every block handed to a module holds at least this many words (unused ones 0).
inline constexpr int TEXTURE_BLOCK_WORDS = 1 + 12 * 4;

// The built-in generators. Operation 1: value noise (seed, cell size in % of the width,
// octaves) as grey; 2: marble bands over that grey (frequency, turbulence in %); 3: the grey
// mapped from one colour to another (six percentages, RGB then RGB).
int LimtexTextureProc(void** dib, int32_t* block);
