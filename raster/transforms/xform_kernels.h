// The members of the kernel family that ImgXformKernel chooses from (shift builds, unit
// XFORM_UNIT), by pixel layout and sampling.
#pragma once

struct XformSpan;

int XformNearest1(const XformSpan* span);
int XformNearest3(const XformSpan* span);
int XformNearest4(const XformSpan* span);
int XformNearestBits(const XformSpan* span);
int XformSmooth1(const XformSpan* span);
int XformSmooth3(const XformSpan* span);
int XformSmooth4(const XformSpan* span);
int XformSmoothPaletted(const XformSpan* span);
