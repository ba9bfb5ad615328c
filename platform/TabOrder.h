#pragma once
// The order in which the Tab key moves the focus among controls of one window.
#include <initializer_list>

#include "Controls.h"

// Tab moves from each control to the next one listed.
void SetTabOrder(std::initializer_list<TControl*> controls);
