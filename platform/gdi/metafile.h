// Metafile objects: Windows and enhanced metafiles held as byte blocks behind typed handles,
// loaded from files (an enhanced file is known by its header record and signature, whatever its
// name), walked record by record within their bounds, copied, and played through the player
// that the metafile interpreters install. Kind conversions and recording contexts are not
// available and fail cleanly.
#pragma once
#include "platform/base/types.h"

typedef HANDLE HMETAFILE;
typedef HANDLE HENHMETAFILE;

struct RECTL {
  LONG left, top, right, bottom;
};
struct SIZEL {
  LONG cx, cy;
};

#pragma pack(push, 2)
// The 18-byte header of a Windows metafile.
struct METAHEADER {
  WORD mtType;        // 1 memory, 2 disk
  WORD mtHeaderSize;  // in words: 9
  WORD mtVersion;
  DWORD mtSize;       // the whole metafile in words
  WORD mtNoObjects;
  DWORD mtMaxRecord;
  WORD mtNoParameters;
};
#pragma pack(pop)
static_assert(sizeof(METAHEADER) == 18, "the 18-byte header");

// A record as the walkers hand it over: rdSize words in all. Records lie on 2-byte bounds.
struct METARECORD {
  DWORD rdSize;
  WORD rdFunction;
  WORD rdParm[1];
};

struct ENHMETARECORD {
  DWORD iType;
  DWORD nSize;  // bytes, this header included
  DWORD dParm[1];
};

#define EMR_HEADER 1
#define EMR_EOF 14
#define ENHMETA_SIGNATURE 0x464D4520u  // " EMF"

struct ENHMETAHEADER {
  DWORD iType;
  DWORD nSize;
  RECTL rclBounds;
  RECTL rclFrame;  // 0.01 mm
  DWORD dSignature;
  DWORD nVersion;
  DWORD nBytes;
  DWORD nRecords;
  WORD nHandles;
  WORD sReserved;
  DWORD nDescription;     // characters (UTF-16)
  DWORD offDescription;   // from the start of the file
  DWORD nPalEntries;
  SIZEL szlDevice;
  SIZEL szlMillimeters;
  DWORD cbPixelFormat;
  DWORD offPixelFormat;
  DWORD bOpenGL;
  SIZEL szlMicrometers;
};
static_assert(sizeof(ENHMETAHEADER) == 108, "the extended header");

struct HANDLETABLE {
  HGDIOBJ objectHandle[1];
};

typedef int (*MFENUMPROC)(HDC dc, HANDLETABLE* table, METARECORD* record, int objects,
                          LPARAM data);
typedef int (*ENHMFENUMPROC)(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record,
                             int objects, LPARAM data);

// Loading: 0 (ERROR_FILE_NOT_FOUND, ERROR_INVALID_DATA) when the file is missing or not of the
// kind. A Windows metafile must start with its own header, not the placeable one.
HMETAFILE GetMetaFileA(LPCSTR path);
HENHMETAFILE GetEnhMetaFileA(LPCSTR path);
BOOL DeleteMetaFile(HMETAFILE metafile);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);

// The header cut to `size` bytes (null buffer: the header's size); the bytes copied, 0 for a
// stale handle.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);
// Up to `count` characters of the description, each narrowed to a byte ('?' above 0x7F); with
// a null buffer its length. 0 without a description, GDI_ERROR for a stale handle.
UINT GetEnhMetaFileDescriptionA(HENHMETAFILE metafile, UINT count, LPSTR buffer);

// Hand every record to the procedure in file order, the end-of-file record included, until the
// procedure answers 0. FALSE when it did, or when a record's size is below the minimum or goes
// past the end of the block: the walk stops there without reading further.
BOOL EnumMetaFile(HDC dc, HMETAFILE metafile, MFENUMPROC procedure, LPARAM data);
BOOL EnumEnhMetaFile(HDC dc, HENHMETAFILE metafile, ENHMFENUMPROC procedure, LPVOID data,
                     const RECT* rect);

// The bytes (null buffer: their count); the count copied, 0 when the buffer is too small.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID buffer);
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer);
// A metafile over a copy of the bytes; 0 when they are not one.
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data);
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
// A copy in memory (null path) or written to the path; 0 when the file cannot be written.
HMETAFILE CopyMetaFileA(HMETAFILE metafile, LPCSTR path);
HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, LPCSTR path);

// Kind conversion and recording are not available: 0 with ERROR_NOT_SUPPORTED.
struct METAFILEPICT {
  LONG mm;
  LONG xExt;
  LONG yExt;
  HANDLE hMF;
};
HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC reference,
                                const METAFILEPICT* picture);
UINT GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer, INT mapMode,
                        HDC reference);
HDC CreateMetaFileA(LPCSTR path);
HDC CreateEnhMetaFileA(HDC reference, LPCSTR path, const RECT* frame, LPCSTR description);

// Players: the metafile's bytes drawn on the context (an enhanced one into `rect`); nonzero on
// success. Without an installed player PlayMetaFile and PlayEnhMetaFile answer FALSE.
typedef BOOL (*MetaFilePlayer)(HDC dc, const BYTE* bytes, UINT size, const RECT* rect);
void MetaFileSetPlayers(MetaFilePlayer windowsPlayer, MetaFilePlayer enhancedPlayer);
BOOL PlayMetaFile(HDC dc, HMETAFILE metafile);
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
