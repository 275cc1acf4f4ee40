#pragma once
// WebDriver sessions on the main window (WebKitWebDriver). A test facility:
// built only with LOM_WEBDRIVER_AUTOMATION (webdriver_automation_off.cpp
// otherwise) and active only when the driver started the process; no page can
// turn it on. The session drives the program's own main window, with its
// bridge, grants, local server and storage, not a second bare web view.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

namespace lom::shell {

class WebDriverAutomation {
 public:
  // Null unless this build has automation and the driver started this process.
  static std::unique_ptr<WebDriverAutomation> for_this_process(std::string name, std::string version);

  virtual ~WebDriverAutomation() = default;
  // True until the main window has been handed over.
  virtual bool awaits_main_window() const = 0;
  // Lets the driver's session into `context`; called before the view is made,
  // which must then be made with "is-controlled-by-automation".
  virtual void allow(WebKitWebContext* context) = 0;
  // The main window becomes the session's browsing context. The driver's
  // "close window" and SIGTERM close it as the user would, so that the web
  // view's storage is written before the process ends.
  virtual void adopt(GtkWidget* window, WebKitWebView* view) = 0;
};

}  // namespace lom::shell
