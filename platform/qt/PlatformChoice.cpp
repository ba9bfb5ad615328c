/*
 * Chooses the toolkit's platform from environment variables and the installed plugin files before
 * the toolkit starts, and builds the argument list that carries the choice. X is asked for only
 * when a Wayland session also has DISPLAY set and the xcb plugin is installed. A set
 * QT_QPA_PLATFORM always leaves the choice alone.
 */
#include "PlatformChoice.h"

#include <QDir>
#include <QLibraryInfo>
#include <algorithm>

std::string ChoosePlatform(const DisplayEnvironment& environment, const std::vector<std::string>& platformPlugins) {
  if (!environment.qpaPlatform.empty()) return "";
  const bool wayland = !environment.waylandDisplay.empty() || environment.sessionType == "wayland";
  const bool x11Plugin =
      std::find(platformPlugins.begin(), platformPlugins.end(), "libqxcb.so") != platformPlugins.end();
  if (!wayland || environment.display.empty() || !x11Plugin) return "";
  // Should the X server not answer after all, Wayland, as the toolkit would have chosen, is still tried.
  return "xcb;wayland";
}

DisplayEnvironment CurrentDisplayEnvironment() {
  const auto get = [](const char* name) { return qEnvironmentVariable(name).toStdString(); };
  return {get("QT_QPA_PLATFORM"), get("WAYLAND_DISPLAY"), get("DISPLAY"), get("XDG_SESSION_TYPE")};
}

std::vector<std::string> InstalledPlatformPlugins() {
  const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  std::vector<std::string> names;
  for (const QString& name : folder.entryList(QDir::Files)) names.push_back(name.toStdString());
  return names;
}

std::vector<std::string> ToolkitArguments(int argc, char** argv, const std::string& platform) {
  std::vector<std::string> arguments(argv, argv + argc);
  if (arguments.empty()) arguments.emplace_back();  // the toolkit takes the first argument for the program's name
  // For argv {"prog", "-x"} and "xcb;wayland", this gives {"prog", "-platform", "xcb;wayland",
  // "-x"}.
  if (!platform.empty()) arguments.insert(arguments.begin() + 1, {"-platform", platform});
  return arguments;
}

bool IsWaylandPlatform(const std::string& platformName) {
  // This matches "wayland-egl" but not a name such as "waylandx".
  return platformName == "wayland" || platformName.starts_with("wayland-");
}
