// What every property-bar drop-down list class has: its live instances listed from construction
// to destruction, its width on the bar, the fill when its window is made, the focus that puts
// it at the head of its class, a choice that the bar hears as a commit once the class took it,
// and the keyboard handed back to the frame once a choice is accepted. A class `T` gives Fill()
// (its entries and current value; nothing for a list filled at its first refresh) and
// Choose(position) (1 when the setting took the choice); `Base` is the kind of combo (the
// drop-down list by default). GUI thread only.
#pragma once
#include "platform/user/input.h"
#include "tools/settings/bar_edit_combo.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/prop_bar_list.h"
#include "ui/controls/bar/bar_combo.h"

template <class T, int W, class Base = CBarCombo>
class CBarListOf : public Base {
 public:
  static constexpr int WIDTH = W;
  using Instances = CPropBarInstances<T>;

  CBarListOf() {
    Instances::Add(Key());
    this->horzRect = {0, 0, W, 22};
    this->vertRect = {0, 0, 22, W};
  }
  ~CBarListOf() override { Instances::Remove(Key()); }

  // Makes the window, then fills it.
  void Attach(CAppToolbar* owner, HFONT font) override {
    const bool made = this->m_hWnd == 0;
    Base::Attach(owner, font);
    if (made && this->m_hWnd) Self()->Fill();
  }
  int OnSelChange() override {
    if (!Self()->Choose(this->GetCurSel())) return 0;
    return Base::OnSelChange();
  }
  int OnComboSetFocus() override {
    Instances::MoveToHead(Self());
    return Base::OnComboSetFocus();
  }
  // A choice accepted in the dropped list (a click on an entry, or Enter) hands the keyboard
  // back to the frame; a list that closed as the user went on to another window leaves the
  // keyboard there.
  int OnSelEndOk() override {
    const int handled = Base::OnSelEndOk();
    const HWND focus = ::GetFocus();
    if (focus && (focus == this->m_hWnd || ::IsChild(this->m_hWnd, focus))) BarFocusToFrame();
    return handled;
  }
  void Fill() {}

  // Runs `run` on every instance that has its window.
  template <class F>
  static void ForEachShown(F&& run) {
    Instances::ForEach([&](T* list) {
      if (list->m_hWnd) run(list);
    });
  }

 private:
  T* Self() { return static_cast<T*>(this); }
  // The instance's address as the list holds it, while the class part is not made yet or is
  // gone already (the class derives from this alone, so the addresses are one).
  T* Key() { return static_cast<T*>(static_cast<void*>(this)); }
};
