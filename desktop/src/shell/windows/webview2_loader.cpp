// Windows only: loads WebView2Loader.dll from the program's own folder or the
// system folder, never from the current directory or PATH.
#include "webview2_runtime.hpp"

namespace lom::shell::windows {

std::optional<WebView2Loader> load_webview2_loader() {
  HMODULE module = LoadLibraryExW(L"WebView2Loader.dll", nullptr,
                                  LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) return std::nullopt;
  WebView2Loader loader;
  loader.module = module;
  loader.create_environment = reinterpret_cast<WebView2Loader::CreateEnvironment>(
      GetProcAddress(module, "CreateCoreWebView2EnvironmentWithOptions"));
  loader.available_version = reinterpret_cast<WebView2Loader::AvailableVersion>(
      GetProcAddress(module, "GetAvailableCoreWebView2BrowserVersionString"));
  if (!loader.create_environment || !loader.available_version) {
    FreeLibrary(module);
    return std::nullopt;
  }
  return loader;
}

bool webview2_runtime_available(const WebView2Loader& loader) {
  LPWSTR version = nullptr;
  // The loader honours WEBVIEW2_BROWSER_EXECUTABLE_FOLDER and the channel variables itself.
  HRESULT result = loader.available_version(nullptr, &version);
  bool found = SUCCEEDED(result) && version != nullptr;
  if (version) CoTaskMemFree(version);
  return found;
}

}  // namespace lom::shell::windows
