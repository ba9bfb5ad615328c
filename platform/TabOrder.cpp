/*
 * Links each listed control to the next through Qt's pairwise setTabOrder; n controls make n-1
 * links.
 */
#include "TabOrder.h"

#include "qt/ControlImpl.h"

void SetTabOrder(std::initializer_list<TControl*> controls) {
  const TControl* previous = nullptr;
  for (const TControl* control : controls) {
    if (previous) QWidget::setTabOrder(previous->Impl().widget, control->Impl().widget);
    previous = control;
  }
}
