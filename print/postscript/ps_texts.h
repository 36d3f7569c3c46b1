// The fixed texts and formats of the PostScript stream. Every procedure name used here is
// defined by the prolog files in res/postscript/.
#pragma once

// Primitives.
inline constexpr char PS_FMT_POINT[] = "%.4f %.4f ";
inline constexpr char PS_HEX_DIGITS[] = "0123456789ABCDEF";
inline constexpr char PS_A85_END[] = "~>\n";

// Strings and comments taken from outside text.
inline constexpr int PS_STRING_MAX = 255;

// Groups inside tile procedure bodies.
inline constexpr char PS_GROUP_OPEN[] = "{ ";
inline constexpr char PS_GROUP_CLOSE[] = "} exec\n";

// Colours: four factors (percent x PS_COLOR_FACTOR), a named colour's name and tint, a letter.
inline constexpr double PS_COLOR_FACTOR = 0.01;
inline constexpr char PS_FMT_CMYK[] = "%.4f %.4f %.4f %.4f ";
inline constexpr char PS_FMT_TINT[] = " %.4f ";

// Screens: frequency and angle, the two built-in spot functions, the marker that a screen
// follows for "G" and "g".
inline constexpr char PS_FMT_SCREEN[] = "%.4f %.4f ";
inline constexpr char PS_SPOT_ROUND[] = "{ dup mul exch dup mul add 1 exch sub } ";
inline constexpr char PS_SPOT_LINE[] = "{ pop } ";
inline constexpr char PS_SCREEN_GIVEN[] = "true ";

// Pens: end and join styles, the dash list, the screen flag, the own transformation or none,
// the stretched width, width and nib angle.
inline constexpr char PS_FMT_PEN_STYLES[] = "%u %u ";
inline constexpr char PS_DASH_OPEN[] = "[";
inline constexpr char PS_FMT_DASH[] = "%d ";
inline constexpr char PS_DASH_CLOSE[] = "] 0 Pd ";
inline constexpr char PS_DASH_NONE[] = "[] 0 Pd ";
inline constexpr char PS_FMT_FLAG[] = "%d ";
inline constexpr char PS_PEN_MATRIX[] = "Pm ";
inline constexpr char PS_PEN_NO_MATRIX[] = "Pi ";
inline constexpr char PS_FMT_PEN_WIDTHS[] = "%.4f %.4f %.4f Pw\n";
inline constexpr double PS_DASH_MIN_WIDTH = 762;

// Matrices: the diagonal terms' text, compared with the one text that reads as an integer.
inline constexpr char PS_FMT_DIAGONAL[] = "%.6g";
inline constexpr char PS_DIAGONAL_INTEGER[] = "1";
inline constexpr char PS_DIAGONAL_REAL[] = "1.";
inline constexpr char PS_FMT_MATRIX[] = "[%s %.6f %.6f %s %.4f %.4f] ";
inline constexpr char PS_FMT_LINEAR[] = "[%s %.6f %.6f %s 0 0] ";

