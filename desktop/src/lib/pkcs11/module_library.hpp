#pragma once
// A vendor's PKCS#11 module loaded as a shared library: dlopen here,
// LoadLibraryExW on Windows (module_library_windows.cpp). Unloaded on destruction.
#include <expected>
#include <string>

namespace lom::pkcs11 {

class ModuleLibrary {
 public:
  // Loads the file at `path` exactly as given (a bare name goes through the
  // system's own search order). On failure, the loader's own description.
  static std::expected<ModuleLibrary, std::string> load(const std::string& path);

  ModuleLibrary(ModuleLibrary&& other) noexcept;
  ModuleLibrary& operator=(ModuleLibrary&& other) noexcept;
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;
  ~ModuleLibrary();

  // The address of an exported function, or the loader's description of why not.
  std::expected<void*, std::string> symbol(const char* name) const;

 private:
  explicit ModuleLibrary(void* handle) : handle_(handle) {}
  void unload() noexcept;

  void* handle_ = nullptr;
};

}  // namespace lom::pkcs11
