#include "gdi_drawing.h"

#include "framework/core/module_state.h"
#include "geometry/matrix.h"
#include "platform/resource/resource.h"
#include "render/dev/dev_calls.h"
#include "raster/image.h"
#include "render/devices/clip_shape.h"
#include "render/image_ref.h"

namespace {

// At 254000 units to the inch, a millimetre is 10000 units.
constexpr int32_t kInch = 254000;
constexpr int32_t kDegree = 1000000;

// Cuts the fraction off toward zero; In(0.5) is 127000.
int32_t In(double inches) { return static_cast<int32_t>(inches * kInch); }

// Takes red, green, blue but stores blue first, as the RGB model here expects: Solid(40, 80, 200)
// holds 200, 80, 40.
FillDesc Solid(int r, int g, int b) {
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = ClrPlain(CLR_RGB, b, g, r, 0);
  return fill;
}

// The width is in inches, and the hairlines below pass 0. Extra flags such as PEN_BEHIND are added
// to PEN_PLAIN; the components are stored blue first, as in Solid().
PenDesc Pen(int r, int g, int b, double width, uint16_t flags) {
  PenDesc pen = {};
  pen.flags = PEN_PLAIN | flags;
  pen.stretch = 100;
  pen.width = In(width);
  MtxIdentity(&pen.matrix);
  pen.color = ClrPlain(CLR_RGB, b, g, r, 0);
  return pen;
}

// A five-pointed star about (cx, cy): its middle is inside under the winding rule only.
void Star(COutputDevice* chain, StyleRec* style, double cx, double cy) {
  const double r = 0.45;
  // Listed by skipping a corner each time, from the top to the lower right to the upper left and
  // so on. That order makes the edges cross and encloses the middle five-sided area twice.
  const double p[5][2] = {{0, 1}, {0.588, -0.809}, {-0.951, 0.309}, {0.951, 0.309}, {-0.588, -0.809}};
  PointL points[6];
  uint8_t types[6];
  for (int i = 0; i < 5; ++i) {
    points[i] = {In(cx + r * p[i][0]), In(cy + r * p[i][1])};
    types[i] = i == 0 ? NODE_MOVE | NODE_CLOSED : NODE_LINE;
  }
  // A closed path repeats its first point, and both ends carry NODE_CLOSED; five corners therefore
  // need six points.
  points[5] = points[0];
  types[5] = NODE_LINE | NODE_CLOSED;
  chain->DrawPath(style, 6, points, types, nullptr, 0);
}

}  // namespace

void UseProgramResources() {
  // The static opens the module on the first call and keeps it; the handle is set again on each
  // call.
  static const HMODULE module = ResModuleOpen(LIMNER_RES_PATH);
  AfxSetResourceHandle(module);
}