// Fills: the fill close-group text, the fountain's stop list and parameters, the tile
// procedure's texts.
inline constexpr char PS_FILL_GROUP_CLOSE[] = "} exec\n";
inline constexpr char PS_STOPS_OPEN[] = "Fs [";
inline constexpr char PS_SPOT_STOP[] = "/Sm ";
inline constexpr char PS_FIRST_STOP[] = "0 ";
inline constexpr char PS_FMT_SHARE[] = "%d ";
inline constexpr char PS_FMT_FOUNTAIN[] = "] %d %d %d ";
inline constexpr char PS_FMT_REAL[] = "%.4f ";
inline constexpr char PS_RADIAL[] = "/R ";
inline constexpr char PS_FMT_MIDPOINT[] = "%d %c\n";
inline constexpr char PS_TILE_OPEN[] = "Ts ";
inline constexpr char PS_TILE_BOUNDS[] = "Tb ";
inline constexpr char PS_FMT_TILE_PLACE[] = "%.4f %.4f %.4f %.4f %.6g %.6g ";
inline constexpr char PS_TILE_BODY[] = "Tp {\n";
inline constexpr char PS_TILE_CLOSE[] = "} Te\n";
inline constexpr char PS_TILE_PAINT[] = "Tf ";
inline constexpr char PS_TILE_END[] = "Tx\n";
inline constexpr char PS_TILE_NO_PACKING[] = "/Lnp true def\n";
// Two-colour patterns: the opening, the resolution pair, the texts after the stroke set-up, the
// two colours and the set-up; then a procedure of the rows as hex strings, their size and the
// tile painter; the paint text makes that procedure the fill.
inline constexpr char PS_PATTERN_OPEN[] = "Qs ";
inline constexpr char PS_PATTERN_RESOLUTION[] = "72 72 ";
inline constexpr char PS_PATTERN_STROKE[] = "Qr ";
inline constexpr char PS_PATTERN_FOREGROUND[] = "Qf ";
inline constexpr char PS_PATTERN_BACKGROUND[] = "Qb ";
inline constexpr char PS_PATTERN_SETUP_END[] = "Qc\n";
inline constexpr char PS_PATTERN_BITS[] = "Qd ";
inline constexpr char PS_PATTERN_PROC[] = "{ ";
inline constexpr char PS_PATTERN_ROWS_OPEN[] = "[";
inline constexpr char PS_PATTERN_ROW_OPEN[] = "<";
inline constexpr char PS_PATTERN_ROW_END[] = "> ";
inline constexpr char PS_PATTERN_ROW_BREAK[] = "\n";
inline constexpr char PS_PATTERN_ROWS_CLOSE[] = "]\n";
inline constexpr char PS_FMT_PATTERN_SIZE[] = "%d %d ";
inline constexpr char PS_PATTERN_PAINT_TILES[] = "Qi ";
inline constexpr char PS_PATTERN_PAINT[] = "Qp ";

// Shapes and paths: the shape's save text and its text at nonzero depth, its comment, bounds,
// the two path starts (even-odd, non-zero), node letters, the move, close-path, clip and
// point-list break texts, and the shape end.
inline constexpr char PS_SHAPE_SAVE[] = "gsave\n";
inline constexpr char PS_SHAPE_IN_PROC[] = "Lpr ";
inline constexpr char PS_FMT_SHAPE_NOTE[] = "%% %s\n";
inline constexpr char PS_BOUNDS[] = "Bx\n";
inline constexpr char PS_PATH_START_EVEN_ODD[] = "true Ps\n";
inline constexpr char PS_PATH_START_NONZERO[] = "false Ps\n";
inline constexpr char PS_MOVE[] = "m\n";
inline constexpr char PS_CLOSE_PATH[] = "h\n";
inline constexpr char PS_CLIP[] = "Lcl\n";
inline constexpr char PS_PEN_BEHIND_CLIP[] = "Lkp ";
inline constexpr char PS_CLIP_SPOT_PLATE[] = "Lsk\n";
inline constexpr char PS_CLIP_END[] = "grestore\n";
inline constexpr char PS_POINT_BREAK[] = "} exec {\n";
inline constexpr char PS_SHAPE_PROC_END[] = "Lpe ";
inline constexpr char PS_SHAPE_END[] = "grestore\n";

// Arrowheads: the set-up that keeps the shape's colours and screens, the scale in points, the
// figure ends and the two paints (filled for closed figures, else stroked).
inline constexpr char PS_ARROW_BEGIN[] = "Lah ";
inline constexpr char PS_ARROW_SCREENS[] = "Lasc ";
inline constexpr char PS_FMT_ARROW_FLAGS[] = "%d Laf1 %d Laf2\n";
inline constexpr char PS_FMT_ARROW_SCALE[] = "%.4f %.4f Law\n";
inline constexpr char PS_ARROW_OPEN_FIGURE[] = "Lao\n";
inline constexpr char PS_ARROW_PAINT_CLOSED[] = "Lpc\n";
inline constexpr char PS_ARROW_PAINT_OPEN[] = "Lpo\n";
inline constexpr char PS_ARROW_FINISH[] = "Lae\n";

