# The window shell: one interface (shell.hpp), its services and the backend of
# this platform (GTK 3 + WebKitGTK 4.1; the WebView2 files under windows/ are
# the Windows backend and are not built here).
set(LOM_SHELL_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(lom_shell STATIC
  ${LOM_SHELL_DIR}/builder.cpp
  ${LOM_SHELL_DIR}/bridge_internals_script.cpp
  ${LOM_SHELL_DIR}/bridge_router.cpp
  ${LOM_SHELL_DIR}/close_request.cpp
  ${LOM_SHELL_DIR}/local_origin_guard.cpp
  ${LOM_SHELL_DIR}/navigation_policy.cpp
  ${LOM_SHELL_DIR}/opened_document.cpp
  ${LOM_SHELL_DIR}/web_painting.cpp
  ${LOM_SHELL_DIR}/services/app_service.cpp
  ${LOM_SHELL_DIR}/services/event_service.cpp
  ${LOM_SHELL_DIR}/services/notification_service.cpp
  ${LOM_SHELL_DIR}/services/opener_service.cpp
  ${LOM_SHELL_DIR}/services/path_service.cpp
  ${LOM_SHELL_DIR}/services/process_service.cpp
  ${LOM_SHELL_DIR}/gtk/dbus_desktop_notifier.cpp
  ${LOM_SHELL_DIR}/gtk/gio_system_opener.cpp
  ${LOM_SHELL_DIR}/gtk/gtk_webkit_application.cpp
  ${LOM_SHELL_DIR}/gtk/posix_file_placement.cpp
  ${LOM_SHELL_DIR}/gtk/script_reply.cpp
  ${LOM_SHELL_DIR}/gtk/xdg_base_directories.cpp)
target_include_directories(lom_shell PUBLIC ${LOM_SHELL_DIR}/.. ${LOM_SHELL_DIR}/../lib)
target_link_libraries(lom_shell
  PUBLIC lom_context nlohmann_json::nlohmann_json
  PRIVATE PkgConfig::GTK PkgConfig::WEBKIT PkgConfig::GIO)
