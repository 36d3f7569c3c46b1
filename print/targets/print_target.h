// The separation print targets (types 16 and 20): GDI targets that draw a print job's page once
// per plate, every colour turned into what the current plate carries, tints stepped through
// spot-colour blends, and client callbacks drawn on sub-chains of their own type.
#pragma once
#include <cstdint>

#include "print/targets/plate_color.h"
#include "print/targets/print_targets.h"
#include "render/fill_desc.h"
#include "render/targets/gdi_target.h"

// A style whose fill and pen are copies the target may change.
struct PlateStyle {
  FillDesc fill;
  PenDesc pen;
  StyleRec style;
};

class CPrintTarget : public CGdiTarget {
 public:
  CPrintTarget(COutputDevice* owner, PrintJob* job, GdiTargetData* data, int32_t type);

  int32_t QueryCapability(int32_t capability, intptr_t parameter) override;
  int32_t BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) override;
  int32_t EndTextGroup() override;
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a,
                    intptr_t b) override;
  int32_t FillPolygonColor(const PointL* points, int32_t count, const ColorRec* color) override;
  int32_t PolylineColor(const PointL* points, int32_t count, const ColorRec* color) override;
  int32_t FillPathColor(const PointL* points, const uint8_t* types, int32_t count,
                        const ColorRec* color) override;
  int32_t StrokePathColor(const PointL* points, const uint8_t* types, int32_t count,
                          const ColorRec* color) override;
  // Steps spot tints through the paths of a blend between two spot fills or two spot outlines.
  int32_t BeginBlend(const FillDesc* fill1, const FillDesc* fill2, const PenDesc* pen1,
                     const PenDesc* pen2, int32_t steps, int32_t flag) override;
  int32_t EndBlend() override;
  // Draws the client's picture through a chain of this target's type on copies of the job and
  // its data that draw on `deviceRecord` as a sub-chain.
  int32_t RunClientCallback(void* deviceRecord, intptr_t value) override;

  PrintJob* Job() const { return m_job; }
  // The plate being printed and how its colours print.
  PlateInks Inks() const;

 protected:
  // Whether colours are turned into plate colours (type 16: only while the job separates).
  virtual bool Converts() const { return true; }
  // The plate's colour (type 20: the job's current plate number in its plate list).
  virtual ColorRec PlateColor() const;
  // The current plate's kind: 0-3 process, 4-9 six inks, 10 spot, 11 composite (type 20: by
  // the job's plate filter).
  virtual int32_t PlateKind() const;

  // The job's plate filter: the kind of the plate shown, 11 for every plate in turn.
  int32_t PlateFilter() const;
  // The style's fill and pen copied into `out`, blend steps applied and converted.
  void Convert(const StyleRec* style, PlateStyle* out, bool blend);
  ColorRec Converted(const ColorRec& color) const;

  int32_t m_blackPlates = 0;
  PlateStyle m_text = {};  // the text group's converted style

 private:
  struct BlendEnds {
    bool on = false;
    int32_t step = 0;
    ColorRec a = {}, b = {};
  };
  // The colour of the next blend step on the current plate.
  ColorRec BlendStep(BlendEnds* ends);
  bool BlendAllowed() const;

  PrintJob* m_job;
  int32_t m_type;
  int32_t m_blendSteps = 0;
  BlendEnds m_fillBlend, m_penBlend;
};

class CPrintTarget20 : public CPrintTarget {
 public:
  CPrintTarget20(COutputDevice* owner, PrintJob* job);
};

class CPrintTarget16 : public CPrintTarget {
 public:
  CPrintTarget16(COutputDevice* owner, const PrintTargetPair* pair);

  int32_t QueryCapability(int32_t capability, intptr_t parameter) override;
  int32_t BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) override;
  int32_t SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                            int32_t angle) override;
  int32_t DrawCharCode(uint16_t code, const PointL* position) override;
  int32_t DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) override;
  int32_t IsVisible(const RectL* bounds) override;
  // Keeps the data's page rectangle fixed on the device across the mapping change.
  int32_t SetMapping(const int32_t* mapping) override;

  int32_t OutlineText() const { return m_outlineText; }

 protected:
  bool Converts() const override;
  ColorRec PlateColor() const override;
  int32_t PlateKind() const override;

 private:
  // The job's cancel query, when it prints to a printer.
  void QueryCancel();

  int32_t m_textRotated = 0;
  int32_t m_outlineText = 0;
};