// Job framing commands.
inline constexpr char PS_FMT_COPIES[] = "/#copies %d def\n";
inline constexpr char PS_MANUAL_FEED[] =
    "statusdict /manualfeed known { statusdict /manualfeed true put } if\n";
inline constexpr char PS_BEGIN_DICT[] = "LimnerDict begin\n";
inline constexpr char PS_END_DICT[] = "end\n";
inline constexpr char PS_FMT_MIRROR[] = "%.4f 0 translate -1 1 scale\n";
inline constexpr char PS_NEGATIVE[] = "{ 1 exch sub } settransfer\n";
// A negative page starts black, as the printer's negative page does, before it is drawn on.
inline constexpr char PS_PAGE_NEGATIVE[] = "{ 1 exch sub } settransfer\ngsave clippath 1 setgray fill grestore\n";
inline constexpr char PS_FMT_LANDSCAPE[] = "%.4f 0 translate 90 rotate\n";
inline constexpr char PS_FMT_TRANSLATE[] = "%.4f %.4f translate\n";
inline constexpr char PS_FMT_ROTATE_LANDSCAPE[] = "%.4f 0 translate 90 rotate\n";
inline constexpr char PS_FMT_ROTATE_PORTRAIT[] = "0 %.4f translate -90 rotate\n";
inline constexpr char PS_FMT_SCREEN_SCALE[] = "%.6f Lsa\n";
inline constexpr char PS_FMT_USER_SCREEN[] = "%d 45 Lsf\n";
// The prolog's variants, read by the procedure sets: the language level the job may use, the
// full range of grey levels and the error handler, and compressed image data.
inline constexpr char PS_FMT_LEVEL[] = "/Llevel %d def\n";
inline constexpr char PS_FMT_PROLOG_OPTIONS[] = "/Lgreys %s def /Lerrors %s def\n";
inline constexpr char PS_FMT_PACKED_IMAGES[] = "/Lpacked %s def\n";
inline constexpr char PS_FMT_JOB_PARAMS[] = "%.4f Lj1\n%d Lj2\n";
inline constexpr char PS_PAGE_SAVE[] = "/Lpg save def\n";
inline constexpr char PS_FMT_PLATE[] = "(%s) %d Lpn\n";
inline constexpr char PS_PAGE_RESTORE[] = "Lpg restore\n";
inline constexpr char PS_TILE_SAVE[] = "gsave\n";
// A tile's clip: the corner, width, height and negated width of the printable area in points.
inline constexpr char PS_FMT_TILE_CLIP[] =
    "newpath %.4f %.4f moveto %.4f 0 rlineto 0 %.4f rlineto %.4f 0 rlineto closepath clip newpath\n";
inline constexpr char PS_TILE_RESTORE[] = "grestore\n";
inline constexpr char PS_SHOW_PAGE[] = "showpage\n";
inline constexpr char PS_COMPOSITE_PLATE[] = "Composite";
inline constexpr char PS_FMT_CMYK_COMMENT[] = "%s %.4f %.4f %.4f %.4f (%s)\n";
inline constexpr double PS_SCREEN_CONSTANT = 1.0;

