// Windows only: the task dialog shown when no WebView2 runtime is installed.
#include <commctrl.h>
#include <shellapi.h>

#include "webview2_runtime.hpp"

#pragma comment(lib, "comctl32.lib")

namespace lom::shell::windows {
namespace {

constexpr const wchar_t* kDownloadUrl = L"https://developer.microsoft.com/en-us/microsoft-edge/webview2/";

// The dialog does not open links itself: it reports a click with the link's href as a wide string
// in lparam. S_OK for the other notifications lets the OK button close the dialog.
HRESULT CALLBACK on_dialog_event(HWND, UINT notification, WPARAM, LPARAM lparam, LONG_PTR) {
  if (notification == TDN_HYPERLINK_CLICKED) {
    ShellExecuteW(nullptr, L"open", reinterpret_cast<PCWSTR>(lparam), nullptr, nullptr, SW_SHOWNORMAL);
  }
  return S_OK;
}

}  // namespace

void show_missing_runtime_dialog() {
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  // The first flag turns the <a> markup in the content into a link; the second lets Escape and the
  // close box work without a Cancel button.
  config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
  config.pszWindowTitle = L"Error";
  config.pszMainIcon = TD_ERROR_ICON;
  config.pszMainInstruction = L"The WebView2 Runtime is missing";
  std::wstring content = L"This program needs the Microsoft Edge WebView2 Runtime. Download it from <a href=\"";
  content += kDownloadUrl;
  content += L"\">";
  content += kDownloadUrl;
  content += L"</a>.";
  // The config only borrows this pointer, so content must stay alive and unchanged until
  // TaskDialogIndirect returns.
  config.pszContent = content.c_str();
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  config.pfCallback = on_dialog_event;
  TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

}  // namespace lom::shell::windows
