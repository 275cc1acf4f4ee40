// Windows loader of vendor modules: LoadLibraryExW with flags 0, and no
// critical-error message boxes while the load runs (a module that pulls in a
// missing dependency must fail quietly, not stop the window with a dialog).
#include <windows.h>

#include <utility>

#include "pkcs11/module_library.hpp"

namespace lom::pkcs11 {

namespace {

// An empty string returns early because MultiByteToWideChar treats a zero length as an error.
// Otherwise the first call only measures and the second fills the buffer; the explicit byte count
// means no terminator is converted, and std::wstring adds its own.
std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// FORMAT_MESSAGE_ALLOCATE_BUFFER makes Windows store a pointer to its own buffer in `buffer`,
// hence the cast, and LocalFree must release it. When no text exists for the code, the result is
// just the suffix, such as " (os error 126)".
std::string system_error_text(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  if (length > 0 && buffer != nullptr) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), text.data(), size, nullptr, nullptr);
    // System messages end in a line break, which would otherwise sit between the text and the
    // suffix.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
      text.pop_back();
  }
  if (buffer != nullptr) LocalFree(buffer);
  text += " (os error " + std::to_string(code) + ")";
  return text;
}

std::string loader_error(const char* operation, DWORD code) {
  return std::string(operation) + " failed: " + system_error_text(code);
}

}  // namespace

std::expected<ModuleLibrary, std::string> ModuleLibrary::load(const std::string& path) {
  const std::wstring wide_path = widen(path);
  DWORD previous_mode = 0;
  const BOOL mode_set = SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_mode);
  HMODULE module = LoadLibraryExW(wide_path.c_str(), nullptr, 0);
  // Read before the error mode is restored, since that call may overwrite the thread's last error.
  const DWORD load_error = GetLastError();
  // previous_mode holds a real value only if the first switch succeeded.
  if (mode_set) SetThreadErrorMode(previous_mode, nullptr);
  if (module == nullptr) return std::unexpected(loader_error("LoadLibraryExW", load_error));
  return ModuleLibrary(reinterpret_cast<void*>(module));
}

void ModuleLibrary::unload() noexcept {
  // The handle is set to null as it is handed over, so a second unload does nothing.
  if (handle_ != nullptr) FreeLibrary(reinterpret_cast<HMODULE>(std::exchange(handle_, nullptr)));
}

std::expected<void*, std::string> ModuleLibrary::symbol(const char* name) const {
  FARPROC address = GetProcAddress(reinterpret_cast<HMODULE>(handle_), name);
  if (address == nullptr) return std::unexpected(loader_error("GetProcAddress", GetLastError()));
  return reinterpret_cast<void*>(address);
}

}  // namespace lom::pkcs11