// Images: the save text, the set-up of run-length packed rows, the bounds, the image texts for
// hexadecimal and ASCII85 rows, the row end, and the run-length end. Inside procedures the rows
// are strings of an array, broken into groups every 30 rows, which the header after them hands
// to the image text of its kind.
inline constexpr char PS_IMAGE_SAVE[] = "gsave\n";
inline constexpr char PS_IMAGE_IN_PROC[] = "Lpr ";
inline constexpr char PS_IMAGE_RUN_LENGTH[] = "/Lrl true def\n";
inline constexpr char PS_IMAGE_BOUNDS[] = "Bx\n";
inline constexpr char PS_FMT_IMAGE_HEAD[] = "%d %d %d %d %d %d %d %d %d %d %d %d ";
inline constexpr char PS_IMAGE_HEX[] = "Ih\n";
inline constexpr char PS_IMAGE_A85[] = "Ia\n";
inline constexpr char PS_IMAGE_ROW_END[] = "\n";
inline constexpr char PS_IMAGE_RUN_LENGTH_END[] = "/Lrl false def\n";
inline constexpr char PS_IMAGE_DCT[] = "/Ldct true def\n";
inline constexpr char PS_IMAGE_DCT_END[] = "/Ldct false def\n";
inline constexpr char PS_IMAGE_END[] = "grestore\n";
inline constexpr char PS_IMAGE_ROWS_NOTE[] = "Lir ";
inline constexpr char PS_IMAGE_ROWS_OPEN[] = "[\n";
inline constexpr char PS_IMAGE_ROW_OPEN[] = "<";
inline constexpr char PS_IMAGE_ROW_CLOSE[] = ">";
inline constexpr char PS_IMAGE_ROW_BREAK[] = "\n";
inline constexpr char PS_IMAGE_ROWS_CLOSE[] = "]\n";
inline constexpr char PS_IMAGE_KIND_COLOUR[] = "/Ih ";
inline constexpr char PS_IMAGE_KIND_BITMAP[] = "/Ib ";
inline constexpr char PS_IMAGE_FROM_ROWS[] = "Ir\n";
inline constexpr char PS_BITMAP_PEN[] = "Lbp ";
inline constexpr char PS_BITMAP_TEXT[] = "Ib\n";

// Image references: the opening of the outer block, the end of either block, and the drawing
// space of the included image (closed by the inner block's last keyword line).
inline constexpr char PS_OPI_BEGIN_13[] = "%%BeginOPI: 1.3\n";
inline constexpr char PS_OPI_END[] = "%%EndOPI\n";
inline constexpr char PS_OPI_SPACE[] = "gsave ";
inline constexpr char PS_OPI_SPACE_SET[] = "concat\n";
inline constexpr char PS_FMT_OPI_PAIR[] = "%s %d %d\n";
inline constexpr char PS_FMT_OPI_RECT[] = "%s %d %d %d %d\n";
inline constexpr char PS_FMT_OPI_REALS[] = "%s %.4f %.4f %.4f %.4f\n";

// Placed EPS programs: the set-up that keeps the state and both stacks and turns showpage off
// ("Lbeps"), the placement matrix's close, the fit of the bounding box onto the image's
// rectangle (its corner, the scale, the box's corner moved to the origin), and the restore.
inline constexpr char PS_EPS_BEGIN[] = "Lbeps\n";
inline constexpr char PS_EPS_CONCAT[] = "concat\n";
inline constexpr char PS_FMT_EPS_FIT[] = "%.4f %.4f translate %.6f %.6f scale %d %d translate\n";
inline constexpr char PS_EPS_END[] = "Leeps\n";

