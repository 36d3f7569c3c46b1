#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color/color_rec.h"
#include "geometry/matrix.h"
#include "platform/base/bytes.h"
#include "platform/gdi/escape.h"
#include "print/postscript/ps_target.h"
#include "print/print_job.h"
#include "raster/image.h"
#include "render/devices/clip_shape.h"
#include "render/image_ref.h"
#include "render/pipeline.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

constexpr HDC kCaptureDc = 78;
std::vector<std::string> g_blocks;

// A printer that keeps every pass-through block apart.
int CaptureEscape(HDC dc, int code, int inBytes, LPCSTR in, LPVOID) {
  if (dc != kCaptureDc || code != PASSTHROUGH) return 0;
  const int count = int(LeGetU16(reinterpret_cast<const uint8_t*>(in)));
  if (count != inBytes) return 0;
  g_blocks.emplace_back(in + 2, size_t(count));
  return inBytes;
}

ColorRec Spot(int id, int tint) {
  ColorRec c = {CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
  ClrSetWord(&c, 0, id);
  ClrSetWord(&c, 2, tint);
  return c;
}

// The characters of a run leave the chain's item counter where it was.
TEST(PsTarget, CharactersKeepTheItemCounter) {
  PsTestJob job;
  CDevicePipeline chain;
  chain.SetItemCount(5);
  job->deviceChain = &chain;
  CPsTarget target(&chain, job.get());
  const uint16_t codes[3] = {65, 66, 67};
  const PointL positions[3] = {};
  EXPECT_EQ(target.DrawCharCodes(3, codes, positions), RP_OK);
  EXPECT_EQ(chain.GetItemCount(), 5);
  job->deviceChain = nullptr;
}

TEST(PsTarget, Capabilities) {
  PsTestJob job;
  CPsTarget target(nullptr, job.get());
  const int32_t zero = 0, one = 1;
  EXPECT_EQ(target.QueryCapability(RP_CAP_IMAGE_TYPES, 0), 0);
  EXPECT_EQ(target.QueryCapability(RP_CAP_IMAGE_TYPES, intptr_t(&zero)), 0);
  EXPECT_EQ(target.QueryCapability(RP_CAP_IMAGE_TYPES, intptr_t(&one)), 1);
  for (int32_t yes : {3, 5, 7, 8, 9, 10, 12, 16, 18}) EXPECT_EQ(target.QueryCapability(yes, 0), 1) << yes;
  for (int32_t no : {4, 6, 11, 19}) EXPECT_EQ(target.QueryCapability(no, 0), 0) << no;
}

// A whole image is drawn as it is, one outside the clip not at all, one half under the clip
// from a copy of its visible pixels.
TEST(PsTarget, ImagesAreCroppedToTheClip) {
  ImageHeader* pixels = ImgCreate(IMG_RGB24, 10, 10, 100, 100, IMG_STORE_STRIP, nullptr, nullptr);
  ImageRef* image = ImageRefFromImage(pixels);
  ImgFree(pixels);
  const GdiEscapeProc old = GdiSetPrinterEscape(CaptureEscape);
  PrintJob* job = PrnJobCreate();
  PrnOutputStateCreate(job);
  PrnSetOutputMode(job, PRN_MODE_PASS_THROUGH);
  job->printerDevice = kCaptureDc;
  g_blocks.clear();
  CPsTarget target(nullptr, job);
  Matrix2D identity;
  MtxIdentity(&identity);
  RectL src{0, 1000, 1000, 0}, dst = src;
  Matrix2D m = identity;
  EXPECT_EQ(target.CropImageToClip(image, &src, &m, &dst), image);

  ClipShape clip{};
  clip.state = CLIP_RECT;
  clip.left = 5000, clip.right = 6000, clip.top = 6000, clip.bottom = 5000;
  ASSERT_EQ(target.SetClipShape(&clip), RP_OK);
  const size_t before = g_blocks.size();
  EXPECT_EQ(target.CropImageToClip(image, &src, &m, &dst), nullptr);
  EXPECT_EQ(target.IsVisible(&src), 0);
  StyleRec style{};
  EXPECT_EQ(target.DrawImage(&style, image, 5, &src, &identity, &dst, 0, 0), RP_OK);
  EXPECT_EQ(g_blocks.size(), before) << "nothing written for an image outside the clip";

  ASSERT_EQ(target.ResetClipShape(), RP_OK);
  clip.left = 500, clip.right = 2000, clip.top = 2000, clip.bottom = -100;
  ASSERT_EQ(target.SetClipShape(&clip), RP_OK);
  ImageRef* part = target.CropImageToClip(image, &src, &m, &dst);
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part, image);
  RectL bounds;
  ASSERT_GT(ImgHandleBounds(ImageRefBestHandle(part), &bounds), 0);
  EXPECT_EQ(RectWidth(bounds), 5);
  EXPECT_EQ(RectHeight(bounds), 10);
  EXPECT_EQ(src.x0, 500);
  EXPECT_EQ(dst.x0, 500);
  ImageRefRelease(part);
  ImageRefRelease(image);
  job->printerDevice = 0;
  PrnJobFree(job);
  GdiSetPrinterEscape(old);
}

