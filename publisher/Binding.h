#pragma once
// Binds a control's event to a method of the window, the way the window's design binds its handlers.
#include "Controls.h"

template <class Form>
TNotifyEvent Bind(Form* form, void (Form::*handler)(TObject*)) {
  return [form, handler](TObject* sender) { (form->*handler)(sender); };
}

template <class Form>
TMouseEvent Bind(Form* form, void (Form::*handler)(TObject*, TMouseButton, TShiftState, int, int)) {
  return
      [form, handler](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { (form->*handler)(s, b, sh, x, y); };
}

template <class Form>
TMouseMoveEvent Bind(Form* form, void (Form::*handler)(TObject*, TShiftState, int, int)) {
  return [form, handler](TObject* s, TShiftState sh, int x, int y) { (form->*handler)(s, sh, x, y); };
}

template <class Form>
TKeyPressEvent Bind(Form* form, void (Form::*handler)(TObject*, char&)) {
  return [form, handler](TObject* s, char& key) { (form->*handler)(s, key); };
}
