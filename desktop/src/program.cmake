# The desktop program.
add_executable(lom-desktop ${CMAKE_CURRENT_LIST_DIR}/app_main.cpp)
target_link_libraries(lom-desktop PRIVATE
  lom_startup lom_shell lom_context lom_embedded_assets lom_local_server lom_commands lom_sound lom_pkcs11)
if(TARGET lom_updater)
  target_link_libraries(lom-desktop PRIVATE lom_updater)
endif()
if(TARGET lom_windows_resources)
  target_link_libraries(lom-desktop PRIVATE lom_windows_resources)
endif()
