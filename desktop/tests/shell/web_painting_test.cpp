// How the web view paints: without accelerated compositing when GL is software
// only, WebKit's default with a GPU, and either when the user forces it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "shell/web_painting.hpp"

namespace lom::shell {
namespace {

TEST(WebPainting, CompositingIsOffWithSoftwareGlOnlyAndWebKitsOwnWithAGpu) {
  // Each row gives the facts found, the expected choice and the expected reason text. Both outputs
  // are checked, so a right choice made for the wrong reason still fails.
  struct Case {
    // A field that a row leaves out keeps its default, so {} stands for nothing forced, no
    // software GL asked for and no render driver found.
    PaintingFacts facts;
    WebPainting painting;
    const char* reason;
  };
  const Case cases[] = {
      // A virtual machine or a remote desktop: no DRI device at all.
      {{}, WebPainting::no_compositing, "software GL only (no DRI render device)"},
      {{.render_drivers = {"vgem"}}, WebPainting::no_compositing, "software GL only (no GPU render device)"},
      {{.render_drivers = {"i915"}}, WebPainting::webkit_default, "GPU render device (i915)"},
      {{.render_drivers = {"vgem", "amdgpu"}}, WebPainting::webkit_default, "GPU render device (amdgpu)"},
      {{.render_drivers = {"unknown"}}, WebPainting::webkit_default, "GPU render device (unknown)"},
      // A GPU that the environment tells Mesa not to use.
      {{.software_gl = "LIBGL_ALWAYS_SOFTWARE=1", .render_drivers = {"i915"}}, WebPainting::no_compositing,
       "software GL only (LIBGL_ALWAYS_SOFTWARE=1)"},
      // Forced either way, whatever was found.
      {{.forced = "on"}, WebPainting::webkit_default, "LOM_WEBKIT_COMPOSITING=on"},
      {{.forced = "ON", .software_gl = "GALLIUM_DRIVER=llvmpipe"}, WebPainting::webkit_default, "LOM_WEBKIT_COMPOSITING=on"},
      {{.forced = "off", .render_drivers = {"nouveau"}}, WebPainting::no_compositing, "LOM_WEBKIT_COMPOSITING=off"},
      // A value that means neither leaves the choice to what was found, and says so.
      {{.forced = "yes", .render_drivers = {"i915"}}, WebPainting::webkit_default,
       "GPU render device (i915); LOM_WEBKIT_COMPOSITING=yes ignored (on or off)"},
      {{.forced = "1"}, WebPainting::no_compositing,
       "software GL only (no DRI render device); LOM_WEBKIT_COMPOSITING=1 ignored (on or off)"},
  };
  for (const auto& c : cases) {
    const auto choice = choose_web_painting(c.facts);
    // The rows have no names, so the expected reason is printed to tell which one failed.
    EXPECT_EQ(choice.painting, c.painting) << c.reason;
    // Compared as exact text: for vgem followed by amdgpu the reason has to name amdgpu, not the
    // first entry, and a forced "ON" has to be reported as lower-case "on".
    EXPECT_EQ(choice.reason, c.reason);
  }
}

TEST(WebPainting, TheLogLineSaysTheChoiceAndWhy) {
  EXPECT_EQ(painting_log_line({WebPainting::no_compositing, "software GL only (no DRI render device)"}),
            "web painting: accelerated compositing off, software GL only (no DRI render device)");
  EXPECT_EQ(painting_log_line({WebPainting::webkit_default, "GPU render device (i915)"}),
            "web painting: WebKit's default, GPU render device (i915)");
}

// Builds a small imitation of /dev/dri and sysfs in a temporary folder and has the facts read from
// there, so the results depend on neither the machine's graphics hardware nor its environment.
class PaintingFactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process share the folder name, so each starts by emptying it.
    root_ = std::filesystem::temp_directory_path() / ("lom-painting-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "dev/dri");
    std::filesystem::create_directories(root_ / "sys/class/drm");
    std::filesystem::create_directories(root_ / "sys/bus/pci/drivers");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // A device node and, when `driver` is given, its sysfs entry pointing at that driver.
  void add_node(const std::string& node, const char* driver) {
    // An ordinary one-byte file takes the place of the device node.
    std::ofstream(root_ / "dev/dri" / node).put('\0');
    // Without a driver there is a node but no sysfs entry for it, the case that has to be reported
    // as "unknown".
    if (!driver) return;
    const auto device = root_ / "sys/devices" / node;
    std::filesystem::create_directories(device);
    std::filesystem::create_directories(root_ / "sys/bus/pci/drivers" / driver);
    // The driver's name is the last part of the link's target: for i915 the link points at
    // sys/bus/pci/drivers/i915.
    std::filesystem::create_symlink(root_ / "sys/bus/pci/drivers" / driver, device / "driver");
    std::filesystem::create_directories(root_ / "sys/class/drm" / node);
    std::filesystem::create_directory_symlink(device, root_ / "sys/class/drm" / node / "device");
  }

  // Looks variables up in the given map instead of the real environment. As with getenv, a missing
  // name gives a null pointer, while one set to nothing gives an empty string.
  PaintingFacts read(const std::map<std::string, std::string>& env = {}) {
    return read_painting_facts(
        [&env](const char* name) -> const char* {
          auto it = env.find(name);
          return it == env.end() ? nullptr : it->second.c_str();
        },
        root_ / "dev/dri", root_ / "sys/class/drm");
  }

  std::filesystem::path root_;
};

TEST_F(PaintingFactsTest, RenderNodesCountWithTheirDriversAndDisplayOnlyNodesDoNot) {
  EXPECT_TRUE(read().render_drivers.empty());
  // A display-only device (a framebuffer) has a card node and no render node.
  add_node("card0", "simpledrm");
  EXPECT_TRUE(read().render_drivers.empty());
  add_node("renderD129", "amdgpu");
  // Added after renderD129 on purpose: the expected list starts with i915, so the order has to
  // follow the node names and not the order of creation.
  add_node("renderD128", "i915");
  add_node("renderD130", nullptr);
  EXPECT_EQ(read().render_drivers, (std::vector<std::string>{"i915", "amdgpu", "unknown"}));
}

TEST_F(PaintingFactsTest, NoDriDirectoryMeansNoDevice) {
  std::filesystem::remove_all(root_ / "dev/dri");
  EXPECT_TRUE(read().render_drivers.empty());
}

TEST_F(PaintingFactsTest, TheEnvironmentsSoftwareGlAndTheForcedChoiceAreRead) {
  struct Case {
    std::map<std::string, std::string> env;
    std::optional<std::string> forced;
    std::optional<std::string> software_gl;
  };
  // An empty LOM_WEBKIT_COMPOSITING counts as not set. "0" and "false" do not ask for software GL,
  // and neither does a GALLIUM_DRIVER that names a hardware driver such as radeonsi.
  const Case cases[] = {
      {{}, std::nullopt, std::nullopt},
      {{{"LOM_WEBKIT_COMPOSITING", "off"}}, "off", std::nullopt},
      {{{"LOM_WEBKIT_COMPOSITING", ""}}, std::nullopt, std::nullopt},
      {{{"LIBGL_ALWAYS_SOFTWARE", "1"}}, std::nullopt, "LIBGL_ALWAYS_SOFTWARE=1"},
      {{{"LIBGL_ALWAYS_SOFTWARE", "true"}}, std::nullopt, "LIBGL_ALWAYS_SOFTWARE=true"},
      {{{"LIBGL_ALWAYS_SOFTWARE", "0"}}, std::nullopt, std::nullopt},
      {{{"LIBGL_ALWAYS_SOFTWARE", "false"}}, std::nullopt, std::nullopt},
      {{{"GALLIUM_DRIVER", "llvmpipe"}}, std::nullopt, "GALLIUM_DRIVER=llvmpipe"},
      {{{"GALLIUM_DRIVER", "softpipe"}}, std::nullopt, "GALLIUM_DRIVER=softpipe"},
      {{{"GALLIUM_DRIVER", "radeonsi"}}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto facts = read(c.env);
    EXPECT_EQ(facts.forced, c.forced);
    EXPECT_EQ(facts.software_gl, c.software_gl);
  }
}

}  // namespace
}  // namespace lom::shell