// The target's blocks: each a first line, the separator, its own lines and the closing line.
// Clips and view maps save the graphics state that their undoing blocks restore; a screen keeps
// the one it replaces.
inline constexpr char PS_TARGET_SEPARATOR[] = "Lxs\n";
inline constexpr char PS_TARGET_CLOSING[] = "Lxe\n";
inline constexpr char PS_FMT_TARGET_CLIP[] = "%d Lxc\n";
inline constexpr char PS_TARGET_CLIP_BEGIN[] = "gsave newpath\n";
inline constexpr char PS_TARGET_CLIP_SET[] = "clip newpath\n";
inline constexpr char PS_TARGET_UNCLIP[] = "Lxu\n";
inline constexpr char PS_TARGET_SAVE[] = "gsave\n";
inline constexpr char PS_TARGET_RESTORE[] = "grestore\n";
inline constexpr char PS_TARGET_NEW_PATH[] = "newpath\n";
inline constexpr char PS_TARGET_VIEW_MAP[] = "Lxv\n";
inline constexpr char PS_FMT_TARGET_TRANSLATE[] = "%.4f %.4f translate\n";
inline constexpr char PS_FMT_TARGET_SCALE[] = "%.6f %.6f scale\n";
inline constexpr char PS_TARGET_VIEW_MAP_SET[] = "Lxm\n";
inline constexpr char PS_TARGET_VIEW_UNMAP[] = "Lxw\n";
inline constexpr char PS_TARGET_SCREEN[] = "Lxh\n";
inline constexpr char PS_TARGET_SCREEN_KEEP[] = "currentscreen 3 array astore /Lxsv exch def\n";
inline constexpr char PS_TARGET_UNSCREEN[] = "Lxr\n";
inline constexpr char PS_TARGET_SCREEN_BACK[] = "Lxsv aload pop setscreen\n";

// Definitions of the texture file: a spot function's procedure by name, a texture fill's
// parameters and name after its text, and the texts that make a texture colourful.
inline constexpr char PS_FMT_DEFINITION_NAME[] = "/%s load ";
inline constexpr char PS_TEXTURE_AFTER_TEXT[] = "\n";
inline constexpr char PS_FMT_TEXTURE_END[] = "%d %d /%s Tt\n";
inline constexpr const char* PS_TEXTURE_COLOUR_MARKS[3] = {"setcmykcolor", "setrgbcolor",
                                                           "sethsbcolor"};

// Text objects: the save text, the text matrix, the end; fonts selected by name (after the
// outline-mode text in outline mode, with the re-encoding text for text faces) or as bitmap
// fonts; the rotation of the characters; a show string's opening (its position), the escape of
// a code and its close; the prefix of re-encoded copies and the format of their names. A glyph
// outline's path is built in the text matrix between the glyph texts.
inline constexpr char PS_TEXT_SAVE[] = "gsave\n";
inline constexpr char PS_TEXT_IN_PROC[] = "Lpr ";
inline constexpr char PS_TEXT_MATRIX[] = "Ltm\n";
inline constexpr char PS_TEXT_PAINT_END[] = "\n";
inline constexpr char PS_TEXT_END[] = "Lte\n";
inline constexpr char PS_TEXT_OUTLINE_MODE[] = "Lto ";
inline constexpr char PS_TEXT_SELECT[] = "Lts ";
inline constexpr char PS_TEXT_REENCODE[] = "Ltr ";
inline constexpr char PS_FMT_TEXT_FONT[] = " %.4f Ltf\n";
inline constexpr char PS_FMT_TEXT_BITMAP_FONT[] = " %u Ltf\n";
inline constexpr char PS_FMT_TEXT_ANGLE[] = "%.6f Lta\n";
inline constexpr char PS_FMT_TEXT_STRING[] = "%d %d (";
inline constexpr char PS_FMT_TEXT_ESCAPE[] = "\\%03o";
inline constexpr char PS_TEXT_STRING_CLOSE[] = ") Ltc\n";
inline constexpr char PS_TEXT_GLYPH[] = "Ltg\n";
inline constexpr char PS_TEXT_GLYPH_PATH_END[] = "Ltu ";
inline constexpr char PS_TEXT_GLYPH_CLIP_END[] = "grestore\n";
inline constexpr char PS_REENCODED_PREFIX[] = "Lre-";
inline constexpr char PS_FMT_DERIVED_NAME[] = "Lre-%d-%s";
// Bitmap fonts are selected at their pixel size in the text object's units.
inline constexpr double PS_BITMAP_FONT_FACTOR = 254000.0;

