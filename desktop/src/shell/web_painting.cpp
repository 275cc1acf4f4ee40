/*
 * Decides at start whether the web view keeps WebKit's default painting or has accelerated
 * compositing turned off. read_painting_facts collects environment variables and the drivers of
 * the DRI render nodes, choose_web_painting judges those facts without touching the system, and
 * painting_log_line words the result. A valid forced value wins over software GL set by the
 * environment, which wins over the drivers found.
 */
#include "web_painting.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <system_error>

namespace lom::shell {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // Taken as unsigned char because tolower is undefined for negative values, which a plain char
  // can hold.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// Mesa's own reading of a yes/no variable.
bool mesa_true(std::string_view value) {
  const std::string v = lower(value);
  return v == "1" || v == "true" || v == "y" || v == "yes";
}

// Mesa's drivers that rasterise on the CPU.
constexpr std::array<std::string_view, 3> kSoftwareGallium = {"llvmpipe", "softpipe", "swrast"};

// Render nodes of virtual devices that draw nothing themselves.
constexpr std::array<std::string_view, 2> kNoGpuDrivers = {"vgem", "vkms"};

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

PaintingChoice choose_web_painting(const PaintingFacts& facts) {
  if (facts.forced) {
    const std::string forced = lower(*facts.forced);
    if (forced == "on") return {WebPainting::webkit_default, std::string(kCompositingVariable) + "=on"};
    if (forced == "off") return {WebPainting::no_compositing, std::string(kCompositingVariable) + "=off"};
  }
  std::string unknown;
  // A value such as "auto" forces nothing: the facts below decide, and this note is added to
  // whichever reason they give.
  if (facts.forced) unknown = "; " + std::string(kCompositingVariable) + "=" + *facts.forced + " ignored (on or off)";
  if (facts.software_gl) return {WebPainting::no_compositing, "software GL only (" + *facts.software_gl + ")" + unknown};
  std::vector<std::string> gpus;
  for (const auto& driver : facts.render_drivers) {
    // With "vgem" and "i915" only "i915" is left and WebKit's default stays; with "vkms" alone the
    // list is empty and compositing goes off.
    if (std::ranges::find(kNoGpuDrivers, driver) == kNoGpuDrivers.end()) gpus.push_back(driver);
  }
  if (gpus.empty()) {
    return {WebPainting::no_compositing,
            std::string("software GL only (") + (facts.render_drivers.empty() ? "no DRI render device" : "no GPU render device") +
                ")" + unknown};
  }
  return {WebPainting::webkit_default, "GPU render device (" + joined(gpus) + ")" + unknown};
}

PaintingFacts read_painting_facts(const std::function<const char*(const char*)>& variable, const std::filesystem::path& dri,
                                  const std::filesystem::path& drm) {
  PaintingFacts facts;
  // An empty variable counts as not set.
  if (const char* forced = variable(kCompositingVariable); forced && *forced) facts.forced = forced;
  // A value such as "0" is not true here, so GALLIUM_DRIVER still gets its turn.
  if (const char* always = variable("LIBGL_ALWAYS_SOFTWARE"); always && mesa_true(always)) {
    facts.software_gl = std::string("LIBGL_ALWAYS_SOFTWARE=") + always;
  } else if (const char* gallium = variable("GALLIUM_DRIVER");
             gallium && std::ranges::find(kSoftwareGallium, lower(gallium)) != kSoftwareGallium.end()) {
    facts.software_gl = std::string("GALLIUM_DRIVER=") + gallium;
  }
  std::error_code error;
  std::vector<std::string> nodes;
  // If the folder is missing, `error` is set and the loop does not run; no drivers then means no
  // render device.
  for (const auto& entry : std::filesystem::directory_iterator(dri, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("renderD")) nodes.push_back(name);
  }
  // Directory order is unspecified; sorting keeps the drivers in the log line in the same order
  // from run to run.
  std::ranges::sort(nodes);
  for (const auto& node : nodes) {
    // A node whose driver cannot be read still stands for a device.
    std::error_code link_error;
    // The link's last part is the driver's name: a target ending in "drivers/i915" gives "i915".
    const auto driver = std::filesystem::read_symlink(drm / node / "device" / "driver", link_error);
    // "unknown" is not among kNoGpuDrivers, so such a node counts as a GPU and leaves WebKit's
    // default.
    facts.render_drivers.push_back(link_error ? "unknown" : driver.filename().string());
  }
  return facts;
}

std::string painting_log_line(const PaintingChoice& choice) {
  const char* how = choice.painting == WebPainting::no_compositing ? "accelerated compositing off" : "WebKit's default";
  return std::string("web painting: ") + how + ", " + choice.reason;
}

}  // namespace lom::shell
