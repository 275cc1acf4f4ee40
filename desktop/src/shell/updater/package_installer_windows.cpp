// Windows: an MSI package runs through the system's msiexec.exe, an NSIS setup program
// runs directly, both in passive mode (progress shown, no questions). A ZIP package
// holds one of them.
#include <windows.h>
#include <shellapi.h>

#include <array>
#include <fstream>

#include "package_installer.hpp"
#include "zip_archive.hpp"

namespace lom::updater {
namespace fs = std::filesystem;

namespace {

// The eight-byte signature that opens an OLE compound file, the container format of MSI packages.
constexpr std::array<std::uint8_t, 8> kMsiMagic{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
  // The size test comes first, so a package shorter than the signature gives false and std::equal
  // never reads past its end.
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Tries the suffixes 0 to 99 until a folder is newly made. create_directory returns false for one
// that already exists, so a leftover is passed over, not reused: with process 4120 and
// `lom-update-4120-0` present, the result is `lom-update-4120-1`.
std::expected<fs::path, std::string> fresh_temp_folder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) return std::unexpected("no temporary folder: " + ec.message());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path folder = base / ("lom-update-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt));
    if (fs::create_directory(folder, ec)) return folder;
  }
  return std::unexpected("cannot create a temporary folder for the installer");
}

std::expected<void, std::string> run_and_wait(const std::wstring& file, const std::wstring& parameters) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // Asks for the process handle, which the wait and the exit code below need; closing it is then
  // this function's job.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOW;
  // The call can succeed without giving a process handle; with nothing to wait for, that counts as
  // a failure too.
  if (!ShellExecuteExW(&info) || !info.hProcess) {
    return std::unexpected("the installer could not be started (error " + std::to_string(GetLastError()) + ")");
  }
  WaitForSingleObject(info.hProcess, INFINITE);
  // Starts as a failure, so an exit code that cannot be read is not taken for success.
  DWORD code = 1;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  if (code != 0) return std::unexpected("the installer ended with code " + std::to_string(code));
  return {};
}

}  // namespace

InstallTarget running_install_target() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  fs::path exe(path);
  return InstallTarget{exe.parent_path(), exe.filename().string()};
}

// The installer checks what it installs itself.
std::expected<void, std::string> install_package(std::span<const std::uint8_t> package, const std::string&,
                                                 const PlatformTarget& platform, const InstallTarget&) {
  auto folder = fresh_temp_folder();
  if (!folder) return std::unexpected(folder.error());

  fs::path installer;
  static constexpr std::array<std::uint8_t, 4> kZipMagic{'P', 'K', 3, 4};
  if (starts_with(package, kZipMagic)) {
    auto archive = ZipArchive::open(package);
    if (!archive) return std::unexpected(archive.error());
    // The first file in archive order ending in .msi or .exe is taken, and only that one is
    // extracted.
    for (const auto& entry : archive->entries()) {
      auto ext = entry.relative.extension().string();
      if (entry.directory || (ext != ".msi" && ext != ".exe")) continue;
      if (auto done = archive->extract(entry, *folder); !done) return std::unexpected(done.error());
      installer = *folder / entry.relative;
      break;
    }
    if (installer.empty()) return std::unexpected("the update package holds no installer");
  } else {
    // Either sign is enough: a package with the MSI signature becomes an .msi even in an "nsis"
    // build. An unset kind compares unequal to "msi". The extension given here picks the launch
    // below.
    bool msi = starts_with(package, kMsiMagic) || platform.installer_kind == "msi";
    installer = *folder / (msi ? "LOM-update.msi" : "LOM-update-setup.exe");
    std::ofstream out(installer, std::ios::binary);
    out.write(reinterpret_cast<const char*>(package.data()), static_cast<std::streamsize>(package.size()));
    if (!out) return std::unexpected("cannot write the installer to `" + installer.string() + "`");
  }

  if (installer.extension() == ".msi") {
    std::wstring system(MAX_PATH, L'\0');
    // The returned length leaves out the terminator, so this cuts the buffer to the bare path.
    system.resize(GetSystemDirectoryW(system.data(), static_cast<UINT>(system.size())));
    // The quotes keep a temporary path with spaces one argument.
    return run_and_wait(system + L"\\msiexec.exe", L"/i \"" + installer.wstring() + L"\" /passive");
  }
  return run_and_wait(installer.wstring(), L"/P");
}

// The installer replaces the program in place; nothing is left to settle at start.
void settle_program_folder_at_start() {}

}  // namespace lom::updater
