#include "Application.h"

#include <csignal>

#include "Busy.h"
#include "SysUtils.h"
#include "qt/ApplicationImpl.h"
#include "qt/BusyInput.h"

TApplication* Application = nullptr;

namespace {
// The task bar shows the program file's name without its folder, cut at its first ".", the rest in lower case.
AnsiString DefaultTitle() {
  std::string name = ApplicationExeName();
  name = name.substr(name.rfind('/') + 1);
  name = name.substr(0, name.find('.'));
  for (size_t i = 1; i < name.size(); ++i)
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
  return name;
}
}  // namespace

TApplication::TApplication(int& argc, char** argv)
    // A termination signal (a logout, kill, the terminal closing, Ctrl+C) ends the program as the system's close
    // request does, so that a request or a copy under way stops and its temporary file goes.
    : impl_(std::make_unique<ApplicationImpl>(argc, argv, DefaultTitle(), [this] {
        if (mainForm_)
          mainForm_->Close();
        else
          Terminate();
      })) {
  // A file-size limit (a quota, a memory stick's largest file) would end the program in the middle of a write; ignored,
  // the write fails instead, and the save or copy reports it as any failed write.
  std::signal(SIGXFSZ, SIG_IGN);
  Application = this;
}

TApplication::~TApplication() {
  while (!forms_.empty()) forms_.pop_back();
  if (Application == this) Application = nullptr;
}

void TApplication::Run() {
  if (terminated_) return;
  if (mainForm_) mainForm_->Show();
  impl_->Exec();
  terminated_ = true;
}

void TApplication::Terminate() {
  terminated_ = true;
  impl_->Quit();
}

void ProcessPendingMessages() {
  HandleWaitingEvents();
  // The close control's click, the one input a busy window takes, ends what it was busy with.
  if (TBusyWindow::Active() && Application && Application->Terminated()) Abort();
}
