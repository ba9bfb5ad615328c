// The toolkit's platform the program starts on, decided from the environment and the installed platform plugins.
#include <gtest/gtest.h>

#include "qt/PlatformChoice.h"

namespace {

// Plugin file names as found among the toolkit's platform plugins. The second list lacks only the
// X11 one, libqxcb.so.
const std::vector<std::string> kAllPlugins = {"libqoffscreen.so", "libqwayland-egl.so", "libqwayland-generic.so",
                                              "libqxcb.so"};
const std::vector<std::string> kWithoutX11 = {"libqoffscreen.so", "libqwayland-egl.so", "libqwayland-generic.so"};

struct ChoiceCase {
  const char* name;
  DisplayEnvironment environment;  // QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE
  const std::vector<std::string>* plugins;
  const char* chosen;
};

// In these cases "xcb;wayland" comes out when no platform is set, the X11 plugin exists, a DISPLAY
// is set, and either WAYLAND_DISPLAY or a wayland session type is present. An empty result means
// no platform is chosen.
const ChoiceCase kChoiceCases[] = {
    {"wayland_with_its_x_server", {"", "wayland-0", ":0", "wayland"}, &kAllPlugins, "xcb;wayland"},
    {"wayland_display_alone_names_the_desktop", {"", "wayland-0", ":1", ""}, &kAllPlugins, "xcb;wayland"},
    {"wayland_session_on_the_default_socket", {"", "", ":0", "wayland"}, &kAllPlugins, "xcb;wayland"},
    {"only_wayland", {"", "wayland-0", "", "wayland"}, &kAllPlugins, ""},
    {"only_x11", {"", "", ":0", "x11"}, &kAllPlugins, ""},
    {"no_display", {"", "", "", ""}, &kAllPlugins, ""},
    {"users_own_platform", {"wayland", "wayland-0", ":0", "wayland"}, &kAllPlugins, ""},
    {"users_own_platform_without_wayland", {"offscreen", "", ":0", "x11"}, &kAllPlugins, ""},
    {"no_x11_plugin", {"", "wayland-0", ":0", "wayland"}, &kWithoutX11, ""},
};

class PlatformChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PlatformChoiceTest, FollowsTheDisplaysThatAreThere) {
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(ChoosePlatform(c.environment, *c.plugins), c.chosen);
}

// Each case runs under its own name as the test's suffix.
INSTANTIATE_TEST_SUITE_P(Environments, PlatformChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlatformChoice, GoesToTheToolkitBeforeTheUsersOwnArguments) {
  std::string name = "MarobelPub", option = "-platform", value = "offscreen";
  char* argv[] = {name.data(), option.data(), value.data(), nullptr};
  // The chosen platform goes right after the program name, ahead of the user's own -platform
  // option, which is kept in its place.
  EXPECT_EQ(ToolkitArguments(3, argv, "xcb;wayland"),
            (std::vector<std::string>{"MarobelPub", "-platform", "xcb;wayland", "-platform", "offscreen"}));
  // An empty choice adds no option.
  EXPECT_EQ(ToolkitArguments(1, argv, ""), std::vector<std::string>{"MarobelPub"});
  // Without even a program name, the option is not taken for one.
  EXPECT_EQ(ToolkitArguments(0, nullptr, "xcb"), (std::vector<std::string>{"", "-platform", "xcb"}));
}

TEST(PlatformChoice, WaylandIsEachOfItsPlatformsAndNoOther) {
  // "waylandish" below shows that a name merely starting with wayland is not enough.
  for (const char* name : {"wayland", "wayland-egl", "wayland-brcm"}) EXPECT_TRUE(IsWaylandPlatform(name)) << name;
  for (const char* name : {"xcb", "offscreen", "eglfs", "", "waylandish"})
    EXPECT_FALSE(IsWaylandPlatform(name)) << name;
}

}  // namespace
