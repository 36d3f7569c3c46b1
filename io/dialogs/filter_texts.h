// Texts of a dialog's filter string: the pattern of a filter and the extension it gives a file
// name.
#pragma once
#include <string>

// The pattern text of filter `index` (from 0) of a filter string (name and pattern of each
// filter, each ended by a zero, `count` filters); empty past its end.
std::string FilterPattern(const char* filters, int count, int index);
// The extension a filter gives: its first pattern after the leading '*', at most the dot and
// three more characters, cut at a ';', in small letters. Empty for a pattern without a plain extension.
std::string FilterExtension(const std::string& pattern);
// The folder part of a path, without its closing separator; empty for a bare name.
std::string FolderPart(const char* path);
