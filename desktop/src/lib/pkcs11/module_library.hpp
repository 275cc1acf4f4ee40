#pragma once
// A vendor's PKCS#11 module loaded as a shared library: dlopen here,
// LoadLibraryExW on Windows (module_library_windows.cpp). Unloaded on destruction.
#include <expected>
#include <string>
#include <utility>

namespace lom::pkcs11 {

class ModuleLibrary {
 public:
  // Loads the file at `path` exactly as given (a bare name goes through the
  // system's own search order). On failure, the loader's own description.
  static std::expected<ModuleLibrary, std::string> load(const std::string& path);

  ModuleLibrary(ModuleLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  ModuleLibrary& operator=(ModuleLibrary&& other) noexcept {
    if (this != &other) {
      unload();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;
  ~ModuleLibrary() { unload(); }

  // The address of an exported function, or the loader's description of why not.
  std::expected<void*, std::string> symbol(const char* name) const;

 private:
  explicit ModuleLibrary(void* handle) : handle_(handle) {}
  // The one platform-specific step of releasing the handle (dlclose, FreeLibrary).
  void unload() noexcept;

  void* handle_ = nullptr;
};

}  // namespace lom::pkcs11
