#pragma once
// Windows only (not built on Linux): the WebView2 loader, taken from the
// program's folder at run time, and the dialog shown when no runtime exists.
#include <windows.h>

#include <optional>
#include <string>

namespace lom::shell::windows {

// The loader's entry points, or nullopt when WebView2Loader.dll cannot be loaded.
struct WebView2Loader {
  HMODULE module = nullptr;
  using CreateEnvironment = HRESULT(STDAPICALLTYPE*)(PCWSTR browser_folder, PCWSTR user_data_folder,
                                                     void* options, void* handler);
  using AvailableVersion = HRESULT(STDAPICALLTYPE*)(PCWSTR browser_folder, LPWSTR* version);
  CreateEnvironment create_environment = nullptr;
  AvailableVersion available_version = nullptr;
};
std::optional<WebView2Loader> load_webview2_loader();

// Whether a WebView2 runtime is installed (the loader finds a browser version).
bool webview2_runtime_available(const WebView2Loader& loader);

// The task dialog titled "Error" with the runtime's download link.
void show_missing_runtime_dialog();

}  // namespace lom::shell::windows
