// The main frame's drop target: which drags it takes and the effect the keys held give.
#include <gtest/gtest.h>

#include <set>

#include "platform/user/clipboard.h"
#include "platform/user/messages.h"
#include "ui/shell/drop_target.h"

namespace {

class OfferedFormats : public IDataObject {
 public:
  explicit OfferedFormats(std::set<UINT> formats) : formats_(std::move(formats)) {}
  bool Offers(UINT format) const override { return formats_.count(format) != 0; }
  HANDLE Get(UINT) const override { return 0; }

 private:
  std::set<UINT> formats_;
};

TEST(ImageDropTarget, EffectByFormatsAndKeys) {
  struct Case {
    std::set<UINT> formats;
    DWORD keys;
    DROPEFFECT effect;
  };
  const Case cases[] = {
      {{CF_DIB}, 0, DROPEFFECT_MOVE},
      {{CF_TEXT}, MK_CONTROL, DROPEFFECT_COPY},  // text alone is taken
      {{CF_BITMAP}, MK_ALT, DROPEFFECT_MOVE},
      {{CF_ENHMETAFILE}, MK_ALT | MK_CONTROL, DROPEFFECT_MOVE},  // Alt wins over Ctrl
      {{CF_METAFILEPICT}, MK_SHIFT | MK_LBUTTON, DROPEFFECT_MOVE},
      {{}, MK_CONTROL, DROPEFFECT_NONE},
      {{CF_UNICODETEXT, CF_PALETTE}, 0, DROPEFFECT_NONE},
  };
  CImageDropTarget target;
  for (const Case& c : cases) {
    const OfferedFormats data(c.formats);
    EXPECT_EQ(target.OnDragEnter(nullptr, &data, c.keys, CPoint()), c.effect) << c.keys;
    EXPECT_EQ(target.OnDragOver(nullptr, &data, c.keys, CPoint()), c.effect) << c.keys;
  }
  // A drag of nothing it takes drops nothing.
  const OfferedFormats none({CF_UNICODETEXT});
  EXPECT_FALSE(target.OnDrop(nullptr, &none, DROPEFFECT_MOVE, CPoint()));
}

}  // namespace
