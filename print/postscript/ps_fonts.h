// The font download pass of a PostScript job's setup: for each font the job's text uses, how
// its characters reach the printer (outlines, or by name in a font the job carries), the font
// resources written into the stream and the names the entry is listed and selected under.
#pragma once
#include <cstdint>

#include "platform/mmio/mmio.h"

struct FsFont;
struct FontUsageData;
struct PrintJob;
struct PsFontEntry;

// The pass over the job's font usage list; 0 when the job is cancelled.
int PsDownloadFonts(PrintJob* job);

// Sets the name kind (3 for 0) and both names, each cut to the entry's field.
void PsSetEntryNames(PsFontEntry* entry, const char* resourceName, const char* selectionName,
                     int32_t kind);
// Appends the suffix of a single style bit to `name` (of `bytes`).
void PsStyleSuffix(char* name, int bytes, const PsFontEntry* entry);
// The face name without blanks and with the style suffix; 0 when it cannot stand as a name.
int PsFontBaseName(FsFont* font, const PsFontEntry* entry, char* out, int bytes);

// 1 when two entries are of one face and style.
int PsSameFontFace(const PsFontEntry* a, const PsFontEntry* b);
// An entry before `index` of the same face and style already defined by name, or null.
const PsFontEntry* PsEarlierDefinedFont(const FontUsageData* list, uint32_t index);

// The PostScript name of an entry's face (`face`) for sending its font file: 0 none, 1 found
// by the font-file lookup (to be sent), 2 already defined or one the printer must have.
int PsFontPostScriptName(PrintJob* job, const FontUsageData* list, uint32_t index,
                         const char* face, char* out, int bytes);
// An entry whose face has an installed Type 1 file: that file sent and defined; 1 on success.
int PsDownloadFontFile(PrintJob* job, FsFont* font, FontUsageData* list, uint32_t index,
                       const char* face);

// The definition by name of entry `index` as `name`: a re-encoded copy with the advance widths
// of `font` (made at size 1000) under a derived selection name.
void PsDefineFont(PrintJob* job, FsFont* font, FontUsageData* list, uint32_t index,
                  const char* name);
// Copies a Type 1 font file (PFB segments, or PFA text) into the stream as a font resource;
// 0 when a read comes up short or a segment overruns the file.
int PsSendFontFile(PrintJob* job, HMMIO file, const char* name);
