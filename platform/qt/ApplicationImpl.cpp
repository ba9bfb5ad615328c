#include "ApplicationImpl.h"

#include "PlatformChoice.h"
#include "QtBridge.h"

ApplicationImpl::ApplicationImpl(int& argc, char** argv, const AnsiString& title) {
  if (!QApplication::instance()) {
    arguments = ToolkitArguments(argc, argv, ChoosePlatform(CurrentDisplayEnvironment(), InstalledPlatformPlugins()));
    for (std::string& argument : arguments) argumentPointers.push_back(argument.data());
    argumentCount = static_cast<int>(arguments.size());
    argumentPointers.push_back(nullptr);
    owned = std::make_unique<QApplication>(argumentCount, argumentPointers.data());
  }
  QApplication::setApplicationName(FromAnsi(title));
}

void ApplicationImpl::Exec() {
  QApplication::setQuitOnLastWindowClosed(true);
  QApplication::exec();
}

void ApplicationImpl::Quit() {
  QApplication::quit();
}
