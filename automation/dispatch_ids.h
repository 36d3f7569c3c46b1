// Dispatch ids of recording calls that the command layer and the effects make themselves.
#pragma once
#include "platform/ole/dispatch.h"

inline constexpr DISPID AUTO_ID_TOGGLE_SETTING = 38;
// The calls that begin work on another image: a new image, an open file, an open temporary file.
inline constexpr DISPID AUTO_ID_NEW_IMAGE = 39;
inline constexpr DISPID AUTO_ID_OPEN_FILE = 40;
inline constexpr DISPID AUTO_ID_OPEN_TEMPORARY = 149;
inline constexpr DISPID AUTO_ID_PAPER_COLOUR = 61;
inline constexpr DISPID AUTO_ID_PAINT_COLOUR = 62;
inline constexpr DISPID AUTO_ID_UNIFORM_FILL = 163;
inline constexpr DISPID AUTO_ID_FOUNTAIN_STOP = 164;
inline constexpr DISPID AUTO_ID_FOUNTAIN_FILL = 165;
inline constexpr DISPID AUTO_ID_TEXTURE_FILL = 166;
inline constexpr DISPID AUTO_ID_IMAGE_FILL = 167;
inline constexpr DISPID AUTO_ID_STROKE_SETTINGS = 193;  // opens the group of a stroke
inline constexpr DISPID AUTO_ID_FOUNTAIN_BEGIN = 283;
inline constexpr DISPID AUTO_ID_ACTIVATE_WINDOW = 344;

// The current path: recorded as the node count, one call a node (x, y counted downwards, the
// closed bit, the node kind, the segment kind) and the end, which puts the path in place; and
// the commands on it.
inline constexpr DISPID AUTO_ID_PATH_BEGIN = 286;
inline constexpr DISPID AUTO_ID_PATH_NODE = 287;
inline constexpr DISPID AUTO_ID_PATH_END = 288;
inline constexpr DISPID AUTO_ID_PATH_DELETE = 289;
inline constexpr DISPID AUTO_ID_PATH_FROM_MASK = 293;
inline constexpr DISPID AUTO_ID_PATH_TO_MASK = 294;
// The record's path collections: open a file (or make the listed one of that name current),
// save the current one as a file, start a new one.
inline constexpr DISPID AUTO_ID_PATH_OPEN = 284;
inline constexpr DISPID AUTO_ID_PATH_SAVE = 285;
inline constexpr DISPID AUTO_ID_PATH_NEW = 296;

// The recorded forms of the masked-area distortions.
inline constexpr DISPID AUTO_ID_EFFECT_12131 = 211;
inline constexpr DISPID AUTO_ID_EFFECT_12133 = 213;
inline constexpr DISPID AUTO_ID_EFFECT_12134 = 214;
inline constexpr DISPID AUTO_ID_EFFECT_12103 = 215;
inline constexpr DISPID AUTO_ID_EFFECT_12119 = 218;
inline constexpr DISPID AUTO_ID_EFFECT_12143 = 222;
inline constexpr DISPID AUTO_ID_EFFECT_12145 = 223;
inline constexpr DISPID AUTO_ID_EFFECT_12127 = 229;

// The recorded forms of the window-filter, user-kernel, linked-size block and neighbourhood
// table effects.
inline constexpr DISPID AUTO_ID_TABLE_EFFECT_12136 = 209;
inline constexpr DISPID AUTO_ID_EFFECT_12135 = 216;
inline constexpr DISPID AUTO_ID_TABLE_EFFECT_12137 = 217;
inline constexpr DISPID AUTO_ID_EFFECT_12128 = 226;
inline constexpr DISPID AUTO_ID_EFFECT_12126 = 227;
inline constexpr DISPID AUTO_ID_TABLE_EFFECT_12166 = 230;
inline constexpr DISPID AUTO_ID_WINDOW_EFFECT_12154 = 232;
inline constexpr DISPID AUTO_ID_WINDOW_EFFECT_12151 = 233;
inline constexpr DISPID AUTO_ID_WINDOW_EFFECT_12162 = 235;
inline constexpr DISPID AUTO_ID_WINDOW_EFFECT_12161 = 236;
inline constexpr DISPID AUTO_ID_TABLE_EFFECT_12110 = 241;
inline constexpr DISPID AUTO_ID_WINDOW_EFFECT_12150 = 244;
inline constexpr DISPID AUTO_ID_WINDOW_EFFECT_12153 = 245;
inline constexpr DISPID AUTO_ID_WINDOW_EFFECT_12148 = 246;
inline constexpr DISPID AUTO_ID_WINDOW_EFFECT_12149 = 247;
inline constexpr DISPID AUTO_ID_WINDOW_EFFECT_12147 = 248;
inline constexpr DISPID AUTO_ID_TABLE_EFFECT_12164 = 249;
inline constexpr DISPID AUTO_ID_TABLE_EFFECT_12163 = 252;
inline constexpr DISPID AUTO_ID_TABLE_EFFECT_12158 = 253;
inline constexpr DISPID AUTO_ID_TABLE_EFFECT_12160 = 254;
inline constexpr DISPID AUTO_ID_WINDOW_EFFECT_12152 = 255;
inline constexpr DISPID AUTO_ID_TABLE_EFFECT_12159 = 256;
inline constexpr DISPID AUTO_ID_WINDOW_EFFECT_12146 = 257;
inline constexpr DISPID AUTO_ID_USER_KERNEL_BEGIN = 276;  // divisor, offset; opens the group
inline constexpr DISPID AUTO_ID_USER_KERNEL_ENTRY = 307;  // index 0..24, weight
inline constexpr DISPID AUTO_ID_USER_KERNEL = 308;        // runs the kernel; closes the group

