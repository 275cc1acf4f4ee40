# Self-update: check the manifest, download and verify the package, install it.
set(LOM_UPDATER_DIR ${CMAKE_CURRENT_LIST_DIR}/updater)
add_library(lom_updater STATIC
  ${LOM_UPDATER_DIR}/semantic_version.cpp
  ${LOM_UPDATER_DIR}/platform_target.cpp
  ${LOM_UPDATER_DIR}/update_manifest.cpp
  ${LOM_UPDATER_DIR}/minisign_verification.cpp
  ${LOM_UPDATER_DIR}/proxy_settings.cpp
  ${LOM_UPDATER_DIR}/https_fetcher.cpp
  ${LOM_UPDATER_DIR}/zip_archive.cpp
  ${LOM_UPDATER_DIR}/update_log.cpp
  ${LOM_UPDATER_DIR}/self_check.cpp
  ${LOM_UPDATER_DIR}/update_flow.cpp
  ${LOM_UPDATER_DIR}/settings_updater_service.cpp
)
if(WIN32)
  target_sources(lom_updater PRIVATE ${LOM_UPDATER_DIR}/package_installer_windows.cpp)
else()
  target_sources(lom_updater PRIVATE
    ${LOM_UPDATER_DIR}/package_installer_linux.cpp
    ${LOM_UPDATER_DIR}/file_content.cpp
    ${LOM_UPDATER_DIR}/program_check.cpp
    ${LOM_UPDATER_DIR}/folder_trust.cpp
    ${LOM_UPDATER_DIR}/install_record.cpp
    ${LOM_UPDATER_DIR}/working_folder.cpp
    ${LOM_UPDATER_DIR}/install_cleanup.cpp
    ${LOM_UPDATER_DIR}/install_plan.cpp
    ${LOM_UPDATER_DIR}/install_recovery.cpp
    ${LOM_UPDATER_DIR}/program_archive_install.cpp)
endif()
target_include_directories(lom_updater PUBLIC
  ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../lib ${LOM_UPDATER_DIR})
target_link_libraries(lom_updater
  PUBLIC nlohmann_json::nlohmann_json Threads::Threads
  PRIVATE PkgConfig::CURL PkgConfig::SODIUM PkgConfig::LIBZIP)
# The factory over the application context, once the context is part of the build.
if(TARGET lom_context)
  target_sources(lom_updater PRIVATE ${LOM_UPDATER_DIR}/updater_service.cpp)
  target_link_libraries(lom_updater PUBLIC lom_context)
endif()
