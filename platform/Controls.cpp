/*
 * TControl passes place, size, visibility and focus to the toolkit widget held in ControlImpl, and
 * keeps cursor, colour and font in its own fields before applying them. The parent link is kept on
 * both sides: the parent's children_ list and the widget's parent. The mouse and click methods
 * call whichever handlers are set.
 */
#include "Controls.h"

#include <algorithm>

#include "Dialogs.h"
#include "qt/ControlImpl.h"
#include "qt/QtBridge.h"

TControl::TControl(std::unique_ptr<ControlImpl> impl, const AnsiString& name) : impl_(std::move(impl)) {
  impl_->widget->setObjectName(FromAnsi(name));
  // Closing the widget must not delete it, since impl_ keeps and frees it.
  impl_->widget->setAttribute(Qt::WA_DeleteOnClose, false);
}

TControl::~TControl() {
  // This keeps the parent's Controls() from ever holding a destroyed control.
  if (parent_) std::erase(parent_->children_, this);
}

AnsiString TControl::Name() const {
  return ToAnsi(impl_->widget->objectName());
}

void TControl::SetParent(TWinControl* parent) {
  // Leaving the old list first keeps a control in at most one list, and setting the same parent
  // again adds no duplicate.
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  // A control is visible unless hidden; a widget that had no parent yet counts as hidden to the toolkit.
  const bool hidden = impl_->widget->parentWidget() && impl_->widget->isHidden();
  impl_->widget->setParent(parent ? parent->Impl().widget.data() : nullptr);
  if (parent) parent->children_.push_back(this);
  // Reparenting hides a widget in the toolkit, so the earlier state is restored. A visible control
  // stays visible after a move, and one that never had a parent becomes visible.
  impl_->widget->setHidden(hidden);
}

int TControl::Left() const {
  return impl_->widget->x();
}
int TControl::Top() const {
  return impl_->widget->y();
}
int TControl::Width() const {
  return impl_->widget->width();
}
int TControl::Height() const {
  return impl_->widget->height();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes are clamped, so a width of -5 becomes 0.
  impl_->widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

bool TControl::Visible() const {
  return !impl_->widget->isHidden();
}
void TControl::SetVisible(bool visible) {
  impl_->widget->setHidden(!visible);
}

void TControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  impl_->widget->setCursor(ToQtCursor(cursor));
}

void TControl::SetColor(TColor color) {
  color_ = color;
  ColorChanged();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  FontChanged();
}

void TControl::SetFontColor(TColor color) {
  font_.Color = color;
  FontChanged();
}

void TControl::FontChanged() {
  impl_->widget->setFont(ToQFont(font_));
  QPalette pal = impl_->widget->palette();
  // Both roles are set so that plain widgets and text-entry widgets take the font colour; the
  // background below does the same with Window and Base.
  pal.setColor(QPalette::WindowText, ToQColor(font_.Color));
  pal.setColor(QPalette::Text, ToQColor(font_.Color));
  impl_->widget->setPalette(pal);
  impl_->widget->update();
}

void TControl::ColorChanged() {
  QPalette pal = impl_->widget->palette();
  pal.setColor(QPalette::Window, ToQColor(color_));
  pal.setColor(QPalette::Base, ToQColor(color_));
  impl_->widget->setPalette(pal);
  impl_->widget->update();
}

void TControl::Repaint() {
  impl_->widget->repaint();
}
void TControl::SetFocus() {
  impl_->widget->setFocus(Qt::OtherFocusReason);
}
bool TControl::Focused() const {
  return impl_->widget->hasFocus();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // When no handler is set, the event does nothing.
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}
void TControl::Click() {
  if (OnClick) OnClick(this);
}

void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const EAbort&) {
    // Silent by design: the program is ending, or the handler chose to stop.
  } catch (const std::exception& e) {
    ShowExceptionMessage(e.what());
  }
}