// The recorded forms of the masked effects over one engine descriptor.
inline constexpr DISPID AUTO_ID_EFFECT_12132 = 212;  // cell width, height, strength, mode
inline constexpr DISPID AUTO_ID_EFFECT_12130 = 219;  // amount, strength, angle, then the seed
inline constexpr DISPID AUTO_ID_EFFECT_12144 = 272;  // five values, then the seed
inline constexpr DISPID AUTO_ID_EFFECT_12142 = 273;  // five values, then two colours
inline constexpr DISPID AUTO_ID_EFFECT_12168 = 231;  // radius
inline constexpr DISPID AUTO_ID_CURVE_SHIFT_BEGIN = 275;  // amount, edge mode, direction
inline constexpr DISPID AUTO_ID_CURVE_SHIFT_ENTRY = 309;  // index 0..255, curve value
inline constexpr DISPID AUTO_ID_CURVE_SHIFT = 310;        // runs the curve shift
// The lighting: its element count (the pending command made), each element, the run; the glow.
inline constexpr DISPID AUTO_ID_EFFECT_12115_BEGIN = 282;
inline constexpr DISPID AUTO_ID_EFFECT_12115_ELEMENT = 303;
inline constexpr DISPID AUTO_ID_EFFECT_12115 = 304;
inline constexpr DISPID AUTO_ID_EFFECT_12117 = 251;  // centre x, y, amount, style, colour
// The step-list effects record a call without arguments, which no method replays.
inline constexpr DISPID AUTO_ID_STEP_EFFECT_12173 = 279;
inline constexpr DISPID AUTO_ID_STEP_EFFECT_12174 = 280;
inline constexpr DISPID AUTO_ID_STEP_EFFECT_12175 = 281;
// The recorded forms of the image-file effects: the file's path, then the values.
inline constexpr DISPID AUTO_ID_EFFECT_12139 = 210;  // path, P, Q, A, B
inline constexpr DISPID AUTO_ID_EFFECT_12170 = 225;  // path, A, D, B, C, mode, E

// The recorded forms of the four-corner effects: the cube face, the quadrilateral, and the mesh
// (its size, each node, the run).
inline constexpr DISPID AUTO_ID_EFFECT_12171 = 224;  // turn, tilt, face, fit
inline constexpr DISPID AUTO_ID_EFFECT_12172 = 278;  // four corners as doubles, fit
inline constexpr DISPID AUTO_ID_MESH_BEGIN = 277;    // rows, columns
inline constexpr DISPID AUTO_ID_MESH_NODE = 305;     // row, column, x and y as doubles
inline constexpr DISPID AUTO_ID_MESH = 306;          // runs the mesh warp