// Fonts the job carries: the resource comments' strings; the advance list and the definition
// of a re-encoded copy (the copy's name, then the font's); the suffixes of the single style
// bits 1, 2, 4, ... 131072 (none for 64).
inline constexpr unsigned PS_STR_BEGIN_RESOURCE = 13077;
inline constexpr unsigned PS_STR_END_RESOURCE = 13078;
inline constexpr unsigned PS_STR_FONT = 13079;
inline constexpr char PS_FONT_WIDTHS_OPEN[] = "[";
inline constexpr char PS_FMT_FONT_WIDTH[] = "%d ";
inline constexpr char PS_FONT_WIDTHS_CLOSE[] = "]\n";
inline constexpr char PS_FMT_FONT_COPY[] = "/%s ";
inline constexpr char PS_FMT_FONT_DEFINE[] = "/%s Ltdf\n";
inline constexpr const char* PS_FONT_STYLE_SUFFIXES[18] = {
    "-S0", "-S1", "-S2", "-S3", "-S4", "-S5", "", "-Italic", "-S8",
    "-S9", "-S10", "-S11", "-Bold", "-BoldItalic", "-S14", "-S15", "-S16", "-S17"};

// Type 1 fonts: the three headers a PFB file may start with; the clear text (header, start,
// name, type, matrix, encoding, end); the private part after its four lead bytes, the
// charstrings line, a charstring's definition and end, the closing lines and the trailer's end.
inline constexpr const char* PS_T1_FILE_HEADERS[3] = {"%!PS-Adobe-3.0 Resource-Font",
                                                      "%!PS-AdobeFont", "%!FontType1-"};
inline constexpr char PS_FMT_T1_HEADER[] = "%%!PS-AdobeFont-1.0: %s 001.000\n";
inline constexpr char PS_T1_CLEAR_START[] =
    "11 dict begin\n/FontInfo 1 dict dup begin /version (001.000) readonly def end readonly def\n";
inline constexpr char PS_FMT_T1_FONT_NAME[] = "/FontName /%s def\n";
inline constexpr char PS_T1_CLEAR_TYPE[] = "/PaintType 0 def\n/FontType 1 def\n";
inline constexpr char PS_FMT_T1_MATRIX[] = "/FontMatrix [%s 0 0 %s 0 0] readonly def\n";
inline constexpr char PS_T1_UNIT[] = "0.001";
inline constexpr char PS_T1_ENCODING_START[] =
    "/Encoding 256 array 0 1 255 {1 index exch /.notdef put} for\n";
inline constexpr char PS_FMT_T1_ENCODING[] = "dup %u /%s put\n";
inline constexpr char PS_T1_CLEAR_END[] =
    "readonly def\n/FontBBox {0 0 0 0} readonly def\ncurrentdict end\ncurrentfile eexec\n";
inline constexpr char PS_T1_EEXEC_LEAD[] = "\0\0\0\0";
inline constexpr char PS_T1_PRIVATE[] =
    "dup /Private 8 dict dup begin\n"
    "/RD {string currentfile exch readstring pop} executeonly def\n"
    "/ND {noaccess def} executeonly def\n"
    "/NP {noaccess put} executeonly def\n"
    "/MinFeature {16 16} def\n"
    "/password 5839 def\n"
    "/lenIV 4 def\n"
    "/BlueValues [] def\n"
    "/ForceBold false def\n"
    "/Subrs 0 array ND\n";
inline constexpr char PS_FMT_T1_CHARSTRINGS[] = "2 index /CharStrings %d dict dup begin\n";
inline constexpr char PS_FMT_T1_CHARSTRING[] = "/%s %d RD ";
inline constexpr char PS_T1_CHARSTRING_END[] = " ND\r\n";
inline constexpr char PS_FMT_T1_NUMBERED_NAME[] = "c%u";
inline constexpr char PS_T1_CLOSING[] =
    "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\n"
    "mark currentfile closefile\n";
inline constexpr char PS_T1_TRAILER_END[] = "cleartomark\n";
