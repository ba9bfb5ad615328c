#pragma once
// A top-level window without border or title bar, of a fixed client size, centred when first shown.
#include "Controls.h"

class TForm;
// Stands in, in tests, for a desktop that places windows itself: called instead of asking the toolkit, it sees each
// request of StartDesktopMove and answers whether the move was taken.
using TDesktopMoveHook = std::function<bool(const TForm& form)>;
void SetDesktopMoveHook(TDesktopMoveHook hook);

class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  void SetClientSize(int width, int height);
  AnsiString Caption() const;
  void SetCaption(const AnsiString& caption);
  void Show();
  // What a close request from the system does: the main window's ends the program at once, as the application's
  // Terminate, and any other window is only hidden. Nothing is asked.
  void Close();
  // The window's position on the screen.
  void MoveTo(int left, int top);
  int ScreenLeft() const;
  int ScreenTop() const;
  // Where the desktop alone places windows (Wayland), hands it the move of this window, which then follows the
  // pointer until the button that was just pressed is released. False where the window moves by MoveTo.
  bool StartDesktopMove();

  // Every control of the window, owned by it for the whole run.
  template <class T, class... Args>
  T* Make(Args&&... args) {
    auto control = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = control.get();
    components_.push_back(std::move(control));
    return raw;
  }

 private:
  bool shownOnce_ = false;
  std::vector<std::unique_ptr<TControl>> components_;
};
