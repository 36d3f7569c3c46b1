// The recogniser table: 114 tests in their fixed order, with the stored signatures they compare.
// The program's own formats carry the signatures our modules write; the others the published
// signatures of their formats.
#include "io/filter/recogniser.h"

#include "foundation/res_module.h"
#include "io/filter/recognise_bytes.h"
#include "platform/resource/resource.h"

const uint8_t FLT_PROBE_CLASS_ID[16] = {0x4C, 0x6D, 0x6E, 0x72, 0x46, 0x6C, 0x74, 0x01,
                                        0x9A, 0x35, 0x11, 0xE8, 0x80, 0x42, 0x00, 0x01};

// The Tiff row turns down a file with either marker at offset 8, and the Marker row accepts the
// same two. The short one counts only with a '.' after it, so both rows test byte 11 as well. A
// change to one row needs the same change in the other.
const char REC_MARKER_TEXT[] = "MOVIEPACK1";
const char REC_MARKER_SHORT[] = "MVP";

namespace {

// Texts of the resource module that two tests look for.
constexpr UINT STR_BINARY_DXF = 24975;
// Row20 fails when this text cannot be loaded; the DXF test goes on without its text.
constexpr UINT STR_EPS_CREATOR = 24986;

// The program's TIFF flavour: the 17-byte software text of its first directory entry.
constexpr char OWN_TIFF_SOFTWARE[] = "Limner TIFF v1.00";
// Two further formats of the program's own family.
constexpr uint8_t OWN_SIGNATURE_A[8] = {0x8A, 'L', 'M', 'K', '\r', '\n', 0x1A, '\n'};
// Both have the shape of FLT_NATIVE_SIGNATURE and differ from it only in the fourth byte, so all
// eight bytes must be compared to tell the three apart.
constexpr uint8_t OWN_SIGNATURE_B[8] = {0x8A, 'L', 'M', 'P', '\r', '\n', 0x1A, '\n'};

constexpr char SIG_RADIANCE[] = "#?RADIANCE";
constexpr char SIG_SIMPLE[] = "SIMPLE";  // compared with its terminating zero
constexpr char SIG_QOI[] = "qoif";
constexpr uint8_t SIG_PLACEABLE_WMF[4] = {0xD7, 0xCD, 0xC6, 0x9A};
constexpr uint8_t SIG_WMF_HEADER_SIZE[2] = {0x09, 0x00};
constexpr char SIG_EMF[] = " EMF";
constexpr char SIG_FIG[] = "#FIG ";
constexpr char SIG_DWG[] = "AC10";
constexpr char SIG_FONT_METRICS[] = "StartFontMetrics ";
constexpr char SIG_VRML[] = "#VRML ";
constexpr char SIG_INVENTOR[] = "#Inven";
constexpr char SIG_PDS[] = "PDS_VERSION";
constexpr char SIG_VOICE[] = "Creative Voice File";
constexpr uint8_t SIG_WORD2[4] = {0xDB, 0xA5, 0x2D, 0x00};
constexpr uint8_t SIG_WORD1[4] = {0x9B, 0xA5, 0x21, 0x00};
constexpr uint8_t SIG_WPC[4] = {0xFF, 'W', 'P', 'C'};
constexpr char SIG_WORKS[] = "MSWORKSWP1";
constexpr char SIG_MIF_A[] = "MIF-Doc1.0";
constexpr char SIG_MIF_B[] = "MIF-Doc2.0";
constexpr char SIG_REALMEDIA[] = ".RMF";
constexpr char SIG_RIFX[] = "RIFX";
constexpr uint8_t SIG_ASF[4] = {0x30, 0x26, 0xB2, 0x75};
constexpr char SIG_FLAC[] = "fLaC";
constexpr char SIG_SMIL[] = "<smil";
constexpr char PS_KEYWORD[] = "%%BoundingBox";

// A text of the resource module, empty when it is not there.
struct ResText {
  // The size given to LoadStringA counts the ending zero, hence maxChars + 1. With 64 bytes here
  // maxChars may be at most 63; the callers ask for 29 and 18.
  char text[64];
  ResText(UINT id, int maxChars) { LoadStringA(g_resModule, id, text, maxChars + 1); }
};

// Bytes 4 to 7, the RIFF size, are not looked at, so a file with a wrong or unfinished size still
// passes. Twelve bytes are the tag, the size and the four-letter form.
bool Riff(const ProbeBytes& b, const char* form) {
  return b.length >= 12 && b.Text(0, "RIFF") && b.Text(8, form);
}

// GifOne and GifMany share this check and divide the files by image count: 0 or 1 goes to the
// first, 2 or more to the second.
bool Gif(const ProbeBytes& b) {
  return b.length > 7 && (b.Eq(0, REC_GIF87, 6) || b.Eq(0, REC_GIF89, 6));
}

// The start alone is not enough: the bounding box keyword must also occur somewhere in the probe.
bool PostScriptStart(const ProbeBytes& b) {
  return b.Text(0, "%!") && b.Find(PS_KEYWORD) >= 0;
}

// Looser than Row21: a leading byte 4 (the Ctrl-D that some print jobs begin with) will do in
// place of "%!", and the bounding box keyword is not asked for here. A binary EPS header passes
// without the header scan.
bool Row35(const ProbeBytes& b) {
  if (b.length < 4) return false;
  if (BinaryEpsHeader(b)) return true;
  return (b.Is(0, 4) || b.Text(0, "%!")) && PostScriptHeaderScan(b);
}

// Compares the first two 16-bit words, which in icon and cursor files are a reserved zero and the
// type: 0, 1 is an icon and 0, 2 a cursor.
bool Words(const ProbeBytes& b, uint32_t first, uint32_t second) {
  uint32_t a = 0, c = 0;
  return b.U16(0, &a) && b.U16(2, &c) && a == first && c == second;
}

// Rows 82 and 83 differ only in bytes 188 to 191. All four zero passes with anyTail false; at
// least one non-zero passes with anyTail true, so no file passes both. Reading them takes 192
// bytes: a probe of 100 gets by the length check of 40 but fails at Has.
bool Row82(const ProbeBytes& b, bool anyTail) {
  if (b.length < 40 || !b.Is(0, 0xFE) || !b.Is(1, '7') || !b.Is(20, 0) || !b.Is(21, 0) ||
      !b.In(22, 1, 2) || !b.Is(23, 0) || !b.Has(188, 4))
    return false;
  const bool zero = b.Is(188, 0) && b.Is(189, 0) && b.Is(190, 0) && b.Is(191, 0);
  return anyTail ? !zero : zero;
}

// The three rows share the signature and bytes 8 and 9, then part on bytes 10 and 11: 2 with 0 or
// 1 is row 85, 0 with 1 is row 86, 0 with 0 is row 87. A row number other than 85 or 86 is treated
// as 87. WpGraphics takes the same signature with 0x16 in byte 9, so it never overlaps these.
bool Wpc(const ProbeBytes& b, int row) {
  if (b.length < 16 || !b.Eq(0, SIG_WPC, 4) || !b.Is(8, 1) || !b.Is(9, 10)) return false;
  if (row == 85) return b.Is(10, 2) && b.In(11, 0, 1);
  if (row == 86) return b.Is(10, 0) && b.Is(11, 1);
  return b.Is(10, 0) && b.Is(11, 0);
}

// The same two lines are accepted with CR LF, CR CR LF or LF line ends, and the CR LF form also
// four bytes in. That last one sets the length: 4 + 11 = 15 bytes, more than the 13 of the CR CR
// LF form.
bool VerHeader(const ProbeBytes& b) {
  return b.length >= 15 &&
         (b.Text(0, "[ver]\r\n\t4\r\n") || b.Text(0, "[ver]\r\r\n\t4\r\r\n") ||
          b.Text(4, "[ver]\r\n\t4\r\n") || b.Text(0, "[ver]\n\t4\n"));
}

// ROW gives each test the signature of FltTestProc, so it can stand in the table; B wraps the
// probe as `b` for the bounded reads. Both are undefined after the last test.
#define ROW(name) int name(const FormatProbe* p)
#define B const ProbeBytes b(p)

// Keeps a format id and its place in the table while matching no file.
ROW(Never) { return (void)p, 0; }

// Follows the TIFF structure to the first directory: two bytes of entry count, then the first
// entry, with its tag at the start and its value at +8. A directory at 8 puts the entry at 10 and
// the value at 18. The 17-byte text does not fit in the four value bytes, so they hold its offset.
// The sum is 64-bit so that a directory offset near the 32-bit limit cannot wrap to a small one.
// This row comes before the general Tiff row, which would otherwise name the file first.
ROW(OwnTiff) {
  B;
  static const uint8_t ii[4] = {'I', 'I', 0x2A, 0x00}, mm[4] = {'M', 'M', 0x2A, 0x00};
  uint32_t ifd = 0, tag = 0, value = 0;
  if (!(b.Eq(0, ii, 4) || b.Eq(0, mm, 4)) || !b.U32(4, &ifd)) return 0;
  const int64_t entry = int64_t{ifd} + 2;
  return b.U16(entry, &tag) && tag == 305 && b.U32(entry + 8, &value) &&
         b.Eq(value, OWN_TIFF_SOFTWARE, 17);
}
// More than eight bytes are needed, so a file of the signature alone fails.
ROW(Native) { B; return b.length > 8 && b.Eq(0, FLT_NATIVE_SIGNATURE, 8); }
// The four bytes at 14 are the size of the bitmap header, which parts the two BMP rows: 40 here,
// 12 or 64 in Os2Bmp. Reading them takes 18 bytes, so probes of 16 or 17 fail at U32.
ROW(WindowsBmp) {
  B;
  uint32_t size = 0;
  return b.length > 15 && b.Text(0, "BM") && b.U32(14, &size) && size == 40;
}
ROW(Os2Bmp) {
  B;
  uint32_t size = 0;
  return b.length > 15 && b.Text(0, "BM") && b.U32(14, &size) && (size == 64 || size == 12);
}
// A Windows metafile without its placeable header starts with bytes a TGA header may hold; one
// whose records walk to its end is left to the metafile row.
ROW(Tga) {
  B;
  // Types 1 to 3 are uncompressed and 9 to 11 run-length coded. A bare metafile starting 01 00 09
  // 00 shows a valid 0 in byte 1 and type 9 here, which is why the walk is needed; it comes last,
  // so it runs only on files that look like TGA.
  const int type = b.At(2);
  return b.length > 3 && b.In(1, 0, 1) &&
         (type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11) &&
         !BareWmfWalk(b);
}
ROW(Pcx) {
  B;
  // Version 4 is not accepted, and byte 2 must give encoding 1, run lengths.
  const int v = b.At(1);
  return b.length >= 3 && b.Is(0, 0x0A) && (v == 0 || v == 2 || v == 3 || v == 5) && b.Is(2, 1);
}
ROW(GifOne) { B; return Gif(b) && GifImageCount(b) <= 1; }
ROW(Row8) {
  B;
  // The farthest byte tested, at 1080, sets the length.
  return b.length > 1080 && b.Text(80, "CT") && b.In(1024, 0, 1) && b.In(1027, 0, 15) &&
         b.In(1080, 0, 7);
}
ROW(Tiff) {
  B;
  if (!TiffHeader(b)) return 0;
  // A file with a marker is left for the Marker row, which stands later in the table.
  if (b.Eq(8, REC_MARKER_TEXT, 10)) return 0;
  return !(b.Eq(8, REC_MARKER_SHORT, 3) && b.Is(11, '.'));
}
ROW(Row10) {
  B;
  static const uint8_t mm[4] = {'M', 'M', 1, 2}, ii[4] = {'I', 'I', 2, 1};
  return b.length > 4 && (b.Eq(0, mm, 4) || b.Eq(0, ii, 4));
}
ROW(Jpeg) { B; return JpegMarkerWalk(b); }
// An executable passes this test, the icon test and the Executable row alike, so the order of the
// table decides which id it gets.
ROW(Cursor) { B; return Words(b, 0, 2) || WindowsExecutable(b); }
ROW(Icon) { B; return Words(b, 0, 1) || WindowsExecutable(b); }
ROW(Row14) {
  B;
  uint32_t first = 0;
  static const uint8_t fives[4] = {5, 5, 5, 5};
  return b.length > 52 && b.U32(0, &first) && first == 0xFFFFFFFFu && b.Eq(48, fives, 4);
}
ROW(Executable) { B; return WindowsExecutable(b); }
ROW(Row16) {
  B;
  if (b.length < 18 || !(b.Is(0, 0) || b.Is(1, 1)) || !b.Is(2, 0)) return 0;
  if (b.Is(3, 8)) return 1;
  // Only reached when byte 3 is not 8. Byte 16 must be zero or have its high bit set: 0x80 passes,
  // 0x40 does not. The check for flags >= 0 matters because a negative value such as -1 has that
  // bit set too.
  const int flags = b.At(16);
  return b.Is(3, 9) && (flags == 0 || (flags >= 0 && (flags & 0x80))) && b.In(17, 0, 3);
}
ROW(Photoshop) { B; return b.length > 4 && b.Text(0, "8BPS"); }
ROW(MacPaint) { B; return MacPaintLine(b); }
ROW(Radiance) { B; return b.length > int64_t(sizeof SIG_RADIANCE - 1) && b.Text(0, SIG_RADIANCE); }
ROW(Row20) {
  B;
  // These tests come before the resource text is loaded, so other files cost no load.
  if (!BinaryEpsHeader(b) && !PostScriptStart(b)) return 0;
  const ResText creator(STR_EPS_CREATOR, 29);
  // An absent text fails the row here instead of being searched for as an empty string.
  return creator.text[0] != 0 && b.Find(creator.text) >= 0;
}
ROW(Row21) {
  B;
  if (b.length < 4) return 0;
  if (BinaryEpsHeader(b)) return 1;
  // Unlike Row35, the PostScript branch needs the bounding box keyword as well as the header scan.
  return PostScriptStart(b) && PostScriptHeaderScan(b);
}
ROW(Row22) {
  B;
  static const uint8_t si[3] = {'S', 'I', 2};
  // sizeof counts the ending zero, so seven bytes are compared, the least that length > 6 lets in.
  return b.length > 6 && (b.Eq(0, SIG_SIMPLE, sizeof SIG_SIMPLE) || b.Eq(0, si, 3));
}
ROW(Png) {
  B;
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return b.length >= 8 && b.Eq(0, png, 8);
}
ROW(Qoi) { B; return b.length >= 4 && b.Text(0, SIG_QOI); }
ROW(Avi) { B; return Riff(b, "AVI "); }
ROW(QuickTime) { B; return b.length >= 8 && b.Text(4, "mdat"); }
ROW(Flic) {
  B;
  uint32_t magic = 0;
  // The file size fills bytes 0 to 3, so the magic is at 4. The 128 bytes asked for are the whole
  // FLIC header.
  return b.length >= 128 && b.U16(4, &magic) && (magic == 0xAF11 || magic == 0xAF12);
}
ROW(Mpeg) {
  B;
  static const uint8_t pack[4] = {0, 0, 1, 0xBA}, seq[4] = {0, 0, 1, 0xB3};
  // Besides the pack and sequence start codes, an audio frame passes by its sync bits: 0xFF, then
  // a byte with its upper four bits set. 0xFB | 0x0F gives 0xFF and passes; 0xE3 | 0x0F gives 0xEF
  // and fails.
  const int c = b.At(1);
  return b.length >= 12 &&
         (b.Eq(0, pack, 4) || b.Eq(0, seq, 4) || (b.Is(0, 0xFF) && c >= 0 && (c | 0x0F) == 0xFF));
}
ROW(AniCursor) { B; return Riff(b, "ACON"); }
ROW(GifMany) { B; return Gif(b) && GifImageCount(b) > 1; }
ROW(Row35Test) { B; return Row35(b); }
ROW(Row36) { B; return b.length >= 8 && b.Is(0, 0xFF) && b.Is(1, 0xFF) && (b.Is(6, 0) || b.Is(6, 2)); }
ROW(OwnA) { B; return b.length >= 8 && b.Eq(0, OWN_SIGNATURE_A, 8); }
ROW(OwnB) { B; return b.length >= 8 && b.Eq(0, OWN_SIGNATURE_B, 8); }
ROW(OwnDrawing) {
  B;
  static const char* forms[] = {"KVG ", "KVG4", "KVG5", "kvg6", "KVG6", "KVG7", "kvg7", "KVGX"};
  for (const char* form : forms)
    if (Riff(b, form)) return 1;
  // A file with none of these RIFF forms can still pass, on its first two bytes alone.
  return b.Text(0, "WL");
}
ROW(Exchange) { B; return Riff(b, "QXF1"); }
ROW(Cgm) { B; return CgmCheck(b); }
ROW(Row43) {
  B;
  return b.length >= 8 && b.Is(0, 1) && b.Is(1, 0xFF) && b.Is(3, 4) && b.Is(4, 3) && b.In(7, 1, 2);
}
ROW(Dxf) {
  B;
  const ResText sentinel(STR_BINARY_DXF, 18);
  // Null tells DxfCheck that there is no sentinel text, so it is never handed an empty one.
  return DxfCheck(b, sentinel.text[0] ? sentinel.text : nullptr);
}
ROW(Marker) {
  B;
  // Twelve bytes cover the short marker and its '.', 8 + 3 + 1; the long one needs 18.
  return b.length >= 12 &&
         (b.Text(8, REC_MARKER_TEXT) || (b.Eq(8, REC_MARKER_SHORT, 3) && b.Is(11, '.')));
}
ROW(PostScript) { B; return PostScriptHeaderScan(b); }
ROW(Hpgl) { B; return HpglScan(b); }
ROW(Modca) {
  B;
  static const uint8_t field[3] = {0xD3, 0xA8, 0xA8};
  return b.length >= 2000 && b.Eq(2, field, 3);
}
ROW(Pict) {
  B;
  static const uint8_t v2[4] = {0x00, 0x11, 0x02, 0xFF}, v1[2] = {0x11, 0x01};
  if (b.length < 4) return 0;
  // The picture's version opcode follows a 512-byte header, a 2-byte size and an 8-byte frame: 512
  // + 2 + 8 = 522. A zero byte and then a non-zero name length suggest a MacBinary header of 128
  // bytes in front, which gives 650.
  const int64_t at = (b.Is(0, 0) && !b.Is(1, 0)) ? 650 : 522;
  return b.Eq(at, v2, 4) || b.Eq(at, v1, 2);
}
ROW(WpGraphics) {
  B;
  return b.length >= 16 && b.Eq(0, SIG_WPC, 4) && b.Is(8, 1) && b.Is(9, 0x16);
}
ROW(Wmf) {
  B;
  // Without the placeable key, the standard header must show type 1 or 2 and a header size of 9
  // words. These are the bare metafiles that the Tga row leaves alone.
  return b.length >= 44 && (b.Eq(0, SIG_PLACEABLE_WMF, 4) ||
                            (b.In(0, 1, 2) && b.Is(1, 0) && b.Eq(2, SIG_WMF_HEADER_SIZE, 2)));
}
ROW(Emf) { B; return b.length >= 44 && b.Text(40, SIG_EMF); }
ROW(Fig) { B; return b.Text(0, SIG_FIG); }
ROW(Records) { B; return RecordWalk(b); }
ROW(Wave) { B; return Riff(b, "WAVE"); }
ROW(Row59) {
  B;
  return Riff(b, "vkan") || Riff(b, "RDIB") || Riff(b, "actr") || Riff(b, "WAVE");
}
ROW(Dwg) { B; return b.length >= 4 && b.Text(0, SIG_DWG); }
ROW(FontMetrics) { B; return b.length >= 17 && b.Text(0, SIG_FONT_METRICS); }
ROW(Vrml) { B; return b.length >= 10 && (b.Text(0, SIG_VRML) || b.Text(0, SIG_INVENTOR)); }
ROW(Pds) { B; return b.length >= 20 && b.Text(1, SIG_PDS); }
// Later versions, such as "%PDF-1.4", do not pass.
ROW(Pdf) { B; return b.length >= 8 && (b.Text(0, "%PDF-1.0") || b.Text(0, "%PDF-1.1")); }
ROW(Voice) { B; return b.Text(0, SIG_VOICE); }
ROW(MacSound) { B; return b.length >= 70 && (b.Text(65, "sfil") || b.Text(69, "snd ")); }
ROW(Aiff) {
  B;
  return b.length >= 12 && b.Text(0, "FORM") && (b.Text(8, "AIFF") || b.Text(8, "AIFC"));
}
ROW(Svx) { B; return b.length >= 12 && b.Text(0, "FORM") && b.Text(8, "8SVX"); }
ROW(Midi) {
  B;
  // A MIDI header chunk is 4 + 4 + 6 = 14 bytes, so the first track starts at 14 and its tag ends
  // at 18.
  return b.length >= 18 &&
         ((b.Text(0, "RIFF") && b.Text(8, "RMID")) || (b.Text(0, "MThd") && b.Text(14, "MTrk")));
}
ROW(AuSound) {
  B;
  static const uint8_t be[4] = {'.', 's', 'd', 0}, le[4] = {0, 'd', 's', '.'};
  uint32_t v = 0;
  if (b.length < 12) return 0;
  // The magic gives the byte order in which the encoding at 12 is read; only encodings 1 to 3
  // pass. That field ends at byte 16, so a probe of 12 to 15 bytes gets through the length check
  // but ends at the final return 0.
  if ((b.Text(0, ".snd") || b.Eq(0, be, 4)) && b.U32Be(12, &v)) return v >= 1 && v <= 3;
  if ((b.Text(0, "dns.") || b.Eq(0, le, 4)) && b.U32(12, &v)) return v >= 1 && v <= 3;
  return 0;
}
ROW(Word2) { B; return b.length >= 512 && b.Eq(0, SIG_WORD2, 4); }
ROW(Word1) { B; return b.length >= 512 && b.Eq(0, SIG_WORD1, 4); }
// WordProcessorHeader answers with a row number, so at most one of these three rows passes for a
// given file. The Dot rows use DotCommandKind in the same way.
ROW(Wp78) { B; return WordProcessorHeader(b) == 78; }
ROW(Wp79) { B; return WordProcessorHeader(b) == 79; }
ROW(Wp80) { B; return WordProcessorHeader(b) == 80; }
ROW(Row81) {
  B;
  return b.length >= 40 && b.Is(0, 0xFE) && b.Is(1, '4') && b.Is(9, 0) && b.In(10, 0, 1);
}
ROW(Row82Test) { B; return Row82(b, false); }
ROW(Row83) { B; return Row82(b, true); }
ROW(Rtf) {
  B;
  // Each letter may be in either case on its own, so "{\Rtf" passes too.
  return b.length >= 10 && b.Is(0, '{') && b.Is(1, '\\') && (b.Is(2, 'R') || b.Is(2, 'r')) &&
         (b.Is(3, 'T') || b.Is(3, 't')) && (b.Is(4, 'F') || b.Is(4, 'f'));
}
ROW(Wpc85) { B; return Wpc(b, 85); }
ROW(Wpc86) { B; return Wpc(b, 86); }
ROW(Wpc87) { B; return Wpc(b, 87); }
ROW(ControlCodes) { B; return ControlCodeScan(b); }
ROW(Works) { B; return b.length > 10 && b.Text(0, SIG_WORKS); }
ROW(Frame90) { B; return DocumentFrameHeader(b, 90); }
ROW(Frame91) { B; return DocumentFrameHeader(b, 91); }
ROW(Frame92) { B; return DocumentFrameHeader(b, 92); }
ROW(Dot2) { B; return DotCommandKind(b) == 2; }
ROW(Dot1) { B; return DotCommandKind(b) == 1; }
ROW(Dot0) { B; return DotCommandKind(b) == 0; }
ROW(Ws2000) { B; return b.length >= 10 && b.Text(2, "WS2000"); }
ROW(Tagged) { B; return TaggedText(b); }
ROW(Ver) { B; return VerHeader(b); }
ROW(Mif) { B; return b.length > 10 && (b.Text(0, SIG_MIF_A) || b.Text(0, SIG_MIF_B)); }
ROW(Sheet104) {
  B;
  static const uint8_t bof[4] = {0x09, 0x00, 0x04, 0x00}, tail[3] = {0x00, 0x10, 0x00},
                       ten[2] = {0x10, 0x00};
  if (b.length < 10) return 0;
  // An Excel file opens with a record of id, length, version and sheet type, and only type 0x10, a
  // worksheet, passes. This form has id 0x0009; the one below takes 0x0209 or 0x0409, as in 09 02
  // 06 00 00 00 10 00, and does not look at byte 4.
  if (b.Eq(0, bof, 4) && b.In(4, 2, 255) && b.Eq(5, tail, 3)) return 1;
  return b.Is(0, 9) && (b.Is(1, 2) || b.Is(1, 4)) && (b.Is(2, 6) || b.Is(2, 4)) && b.Is(3, 0) &&
         b.Is(5, 0) && b.Eq(6, ten, 2);
}
ROW(Blocks) { B; return BlockScan(b); }
ROW(Sheet106) {
  B;
  static const uint8_t bof[4] = {0, 0, 2, 0}, alt[4] = {0, 0, 0x1A, 0}, mid[3] = {0x10, 0x04, 0};
  if (b.length < 30) return 0;
  // A first record of id 0 and length 2 holds the version, low byte first: 0x0404 to 0x040B here.
  // The longer record below, of length 0x1A, takes 0x1000 or 0x1002.
  if (b.Eq(0, bof, 4) && b.In(4, 4, 11) && b.Is(5, 4)) return 1;
  return b.Eq(0, alt, 4) && (b.Is(4, 0) || b.Is(4, 2)) && b.Eq(5, mid, 3) && b.Is(20, 1);
}
ROW(Sheet107) {
  B;
  static const uint8_t bof[4] = {0, 0, 2, 0};
  if (b.length < 10 || !b.Eq(0, bof, 4)) return 0;
  // The same first record as in Sheet106, told apart by its version: 0x5120, 0x1001 or 0x1002.
  // Sheet106 wants 4 in byte 5 after this record, so no file passes both.
  return (b.Is(4, 0x20) && b.Is(5, 'Q')) || (b.Is(4, 1) && b.Is(5, 0x10)) ||
         (b.Is(4, 2) && b.Is(5, 0x10));
}
// Formats such as RTF and MIF are text themselves, so their rows must stay ahead of this one.
ROW(Text) { B; return PlainText(b); }
ROW(Pvx) { B; return Riff(b, "pvx5") || Riff(b, "pvx4"); }
ROW(Versioned) { B; return VersionSignatureSearch(b); }
ROW(Row111) {
  B;
  static const uint8_t tag[8] = {'D', 'E', 'B', 'R', 0x40, 0, 4, 0};
  return b.length >= 12 && b.Eq(4, tag, 8);
}
ROW(Stream112) {
  B;
  return b.length >= 4 && (b.Text(0, SIG_REALMEDIA) || b.Text(0, SIG_RIFX) || b.Eq(0, SIG_ASF, 4));
}
ROW(Flac) { B; return b.length >= 4 && b.Text(0, SIG_FLAC); }
ROW(Smil) {
  B;
  // The search is held to the first 1024 bytes, so a tag that a longer file only mentions further
  // on does not count.
  const ProbeBytes window(b.data, b.length < 1024 ? b.length : 1024);
  return window.Find(SIG_SMIL) >= 0;
}

#undef ROW
#undef B

}  // namespace

