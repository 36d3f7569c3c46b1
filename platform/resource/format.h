// The resource module file and the byte layouts of its resources, shared by the compiler that
// writes them and the readers. Everything is little-endian.
//
// Module file:
//   header (24 bytes): magic "LRES", u16 version, u16 header bytes, u32 file bytes,
//                      u32 entry count, u32 directory offset, u32 reserved (0)
//   directory: entry count x 16 bytes {u32 type, u32 id, u32 offset, u32 size}, sorted by
//              (type, id) without duplicates
//   data: each resource at a 4-byte aligned offset after the directory
//
// Resources by type:
//   RT_STRING       UTF-8 text and its terminating zero (one entry per string id)
//   RT_DIALOG       dialog template: u32 style, u32 extended style, u16 control count,
//                   i16 x, y, cx, cy (18 bytes); menu, class (each u16 0 for none,
//                   0xFFFF + u16 ordinal, or zero-terminated UTF-16); caption (UTF-16);
//                   with RES_DS_SETFONT: u16 point size, face name (UTF-16); then each control
//                   at a 4-byte boundary from the template start: u32 style, u32 extended
//                   style, i16 x, y, cx, cy, u16 id (18 bytes), class and text (0xFFFF +
//                   ordinal or UTF-16), u16 creation data bytes and the data
//   RT_MENU         u16 version 0, u16 header bytes 0, then items: u16 flags, u16 id (not
//                   for RES_MF_POPUP), text (UTF-16); a pop-up's items follow it; RES_MF_END marks
//                   the last item of each level
//   RT_ACCELERATOR  entries of 8 bytes {u16 flags, u16 key, u16 command, u16 0}; the last
//                   entry has RES_ACCEL_LAST in its flags
//   RT_BITMAP       packed DIB: 40-byte (or longer) info header, colour table, bottom-up rows
//   RT_ICON         packed DIB of double height: colour rows, then the 1-bit AND mask rows
//   RT_CURSOR       u16 hot spot x, u16 hot spot y, then the icon form
//   other types     bytes as the script gives them (4096 help tables of u32 pairs, 21504
//                   layout streams, ...)
#pragma once
#include <cstdint>

inline constexpr char RES_MAGIC[4] = {'L', 'R', 'E', 'S'};
inline constexpr uint16_t RES_VERSION = 1;
inline constexpr uint32_t RES_HEADER_BYTES = 24;
inline constexpr uint32_t RES_ENTRY_BYTES = 16;
inline constexpr uint32_t RES_ALIGN = 4;

inline constexpr uint32_t RT_CURSOR = 1;
inline constexpr uint32_t RT_BITMAP = 2;
inline constexpr uint32_t RT_ICON = 3;
inline constexpr uint32_t RT_MENU = 4;
inline constexpr uint32_t RT_DIALOG = 5;
inline constexpr uint32_t RT_STRING = 6;
inline constexpr uint32_t RT_ACCELERATOR = 9;

// Dialog template.
inline constexpr uint32_t RES_DLG_HEADER_BYTES = 18;
inline constexpr uint32_t RES_DLG_ITEM_HEADER_BYTES = 18;
inline constexpr uint16_t RES_DLG_ORDINAL_MARK = 0xFFFF;
inline constexpr uint32_t RES_DS_SETFONT = 0x40;

// Menu template item flags.
inline constexpr uint16_t RES_MF_GRAYED = 0x0001;
inline constexpr uint16_t RES_MF_DISABLED = 0x0002;
inline constexpr uint16_t RES_MF_CHECKED = 0x0008;
inline constexpr uint16_t RES_MF_POPUP = 0x0010;
inline constexpr uint16_t RES_MF_MENUBARBREAK = 0x0020;
inline constexpr uint16_t RES_MF_MENUBREAK = 0x0040;
inline constexpr uint16_t RES_MF_END = 0x0080;
inline constexpr uint16_t RES_MF_HELP = 0x4000;

// Accelerator entry flags.
inline constexpr uint16_t RES_FVIRTKEY = 0x01;
inline constexpr uint16_t RES_FNOINVERT = 0x02;
inline constexpr uint16_t RES_FSHIFT = 0x04;
inline constexpr uint16_t RES_FCONTROL = 0x08;
inline constexpr uint16_t RES_FALT = 0x10;
inline constexpr uint16_t RES_ACCEL_LAST = 0x80;
inline constexpr uint32_t RES_ACCEL_ENTRY_BYTES = 8;

// Packed DIBs.
inline constexpr uint32_t RES_DIB_INFO_BYTES = 40;
inline constexpr uint32_t RES_BI_RGB = 0;
inline constexpr uint32_t RES_BI_BITFIELDS = 3;
