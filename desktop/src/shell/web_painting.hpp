#pragma once
// How the web view paints. WebKit's accelerated compositing draws every layer
// through GL; with software GL only (llvmpipe, softpipe: a virtual machine, a
// remote desktop) that costs more than painting without it, and a first frame
// can stall for a second. So without a GPU the program turns it off; with one
// it leaves WebKit's default. LOM_WEBKIT_COMPOSITING=on|off forces either.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lom::shell {

inline constexpr const char* kCompositingVariable = "LOM_WEBKIT_COMPOSITING";

enum class WebPainting {
  webkit_default,   // accelerated compositing as WebKit decides
  no_compositing,   // every page painted without accelerated compositing
};

// What start-up finds, read without a display.
struct PaintingFacts {
  std::optional<std::string> forced{};        // the value of LOM_WEBKIT_COMPOSITING, when set
  std::optional<std::string> software_gl{};   // why GL is software only by the environment, when it is
  std::vector<std::string> render_drivers{};  // the kernel driver of each DRI render node
};

struct PaintingChoice {
  WebPainting painting;
  std::string reason;  // for the log line
};

PaintingChoice choose_web_painting(const PaintingFacts& facts);

// `variable` looks up the environment. `dri` holds the device nodes
// (/dev/dri), `drm` their sysfs entries (/sys/class/drm).
PaintingFacts read_painting_facts(const std::function<const char*(const char*)>& variable,
                                  const std::filesystem::path& dri = "/dev/dri",
                                  const std::filesystem::path& drm = "/sys/class/drm");

// The line logged once at start: "web painting: ...".
std::string painting_log_line(const PaintingChoice& choice);

}  // namespace lom::shell
