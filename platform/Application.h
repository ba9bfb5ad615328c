#pragma once
// The application object: the message loop, pending messages, and the end of the run.
#include <memory>

#include "Form.h"

struct ApplicationImpl;

class TApplication {
 public:
  TApplication(int& argc, char** argv);
  ~TApplication();

  // The first form created becomes the main window; the loop shows it.
  template <class T>
  T* CreateForm() {
    auto form = std::make_unique<T>();
    T* raw = form.get();
    forms_.push_back(std::move(form));
    if (!mainForm_) mainForm_ = raw;
    return raw;
  }

  // The main window is the first form created here; a window made otherwise (a test's) counts as it while there is
  // none.
  bool IsMainForm(const TForm* form) const { return !mainForm_ || mainForm_ == form; }

  // Shows the main window and dispatches events until Terminate.
  void Run();
  // Ends the program: the loop ends, and a request or a copy under way stops at once (EAbort). SIGTERM, SIGHUP and
  // SIGINT come here too, through the main window's close, while the application object lives.
  void Terminate();
  bool Terminated() const { return terminated_; }

 private:
  std::unique_ptr<ApplicationImpl> impl_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

// The one application object of the program (null in tests that make none).
extern TApplication* Application;

// Handles pending events whether or not an application object exists. While the window is busy that is painting only,
// and raises EAbort once the close control has ended the program.
void ProcessPendingMessages();
