#include "ui/frame/rollups/rollup_page_tree.h"

#include "framework/doc/app.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/user/msgbox.h"
#include "platform/user/cursor.h"
#include "ui/frame/rollups/rollup_group_panel.h"
#include "ui/frame/rollups/rollup_manager.h"

IMPLEMENT_DYNAMIC(CRollupPageTree, CCommandTreeWnd)

bool g_rollupDropAccepted = false;

namespace {

constexpr int IMAGE_ROOT = 0, IMAGE_PAGE = 1, IMAGE_PAGE_SELECTED = 2;

HIMAGELIST MakeImages() {
  const HBITMAP bitmap = LoadBitmapA(AfxGetResourceHandle(), ROLLUP_TREE_BITMAP);
  if (bitmap == 0) return 0;
  const HIMAGELIST list =
      ImageList_Create(ROLLUP_TREE_IMAGE, ROLLUP_TREE_IMAGE, ILC_COLOR24 | ILC_MASK, 3, 1);
  if (list) ImageList_AddMasked(list, bitmap, RGB(255, 255, 255));
  DeleteObject(bitmap);
  return list;
}

}  // namespace

CRollupPageTree::~CRollupPageTree() {
  if (m_images) ImageList_Destroy(m_images);
}

void CRollupPageTree::InsertRoot(const char* title) {
  if (m_images == 0 && (m_images = MakeImages()) != 0) SetImageList(m_images);
  m_root = InsertTreeItem(title, TVI_ROOT, TVI_LAST, 0, IMAGE_ROOT, IMAGE_ROOT, 0);
}

void CRollupPageTree::InsertPage(CTreeRollupPanel* page) {
  if (m_root == nullptr) return;
  InsertTreeItem(page->GetCaption(), m_root, TVI_SORT, 0, IMAGE_PAGE, IMAGE_PAGE_SELECTED,
                 LPARAM(page));
}

HTREEITEM CRollupPageTree::PageItem(CTreeRollupPanel* page) {
  return m_root ? FindItemByText(page->GetCaption(), m_root) : nullptr;
}

void CRollupPageTree::RemovePageItem(CTreeRollupPanel* page) {
  if (HTREEITEM item = PageItem(page)) DeleteItem(item);
}

CTreeRollupPanel* CRollupPageTree::SelectedPage() {
  const HTREEITEM item = GetSelectedItem();
  return item && item != m_root ? reinterpret_cast<CTreeRollupPanel*>(GetItemData(item)) : nullptr;
}

bool CRollupPageTree::SelectPage(CTreeRollupPanel* page) {
  if (SelectedPage() == page) return true;
  const HTREEITEM item = PageItem(page);
  return item && SelectItem(item);
}

void CRollupPageTree::Clear() {
  DeleteAllItems();
  m_root = nullptr;
}

void CRollupPageTree::PrepareDrag(HTREEITEM item, DragBlock* block, DWORD* effects,
                                  HCURSOR* cursor) {
  if (m_window == nullptr || m_window->m_manager == nullptr || item == nullptr) return;
  const CRollupPanel* object = item == m_root
                                   ? static_cast<CRollupPanel*>(m_window)
                                   : reinterpret_cast<CTreeRollupPanel*>(GetItemData(item));
  if (object == nullptr) return;
  *block = {DragProcessId(), m_window->m_manager->m_serial, object->m_dragId};
  g_rollupDropAccepted = false;
  *cursor = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(ROLLUP_DRAG_CURSOR));
  *effects = DRAG_EFFECT_MOVE;
}

void CRollupPageTree::EndDrag(HTREEITEM item, const DragOutcome& outcome) {
  CRollupGroupPanel* window = m_window;
  if (window == nullptr) return;
  const bool root = item == m_root;
  auto* page = root ? nullptr : reinterpret_cast<CTreeRollupPanel*>(GetItemData(item));
  if (outcome.effect == DRAG_EFFECT_MOVE) {
    if (root && g_rollupDropAccepted) {
      window->Discard();
      return;
    }
    if (page && g_rollupDropAccepted) window->RemovePage(page);
    window->Unroll();
  } else if (outcome.outside && page && window->m_pages.size() > 1) {
    // The root is never torn off; a page let go of over no roll-up becomes a window there.
    window->RemovePage(page);
    window->NewWindowAtPoint(outcome.point.x, outcome.point.y, page);
    window->Unroll();
  }
}

bool CRollupPageTree::BeginLabelEdit(HTREEITEM item) {
  if (item == nullptr || item != m_root) return false;
  CTreeLabelEdit::AttachTo(GetEditControl());
  return true;
}

bool CRollupPageTree::EndLabelEdit(HTREEITEM item, const char* text) {
  if (text == nullptr || m_window == nullptr) return false;
  CString title = text;
  title.Trim();
  CRollupGroupPanel* holder = m_window->m_manager ? m_window->m_manager->FindWindowByTitle(title)
                                                  : nullptr;
  if (!title.IsEmpty() && (holder == nullptr || holder == m_window)) {
    SetItemText(item, title);
    m_window->SetTitle(title);
    return false;  // the item has its trimmed text already
  }
  AfxMessageBox(ROLLUP_STR_TITLE_TAKEN, MB_OK | MB_ICONEXCLAMATION);
  // The edit begins again on the item's text, all of it selected.
  EnsureVisible(item);
  EditLabel(item);
  return false;
}

bool CRollupDropTarget::AcceptsData(const DragBlock& block) {
  CRollupManager* manager = m_window ? m_window->m_manager : nullptr;
  if (manager == nullptr || block.process != DragProcessId() || block.serial != manager->m_serial)
    return false;
  return manager->FindPageByDragId(block.object) || manager->FindWindowByDragId(block.object);
}

void CRollupDropTarget::Drop(const DragBlock& block, POINT) {
  CRollupGroupPanel* window = m_window;
  if (CTreeRollupPanel* page = window->m_manager->FindPageByDragId(block.object))
    window->AddDroppedPage(page);
  else if (CRollupGroupPanel* source = window->m_manager->FindWindowByDragId(block.object))
    window->MergeWindow(source);
  window->Unroll();
}