// Row 75 (0x801) looks for a stream of a compound file, which is never opened as one here.
const FltRecogniserRow FLT_RECOGNISER_ROWS[FLT_RECOGNISER_COUNT] = {
    {0x700, OwnTiff},    {0x707, Native},      {0x301, WindowsBmp}, {0x318, Os2Bmp},
    {0x303, Tga},        {0x302, Pcx},         {0x305, GifOne},     {0x308, Row8},
    {0x304, Tiff},       {0x315, Row10},       {0x306, Jpeg},       {0x311, Cursor},
    {0x310, Icon},       {0x307, Row14},       {0x312, Executable}, {0x313, Row16},
    {0x314, Photoshop},  {0x317, MacPaint},    {0x320, Radiance},   {0x324, Row20},
    {0x509, Row21},      {0x319, Row22},       {0x321, Never},      {0x322, Png},
    {0x323, Qoi},        {0x325, Never},       {0x326, Never},      {0x600, Avi},
    {0x606, QuickTime},  {0x607, Flic},        {0x60f, Mpeg},       {0x610, Never},
    {0x614, AniCursor},  {0x616, GifMany},     {0x50a, Row35Test},  {0x504, Row36},
    {0x704, OwnA},       {0x705, OwnB},        {0x703, OwnDrawing}, {0x702, Exchange},
    {0x701, Exchange},   {0x500, Cgm},         {0x502, Row43},      {0x510, Dxf},
    {0x605, Marker},     {0x503, PostScript},  {0x515, Row35Test},  {0x501, Hpgl},
    {0x50b, Modca},      {0x50d, Pict},        {0x507, WpGraphics}, {0x50e, Wmf},
    {0x514, Emf},        {0x50f, Fig},         {0x505, Records},    {0x60e, Never},
    {0x605, Marker},     {0x601, Wave},        {0x603, Row59},      {0x513, Dwg},
    {0x516, Never},      {0x512, Never},       {0x536, FontMetrics}, {0x517, Never},
    {0x530, Vrml},       {0x531, Pds},         {0x535, Pdf},        {0x53b, Never},
    {0x602, Voice},      {0x608, MacSound},    {0x609, Aiff},       {0x60a, Svx},
    {0x611, Midi},       {0x613, AuSound},     {0x801, Never},      {0x802, Word2},
    {0x803, Word1},      {0x804, Wp78},        {0x805, Wp79},       {0x806, Wp80},
    {0x807, Row81},      {0x808, Row82Test},   {0x809, Row83},      {0x80a, Rtf},
    {0x80b, Wpc85},      {0x80c, Wpc86},       {0x80d, Wpc87},      {0x80e, ControlCodes},
    {0x80f, Works},      {0x810, Frame90},     {0x811, Frame91},    {0x812, Frame92},
    {0x813, Dot2},       {0x814, Dot1},        {0x815, Dot0},       {0x816, Ws2000},
    {0x817, Tagged},     {0x818, Tagged},      {0x819, Tagged},     {0x81a, Tagged},
    {0x81b, Ver},        {0x81c, Ver},         {0x81d, Mif},        {0x81e, Sheet104},
    {0x81f, Blocks},     {0x820, Sheet106},    {0x821, Sheet107},   {0x800, Text},
    {0x604, Pvx},        {0x60c, Versioned},   {0x60d, Row111},     {0x612, Stream112},
    {0x60b, Flac},       {0x615, Smil},
};
