/*
 * Loads, searches and releases a shared library through the dlopen family, turning failures into
 * text taken from dlerror.
 */
#include <dlfcn.h>

#include <utility>

#include "pkcs11/module_library.hpp"

namespace lom::pkcs11 {

namespace {

std::string last_loader_error(const char* operation) {
  std::string text = operation;
  text += " failed";
  // Reading the message also clears it, so it is fetched once.
  if (const char* detail = dlerror()) {
    text += ": ";
    text += detail;
  }
  return text;
}

}  // namespace

std::expected<ModuleLibrary, std::string> ModuleLibrary::load(const std::string& path) {
  // Drops any older error, so that a later message belongs to this call.
  dlerror();
  // RTLD_LOCAL: two vendors' modules export the same C_ names.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::unexpected(last_loader_error("dlopen"));
  return ModuleLibrary(handle);
}

void ModuleLibrary::unload() noexcept {
  // Nulling the handle makes a repeated or moved-from unload do nothing.
  if (handle_ != nullptr) dlclose(std::exchange(handle_, nullptr));
}

std::expected<void*, std::string> ModuleLibrary::symbol(const char* name) const {
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr) return std::unexpected(last_loader_error("dlsym"));
  return address;
}

}  // namespace lom::pkcs11