// The recorded forms of the colour adjustments and level tables.
inline constexpr DISPID AUTO_ID_BRIGHT_CONTRAST = 202;
inline constexpr DISPID AUTO_ID_HUE_SAT_LIGHT = 203;
inline constexpr DISPID AUTO_ID_COLOR_BALANCE = 204;
inline constexpr DISPID AUTO_ID_DESATURATE = 205;
inline constexpr DISPID AUTO_ID_SELF_COMPOSITE = 206;
inline constexpr DISPID AUTO_ID_POSTERIZE = 207;
inline constexpr DISPID AUTO_ID_BIT_PLANE = 237;
inline constexpr DISPID AUTO_ID_GAMMA = 239;
inline constexpr DISPID AUTO_ID_SOLARIZE = 242;
inline constexpr DISPID AUTO_ID_EFFECT_12113 = 266;
inline constexpr DISPID AUTO_ID_COMBINED_COLOUR = 292;
// The channel tables: the block cleared, one entry of the four tables, the run.
inline constexpr DISPID AUTO_ID_TABLE_MAP_BEGIN = 300;
inline constexpr DISPID AUTO_ID_TABLE_MAP_ENTRY = 301;
inline constexpr DISPID AUTO_ID_TABLE_MAP = 302;
// The channel levels: the four values, each channel's ranges and gamma, the run; the
// automatic form in one call.
inline constexpr DISPID AUTO_ID_LEVELS_BEGIN = 259;
inline constexpr DISPID AUTO_ID_LEVELS_CHANNEL = 328;
inline constexpr DISPID AUTO_ID_LEVELS = 329;
inline constexpr DISPID AUTO_ID_AUTO_LEVELS = 333;
inline constexpr DISPID AUTO_ID_HISTOGRAM_RANGE = 260;
// The sample colours: the five values, each of the six colours, the run.
inline constexpr DISPID AUTO_ID_SAMPLES_BEGIN = 330;
inline constexpr DISPID AUTO_ID_SAMPLE_COLOUR = 331;
inline constexpr DISPID AUTO_ID_SAMPLES = 332;

// The calls of a recorded stroke: its first point (the clone family's form 201), the later
// points and its end; the nib, texture, tolerance and option settings inside its group; the
// seed.
inline constexpr DISPID AUTO_ID_STROKE_BEGIN = 58;
inline constexpr DISPID AUTO_ID_STROKE_POINT = 59;
inline constexpr DISPID AUTO_ID_STROKE_END = 60;
inline constexpr DISPID AUTO_ID_STROKE_BEGIN_CLONE = 201;
inline constexpr DISPID AUTO_ID_NIB_SHAPE = 144;
inline constexpr DISPID AUTO_ID_NIB_VALUES = 145;
inline constexpr DISPID AUTO_ID_TEXTURE = 140;
inline constexpr DISPID AUTO_ID_TOLERANCES = 159;
inline constexpr DISPID AUTO_ID_TOOL_BLOCK = 181;
inline constexpr DISPID AUTO_ID_STROKE_SEED = 274;
// The strokes along a shape worked out as they play, closing the group of their settings: the
// current path, and the mask's outline with the mode (0 on it, 1 inside, 2 outside).
inline constexpr DISPID AUTO_ID_STROKE_CURRENT_PATH = 290;
inline constexpr DISPID AUTO_ID_STROKE_MASK_OUTLINE = 49;
// The fill tool's settings and its fill at a point.
inline constexpr DISPID AUTO_ID_FILL_TOOL_SETTINGS = 261;
inline constexpr DISPID AUTO_ID_FILL_AT_POINT = 158;
// Edit Fill: its settings, then the fill's calls, then the fill itself.
inline constexpr DISPID AUTO_ID_EDIT_FILL_SETTINGS = 178;
inline constexpr DISPID AUTO_ID_EDIT_FILL = 345;
// The colour fill: the colours like the paint colour become the paper colour.
inline constexpr DISPID AUTO_ID_COLOR_FILL = 88;
// A plug-in filter with its parameters.
inline constexpr DISPID AUTO_ID_PLUGIN_FILTER = 148;
// The recorded forms of the source effects over one engine descriptor or pass.
inline constexpr DISPID AUTO_ID_EFFECT_12107 = 238;         // mode
inline constexpr DISPID AUTO_ID_EFFECT_12109 = 240;         // radius, three angles
inline constexpr DISPID AUTO_ID_EFFECT_12138 = 208;         // inner, outer, three gains
inline constexpr DISPID AUTO_ID_NOISE = 243;                // amplitude, density, flag, kind, seed
inline constexpr DISPID AUTO_ID_EFFECT_12141 = 221;         // mode, amount
inline constexpr DISPID AUTO_ID_EFFECT_12129 = 228;         // tint, soften, own, a colour
inline constexpr DISPID AUTO_ID_EFFECT_12167 = 250;         // size, flag
inline constexpr DISPID AUTO_ID_EFFECT_12169 = 234;         // length, angle, edge mode
inline constexpr DISPID AUTO_ID_EFFECT_12179 = 314;         // mode, amount, centre x, y
inline constexpr DISPID AUTO_ID_WINDOW_EFFECT_12165 = 220;  // radius, amount, angle, mode