void DrawFixedDrawing(COutputDevice* chain, DevRecord* device, int zoom) {
  UseProgramResources();
  // Logical y grows upwards; zoom about the drawing's centre.
  DevSetWindowExt(device, kInch, -kInch, nullptr);
  // An inch becomes 100 * zoom pixels. At zoom 1 the point (3.5, 2.4) inches lands on pixel (350,
  // 60); at zoom 400 an inch is 40000 pixels.
  DevSetViewportExt(device, 100 * zoom, 100 * zoom, nullptr);
  DevSetWindowOrg(device, In(2), In(1.5), nullptr);
  // Ties (2, 1.5) inches to pixel (200, 150) whatever the zoom, so the centre stays in view.
  DevSetViewportOrg(device, kDrawingWidth / 2, kDrawingHeight / 2, nullptr);

  FillDesc white = Solid(255, 255, 255), blue = Solid(40, 80, 200), green = Solid(40, 160, 60);
  FillDesc orange = Solid(240, 140, 20), grey = Solid(160, 160, 160), red = Solid(200, 30, 30);
  PenDesc hairline = Pen(0, 0, 0, 0, 0), thick = Pen(120, 0, 120, 0.08, PEN_BEHIND);
  // A style's first two members are the fill and the pen; null leaves that part out.
  StyleRec background = {&white, nullptr, nullptr, 0, nullptr, nullptr};
  chain->DrawRectangle(&background, In(2), In(1.5), In(4), In(3), 0, 0, nullptr, 0);

  // A pale bow tie under everything, its edges crossing at the centre, where the zoom looks.
  FillDesc pale = Solid(250, 240, 190);
  StyleRec paleStyle = {&pale, &hairline, nullptr, 0, nullptr, nullptr};
  const PointL bow[5] = {{In(0.05), In(0.05)}, {In(3.95), In(2.95)}, {In(3.95), In(0.05)},
                         {In(0.05), In(2.95)}, {In(0.05), In(0.05)}};
  const uint8_t bowTypes[5] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};
  chain->DrawPath(&paleStyle, 5, bow, bowTypes, nullptr, 0);

  // The same star under each fill rule.
  StyleRec starStyle = {&blue, &hairline, nullptr, 0, nullptr, nullptr};
  chain->SetFillRule(1);
  Star(chain, &starStyle, 0.55, 2.4);
  chain->SetFillRule(2);
  Star(chain, &starStyle, 1.55, 2.4);
  // The rule stays set on the chain, so it is put back for the shapes that follow.
  chain->SetFillRule(1);

  // A rounded rectangle turned 30 degrees, an ellipse, a pie and an arc.
  StyleRec greenStyle = {&green, &hairline, nullptr, 0, nullptr, nullptr};
  // Centre, width and height come first, then the corner radius and the angle.
  chain->DrawRectangle(&greenStyle, In(2.6), In(2.4), In(0.9), In(0.5), In(0.1), 30 * kDegree, nullptr, 0);
  StyleRec orangeStyle = {&orange, &hairline, nullptr, 0, nullptr, nullptr};
  chain->DrawEllipse(&orangeStyle, In(3.5), In(2.4), In(0.7), In(0.45), 0, 360 * kDegree, 0, 0, nullptr, 0);
  // Runs from 20 to 290 degrees, and the 1 makes it a pie; the arc below passes 0 there and has no
  // fill.
  chain->DrawEllipse(&greenStyle, In(0.55), In(1.4), In(0.8), In(0.8), 20 * kDegree, 290 * kDegree, 1, 0, nullptr, 0);
  StyleRec arcStyle = {nullptr, &hairline, nullptr, 0, nullptr, nullptr};
  chain->DrawEllipse(&arcStyle, In(1.55), In(1.4), In(0.8), In(0.6), 0, 200 * kDegree, 0, 0, nullptr, 0);

  // An outline behind its fill: half of it hidden.
  StyleRec behind = {&grey, &thick, nullptr, 0, nullptr, nullptr};
  chain->DrawRectangle(&behind, In(2.6), In(1.4), In(0.8), In(0.5), 0, 0, nullptr, 0);

  // A rectangle clip and a polygon clip over larger fills.
  ClipShape rect = {};
  rect.state = CLIP_RECT;
  // A square of 0.6 inch about the ellipse's own centre. Its corners are about 0.42 inch out,
  // inside the radius of 0.45, so the clipped fill shows as a full square.
  rect.left = In(3.2), rect.right = In(3.8), rect.top = In(1.7), rect.bottom = In(1.1);
  chain->SetClipShape(&rect);
  StyleRec redStyle = {&red, nullptr, nullptr, 0, nullptr, nullptr};
  chain->DrawEllipse(&redStyle, In(3.5), In(1.4), In(0.9), In(0.9), 0, 360 * kDegree, 0, 0, nullptr, 0);
  // Without this the clip would still limit what is drawn next.
  chain->ResetClipShape();
  GeoPoint triangle[4] = {{In(0.2), In(0.2)}, {In(1.0), In(0.2)}, {In(0.6), In(0.9)}, {In(0.2), In(0.2)}};
  uint8_t triangleTypes[4] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};
  ClipShape polygon = {};
  polygon.state = CLIP_POLYGON;
  polygon.count = 4;
  // The shape points at the local arrays, which have to outlive its use as a clip.
  polygon.points = triangle;
  polygon.types = triangleTypes;
  chain->SetClipShape(&polygon);
  // The one-inch square covers the whole triangle, so the triangle's edges are what bounds the
  // red.
  chain->DrawRectangle(&redStyle, In(0.6), In(0.55), In(1.0), In(1.0), 0, 0, nullptr, 0);
  chain->ResetClipShape();

  // Fills the target stands in for: a fountain and a pattern.
  FillDesc fountain = {};
  fountain.kind = FILL_DESC_FOUNTAIN;
  fountain.fountain.stopCount = 2;
  fountain.fountain.stops[0] = {ClrPlain(CLR_RGB, 0, 160, 240, 0), 0};
  fountain.fountain.stops[1] = {ClrPlain(CLR_RGB, 120, 40, 0, 0), 100};
  FillDesc pattern = {};
  pattern.kind = FILL_DESC_PATTERN;
  pattern.pattern.color0 = ClrPlain(CLR_RGB, 40, 120, 0, 0);
  pattern.pattern.color1 = ClrPlain(CLR_RGB, 220, 240, 240, 0);
  StyleRec fountainStyle = {&fountain, &hairline, nullptr, 0, nullptr, nullptr}, patternStyle = {&pattern, &hairline, nullptr, 0, nullptr, nullptr};
  chain->DrawRectangle(&fountainStyle, In(1.6), In(0.55), In(0.8), In(0.6), 0, 0, nullptr, 0);
  chain->DrawEllipse(&patternStyle, In(2.6), In(0.55), In(0.8), In(0.6), 0, 360 * kDegree, 0, 0, nullptr, 0);

  // A 24-bit image of four columns, its bottom row blue and its top row red, placed upright.
  ImageHeader* pixels = ImgCreate(IMG_RGB24, 4, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  for (int x = 0; x < 4; ++x) {
    uint8_t* bottom = ImgPixelAddress(pixels, x, 0);
    uint8_t* top = ImgPixelAddress(pixels, x, 1);
    // Bytes run blue, green, red. Green rises by 60 a column, 0 to 180, so that swapped or
    // mirrored columns would show.
    bottom[0] = 200, bottom[1] = 60 * x, bottom[2] = 0;
    top[0] = 0, top[1] = 60 * x, top[2] = 200;
  }
  ImageRef* image = ImageRefFromImage(pixels);
  // From here on the drawing holds the image through the reference alone, which it releases after
  // the call.
  ImgFree(pixels);
  const RectL place = {In(3.2), In(0.85), In(3.8), In(0.25)};
  StyleRec imageStyle = {nullptr, nullptr, nullptr, 0, nullptr, nullptr};
  chain->DrawImage(&imageStyle, image, 0, &place, nullptr, &place, 0, 0);
  ImageRefRelease(image);
}
