/*
 * The notebook owns its pages in pages_, and each page is sized to cover the whole notebook at its
 * origin. Until Loaded runs, SetPageIndex only stores the index; Loaded then shows that page alone
 * without firing OnPageChanged.
 */
#include "Notebook.h"

#include "qt/ControlImpl.h"
#include "qt/QtBridge.h"

TPage::TPage(TWinControl* notebook, const AnsiString& caption)
    : TWinControl(std::make_unique<ControlImpl>(new QWidget), caption), caption_(caption) {
  SetParent(notebook);
  // Every page starts hidden; SetPageIndex or Loaded decides which page is shown.
  Hide();
}

TNotebook::TNotebook(TWinControl* parent, const AnsiString& name)
    : TWinControl(std::make_unique<ControlImpl>(new QWidget), name) {
  impl_->widget->setAutoFillBackground(true);
  SetParent(parent);
}

TPage* TNotebook::AddPage(const AnsiString& caption) {
  TPage* page = pages_.emplace_back(std::make_unique<TPage>(this, caption)).get();
  page->SetBounds(0, 0, Width(), Height());
  return page;
}

void TNotebook::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  // Pages sit at the notebook's origin, so each one gets the new size but no offset.
  for (auto& page : pages_) page->SetBounds(0, 0, width, height);
}

void TNotebook::Loaded() {
  loading_ = false;
  // A stored index out of range leaves every page hidden.
  for (int i = 0; i < PageCount(); ++i) pages_[i]->SetVisible(i == index_);
}

void TNotebook::SetPageIndex(int index) {
  if (loading_) {
    index_ = index;
    return;
  }
  if (index == index_ || index < 0 || index >= PageCount()) return;
  TPage* page = pages_[index].get();
  page->SetBounds(0, 0, Width(), Height());
  // The new page is raised and shown before the old one is hidden, so no gap appears in between.
  page->Impl().widget->raise();
  page->Show();
  if (index_ >= 0 && index_ < PageCount()) pages_[index_]->Hide();
  index_ = index;
  if (OnPageChanged) OnPageChanged(this);
}
