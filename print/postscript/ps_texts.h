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
