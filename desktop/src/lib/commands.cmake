# The native command handler: argument reading and the five commands' dispatch.
add_library(lom_commands STATIC
  ${CMAKE_CURRENT_LIST_DIR}/commands/command_arguments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands/dispatch_command.cpp
)
target_include_directories(lom_commands PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(lom_commands PUBLIC lom_sound lom_pkcs11 nlohmann_json::nlohmann_json)
