// The PostScript stream of a print job: every byte goes out through these calls, to the job's
// file (output mode 2) or to the printer by pass-through. The first short write sets the job's
// `cancelled` flag, after which nothing more is written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/base/types.h"

struct PrintJob;

// Most characters one pass-through block carries (a 1024-byte buffer with its count word).
inline constexpr int PS_BLOCK_TEXT = 1021;

// PrintOutputState psFlags.
inline constexpr uint32_t PS_STATE_SELECT_FONT = 1u << 0;
inline constexpr uint32_t PS_STATE_TEXT_MATRIX = 1u << 1;
inline constexpr uint32_t PS_STATE_IN_FILL_PROC = 1u << 2;

// String ids of the prolog files in the shared folder.
inline constexpr UINT PS_STR_PROLOG = 13127;
inline constexpr UINT PS_STR_PROLOG_SEPARATIONS = 13142;
inline constexpr UINT PS_STR_PROLOG_FOUNTAINS = 13143;
inline constexpr UINT PS_STR_PROLOG_PATTERNS = 13144;
inline constexpr UINT PS_STR_PROLOG_TEXT = 13145;
inline constexpr UINT PS_STR_SUPPLIED_RESOURCES = 39680;  // ID_STR_PS_SUPPLIED_RESOURCES

// 1 when every byte went out; 0 when cancelled before or by this write. A text longer than
// one block goes out in several blocks.
int PsPrintf(PrintJob* job, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes `count` bytes of ready text.
int PsWriteText(PrintJob* job, const char* text, int count);
// A point in 1/254000 inch as two reals in points, moved by the image rectangle's right-top.
int PsWritePoint(PrintJob* job, const POINT& point, double scale);
// A pass-through block (u16 count, then the text) unchanged; 1 without writing when the job is
// already cancelled, 0 after a short write.
int PsWriteBlock(PrintJob* job, const uint8_t* block);
// Copies a file byte for byte; 0 (job cancelled) when it cannot be read or a write is short.
int PsCopyFile(PrintJob* job, const char* path);
// Copies the prolog file named by string `stringId` from the shared folder; a missing file
// cancels the job.
int PsCopySharedFile(PrintJob* job, UINT stringId);
// The ISO Latin-1 code of the UTF-8 character at text[*i], which *i then steps past: "?" for a
// character Latin-1 does not print (its C1 controls among them), and for a malformed byte
// (stepped over alone).
uint8_t PsLatin1Next(std::string_view text, size_t* i);
// Outside text (UTF-8) as a PostScript string of Latin-1 codes: "(", ")" and "\" escaped, codes
// outside 32-126 in octal, at most PS_STRING_MAX characters of the text.
int PsWriteString(PrintJob* job, const char* text);
// A comment line: `keyword`, a blank and outside text with its control characters as blanks
// (at most PS_STRING_MAX characters of it), then the line end.
int PsWriteCommentLine(PrintJob* job, const char* keyword, const char* text);
// 1 when outside text can stand as a PostScript name: letters, digits, "_", "-" and ".".
int PsIsPlainName(const char* text);