// A long comment goes in pieces of at most 32766 bytes, none of which cuts a word.
TEST(PsTarget, LongCommentsKeepTheirWords) {
  std::string text;
  for (int i = 0; text.size() < 70000; ++i) text += "w" + std::to_string(i % 1000) + " ";
  text.resize(70000);
  text.back() = 'z';
  const GdiEscapeProc old = GdiSetPrinterEscape(CaptureEscape);
  PrintJob* job = PrnJobCreate();
  PrnOutputStateCreate(job);
  PrnSetOutputMode(job, PRN_MODE_PASS_THROUGH);
  job->printerDevice = kCaptureDc;
  g_blocks.clear();
  EXPECT_EQ(PsWriteComment(job, reinterpret_cast<const uint8_t*>(text.data()), text.size()), 1);
  job->printerDevice = 0;
  PrnJobFree(job);
  GdiSetPrinterEscape(old);
  ASSERT_EQ(g_blocks.size(), 4u);  // three pieces and the line break
  EXPECT_EQ(g_blocks[0].size(), PS_COMMENT_PIECE);
  EXPECT_EQ(g_blocks[1].size(), PS_COMMENT_PIECE);
  EXPECT_EQ(g_blocks[3], "\n");
  // Each piece ends in a blank and the next starts with one: the words come out whole.
  std::string joined, words;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g_blocks[size_t(i)].front() == ' ' || i == 0, true) << i;
    joined += g_blocks[size_t(i)];
  }
  auto squeeze = [](const std::string& s) {
    std::string out;
    for (char c : s)
      if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    return out;
  };
  EXPECT_EQ(squeeze(joined), squeeze(text));

  // A piece without a space is sent as it is.
  const std::string word(40000, 'x');
  PsTestJob file;
  EXPECT_EQ(PsWriteComment(file.get(), reinterpret_cast<const uint8_t*>(word.data()), word.size()), 1);
  EXPECT_TRUE(file.Text() == word + "\n");
}

// A blend of 10 steps between two spot inks tints the successive paths on each ink's plate.
TEST(PsTarget, SpotBlendsTintEachStep) {
  const FillDesc a = PsUniformFill(Spot(3, 100)), b = PsUniformFill(Spot(4, 100));
  for (const auto& [plate, want] :
       {std::pair{3, std::vector<int>{9, 18, 27, 36}}, std::pair{4, std::vector<int>{90, 81, 72, 63}}}) {
    PsTestJob job;
    job->outputFlags |= OUT_SEPARATIONS;
    job->outputState->plateColor = Spot(plate, 100);
    CPsTarget target(nullptr, job.get());
    ASSERT_EQ(target.BeginBlend(&a, &b, nullptr, nullptr, 10, 1), RP_OK);
    for (int step : want) {
      FillDesc fill = a;
      target.AdjustBlendFill(&fill);
      EXPECT_EQ(fill.uniform.color.model, CLR_CATALOG);
      EXPECT_EQ(ClrGetWord(fill.uniform.color, 0), plate);
      EXPECT_EQ(ClrGetWord(fill.uniform.color, 2), step) << "plate " << plate;
    }
    target.EndBlend();
  }
  // A composite page gets no blend; a process plate gets the fill as nothing.
  PsTestJob job;
  job->outputFlags |= OUT_SEPARATIONS;
  job->outputState->plateColor = ClrPlain(CLR_CMYK_PERCENT, 100, 0, 0, 0);
  CPsTarget target(nullptr, job.get());
  target.BeginBlend(&a, &b, nullptr, nullptr, 10, 1);
  FillDesc fill = a;
  target.AdjustBlendFill(&fill);
  EXPECT_EQ(fill.uniform.color.model, CLR_CMYK_PERCENT);
  EXPECT_EQ(ClrGetWord(fill.uniform.color, 0) | ClrGetWord(fill.uniform.color, 2), 0);
}

