/*
 * Paints with colours read from a rendering of the source document. BeginStroke makes the
 * rendering, PaintDabs finds the source pixel of the position, and PrepareDabs loads its colour
 * into the bristles before the inherited jitters are drawn. Paint laid during a stroke does not
 * reach the rendering, so that stroke does not pick it up again.
 */
#include "tools/brushes/pickup_stroke_engine.h"

#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/render.h"
#include "raster/image.h"
#include "raster/pixel.h"

IMPLEMENT_DYNAMIC(CPickupStrokeEngine, CPaintStrokeEngine)

CPickupStrokeEngine::~CPickupStrokeEngine() { ImgFree(m_sourceCopy); }

void CPickupStrokeEngine::BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) {
  ImgFree(m_sourceCopy);
  m_sourceCopy = nullptr;
  if (source && source->objects) {
    m_sourceCopy = CreateImageLike(source->objects->bitmap, source->width, source->height);
    if (m_sourceCopy)  // else reported
      DocRender(m_sourceCopy, 0, 0, source, nullptr, DOC_RENDER_VISIBLE, DOC_BACK_PAPER);
  }
  m_firstPaint = 1;
  // Not the paint engine's: the bristles are not given the paint colour.
  CDabStrokeEngine::BeginStroke(tool, source, target);
}

void CPickupStrokeEngine::PaintDabs() {
  if (m_sourceCopy == nullptr || m_bristles == nullptr) return;
  int sx, sy, tx, ty;
  // Positions come in 1/256 pixel: 640 gives (640 - 128) >> 8 = 2, and 100 gives -1, which lies
  // outside the copy.
  GetBristlePosition(&sx, &sy, &tx, &ty, 0);
  // The pixel the dab is centred on, as the dab itself is placed.
  m_pick = {(sx - 128) >> 8, (sy - 128) >> 8};
  if (m_pick.x < 0 || m_pick.y < 0 || m_pick.x >= m_sourceCopy->width ||
      m_pick.y >= m_sourceCopy->height)
    return;
  // Outside this method m_pick may be left from an earlier position; the flag keeps PrepareDabs
  // from reading it then.
  m_picking = 1;
  if (m_firstPaint) {
    m_firstPaint = 0;
    PrepareDabs();
  }
  CPaintStrokeEngine::PaintDabs();
  m_picking = 0;
}

void CPickupStrokeEngine::PrepareDabs() {
  ColorRec under;
  if (m_picking && m_colours && ImgGetPixel(&under, m_sourceCopy, m_pick.x, m_pick.y))
    for (int i = 0; i < m_bristleCount; ++i) m_colours[i].colour = under;
  CPaintStrokeEngine::PrepareDabs();
}
