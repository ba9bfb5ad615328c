#pragma once
// The base of every control: place, size, visibility, cursor, colour, font and the mouse events. The toolkit's
// widget stays behind ControlImpl.
#include <functional>
#include <memory>
#include <vector>

#include "Graphics.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

enum class TCursor { crDefault, crArrow, crDrag, crMultiDrag, crHandPoint, crIBeam, crHourGlass, crCross };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

struct ControlImpl;
class TWinControl;

class TControl : public TObject {
 public:
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  ~TControl() override;

  AnsiString Name() const;
  void SetParent(TWinControl* parent);

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  virtual void SetBounds(int left, int top, int width, int height);

  bool Visible() const;
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  void SetFontColor(TColor color);

  AnsiString Hint;

  // Paints the control now, not at the next paint.
  void Repaint();
  void SetFocus();
  bool Focused() const;

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  ControlImpl& Impl() const { return *impl_; }

  // What the user's actions fire; the widget runs them under RunGuarded, tests may call them directly.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  virtual void Click();

 protected:
  TControl(std::unique_ptr<ControlImpl> impl, const AnsiString& name);
  virtual void FontChanged();
  virtual void ColorChanged();

  std::unique_ptr<ControlImpl> impl_;

 private:
  TWinControl* parent_ = nullptr;
  TCursor cursor_ = TCursor::crDefault;
  TColor color_ = clBtnFace;
  TFont font_;
};

// A control that holds others.
class TWinControl : public TControl {
 public:
  const std::vector<TControl*>& Controls() const { return children_; }

 protected:
  using TControl::TControl;

 private:
  friend class TControl;
  std::vector<TControl*> children_;
};

// Runs an event handler under the platform's default exception handling: an exception that escapes shows its message
// in a message box, and the program goes on; EAbort shows nothing.
void RunGuarded(const std::function<void()>& handler);
