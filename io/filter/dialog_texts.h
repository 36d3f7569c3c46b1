// Texts of the file dialogs: a filter's pattern and the extension it gives a name, a path's
// folder, a path shortened for a menu, a count with thousands separators, a memory size,
// whether a palette is the grey ramp, and the text of an image's depth.
#pragma once
#include <cstdint>
#include <string>

// The pattern text of filter `index` (from 0) of a filter string (name and pattern of each
// filter, each ended by a zero, `count` filters); empty past its end.
std::string FilterPattern(const char* filters, int count, int index);
// The extension a filter gives: its first pattern after the leading '*', at most the dot and
// three more characters, cut at a ';', in small letters. Empty for a pattern without a plain
// extension.
std::string FilterExtension(const std::string& pattern);
// Whether a pattern of the list ("*.EXT" patterns separated by ';') names the extension of the
// file name `name` (its text from its last dot on), without regard to case. A name without an
// extension matches none.
bool PatternsHoldExtensionOf(const std::string& patterns, const char* name);
// The folder part of a path, without its closing separator ("/" for a file of the root);
// empty for a bare name.
std::string PathFolderOf(const char* path);
// The path shortened for display to at most `width` characters where it can be: a path with
// at most one separator, or one that fits, whole; else its text up to its second separator,
// "...", and the rest from its third separator on, dropping the folders behind the ellipsis
// one at a time while the text is too long. The file name always stays.
std::string PathCompact(const std::string& path, size_t width);
// A count in decimal with a comma between each group of three digits from the right.
std::string FormatThousands(uint64_t value);
// A memory size of the option dialogs: the bytes with thousands separators, then the unit's
// text (string 24933); a negative size shows as 0.
std::string MemoryText(int64_t bytes);
// Whether `count` red, green, blue entries are the 256 grey levels in order.
bool PaletteIsGreyRamp(const uint8_t* rgb, int count);
// The string id of the open dialog's depth text for `bitsPerPixel` and the file's palette
// (`count` blue, green, red entries); 0 for a depth without one (8 bits without a palette).
// One bit a pixel is black and white only when its palette holds just black and white.
unsigned DepthTextId(int bitsPerPixel, const uint8_t* bgr, int count);
