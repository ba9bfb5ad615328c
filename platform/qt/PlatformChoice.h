#pragma once
// Which of the toolkit's platforms the program runs on, decided before the toolkit starts. A Wayland desktop neither
// places nor moves a program's own window, so where that desktop's X server is there too, the program runs on it.
#include <string>
#include <vector>

// The environment that says which displays are there.
struct DisplayEnvironment {
  std::string qpaPlatform;     // QT_QPA_PLATFORM, the user's own choice
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string display;         // DISPLAY
  std::string sessionType;     // XDG_SESSION_TYPE
};

// The platform to ask the toolkit for, a list to try in turn ("xcb;wayland"), or "" to leave the choice to the
// toolkit. platformPlugins: the file names in the toolkit's folder of platform plugins.
std::string ChoosePlatform(const DisplayEnvironment& environment, const std::vector<std::string>& platformPlugins);

DisplayEnvironment CurrentDisplayEnvironment();
std::vector<std::string> InstalledPlatformPlugins();

// The arguments the toolkit starts with: the program's, with "-platform <platform>" right after the program's name
// unless platform is "", so that a "-platform" of the user's, coming later, still wins.
std::vector<std::string> ToolkitArguments(int argc, char** argv, const std::string& platform);

// Whether the toolkit runs on Wayland (whose platforms are "wayland", "wayland-egl", ...), where the desktop alone
// places the program's windows.
bool IsWaylandPlatform(const std::string& platformName);