// Mappings round half away from zero; a mapping from nothing is refused.
TEST(PsTarget, ViewMaps) {
  PsTestJob job;
  CPsTarget target(nullptr, job.get());
  const RectL src{0, 100, 100, 0}, dst{1000, 2000, 3000, 1000}, empty{5, 5, 5, 5};
  ASSERT_EQ(target.PushViewMap(&src, &dst), RP_OK);
  const PointL in[2] = {{50, 25}, {-1, 1}};
  PointL out[2];
  ASSERT_EQ(target.MapPoints(2, in, out), RP_OK);
  EXPECT_EQ(out[0].x, 2000);
  EXPECT_EQ(out[0].y, 1250);
  EXPECT_EQ(out[1].x, 980);
  PointL back[2];
  ASSERT_EQ(target.UnmapPoints(2, out, back), RP_OK);
  EXPECT_EQ(back[0].x, 50);
  EXPECT_EQ(back[0].y, 25);
  EXPECT_EQ(target.PushViewMap(&empty, &dst), RP_MISSING);
  EXPECT_EQ(target.PopViewMap(), RP_OK);
  EXPECT_EQ(target.PopViewMap(), RP_FAILED);
}

// What the target writes of clips, view maps and screens is read by Ghostscript: a one-inch
// square mapped to half its size lands in the bottom-left quarter of the page, under a clip of
// the page's left half; once both are undone, the top-right quarter drawn next shows whole.
TEST(PsTarget, GhostscriptReadsTheBlocks) {
  PsTestJob job;
  job->imageRect = PrnRect{0, 0, 0, 0};
  CPsTarget target(nullptr, job.get());
  ClipShape clip{};
  clip.state = CLIP_RECT;
  clip.left = 0, clip.right = 127000, clip.top = 254000, clip.bottom = 0;
  ASSERT_EQ(target.SetClipShape(&clip), RP_OK);
  ScreenSpec screen{1, 0, 150, 80, 0};
  target.SetHalftoneScreen(&screen);
  const RectL src{0, 254000, 254000, 0}, half{0, 127000, 127000, 0};
  ASSERT_EQ(target.PushViewMap(&src, &half), RP_OK);
  FillDesc black = PsUniformFill(ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100));
  PenDesc pen{};
  pen.flags = PEN_NO_OUTLINE;
  StyleRec style{&black, &pen, nullptr, 0, nullptr, nullptr};
  auto square = [&](int32_t x0, int32_t y0, int32_t side) {
    const PointL p[5] = {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}};
    const uint8_t types[5] = {NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE};
    const RectL bounds{x0, y0 + side, x0 + side, y0};
    return target.DrawPath(&style, 5, p, types, &bounds, 0);
  };
  EXPECT_EQ(square(0, 0, 254000), RP_OK);
  EXPECT_EQ(target.PopViewMap(), RP_OK);
  target.ResetHalftoneScreen();
  EXPECT_EQ(target.ResetClipShape(), RP_OK);
  EXPECT_EQ(square(127000, 127000, 127000), RP_OK);
  ClipShape band{};
  band.state = 7;
  EXPECT_EQ(target.SetClipShape(&band), RP_NO_CLIP);

  const std::string program = PsPage(job.Text());
  EXPECT_TRUE(GsAccepts(program));
  std::string out, err;
  ASSERT_EQ(RunGhostscript({"-sDEVICE=pgmraw", "-r8", "-dFIXEDMEDIA", "-dDEVICEWIDTHPOINTS=72",
                            "-dDEVICEHEIGHTPOINTS=72", "-sOutputFile=-"},
                           program, &out, &err),
            0)
      << err;
  ASSERT_GE(out.size(), 64u);
  const std::string grey = out.substr(out.size() - 64);
  std::string seen, want;
  for (int py = 0; py < 8; ++py)
    for (int px = 0; px < 8; ++px) {
      seen += uint8_t(grey[size_t(py * 8 + px)]) < 128 ? '#' : '.';
      want += (px < 4) == (py >= 4) ? '#' : '.';
    }
  EXPECT_EQ(seen, want);
}

}  // namespace
