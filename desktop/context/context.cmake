# The application context: configuration, permission data and bridge scripts,
# generated at build time from the files of this folder into lom_context.
if(NOT DEFINED LOM_SERVICE_ORIGIN)
  set(LOM_SERVICE_ORIGIN "https://app.lom.ro")
endif()
set(LOM_UPDATE_ENDPOINT "${LOM_SERVICE_ORIGIN}/desktop/latest.json"
    CACHE STRING "The updater's manifest URL on the maker's service host")
# Whatever listens on the development server's port would get every grant:
# only a build made for running against `next dev` grants its origin.
option(LOM_DEV_SERVER "Grant the development server's origin (http://localhost:3000) to the main window" OFF)
set(LOM_UPDATER_PUBKEY_FILE "${CMAKE_CURRENT_LIST_DIR}/updater.pub"
    CACHE FILEPATH "Minisign public key that signs the update packages")

set(LOM_CONTEXT_DIR ${CMAKE_CURRENT_LIST_DIR})
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH desktop_dir)
# Shared with the context tests, which live in another folder scope.
set(LOM_DESKTOP_DIR ${desktop_dir} CACHE INTERNAL "")

find_package(ZLIB REQUIRED)

# The generator runs on the build machine.
add_library(lom_context_generator_core STATIC
  ${LOM_CONTEXT_DIR}/generator/cpp_literals.cpp
  ${LOM_CONTEXT_DIR}/generator/minisign_public_key.cpp
  ${LOM_CONTEXT_DIR}/generator/png_rgba.cpp)
target_include_directories(lom_context_generator_core PUBLIC ${LOM_CONTEXT_DIR}/generator ${LOM_CONTEXT_DIR})
target_link_libraries(lom_context_generator_core
  PUBLIC nlohmann_json::nlohmann_json PRIVATE PkgConfig::SODIUM ZLIB::ZLIB)

add_executable(lom-context-gen ${LOM_CONTEXT_DIR}/generator/context_generator.cpp)
target_link_libraries(lom-context-gen PRIVATE lom_context_generator_core lom_context_acl)

file(GLOB LOM_CONTEXT_MANIFESTS CONFIGURE_DEPENDS ${LOM_CONTEXT_DIR}/permissions/*.json)
list(SORT LOM_CONTEXT_MANIFESTS)
file(GLOB LOM_CONTEXT_CAPABILITIES CONFIGURE_DEPENDS ${LOM_CONTEXT_DIR}/capabilities/*.json)
list(SORT LOM_CONTEXT_CAPABILITIES)

# The shell's six bridge scripts, in the order the pages get them.
set(LOM_BRIDGE_SCRIPT_DIR ${LOM_DESKTOP_DIR}/src/shell/bridge)
set(LOM_BRIDGE_SCRIPTS)
foreach(name global_api log notification opener process updater)
  set(script ${LOM_BRIDGE_SCRIPT_DIR}/${name}.js)
  if(NOT EXISTS ${script})
    message(FATAL_ERROR "Bridge script ${script} is missing")
  endif()
  list(APPEND LOM_BRIDGE_SCRIPTS ${script})
endforeach()

set(LOM_CONTEXT_ICONS
  ${LOM_DESKTOP_DIR}/icons/32x32.png ${LOM_DESKTOP_DIR}/icons/128x128.png
  ${LOM_DESKTOP_DIR}/icons/128x128@2x.png ${LOM_DESKTOP_DIR}/icons/icon.icns
  ${LOM_DESKTOP_DIR}/icons/icon.ico)

set(LOM_CONTEXT_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated CACHE INTERNAL "")
set(gen_args)
foreach(file IN LISTS LOM_CONTEXT_MANIFESTS)
  list(APPEND gen_args --manifest ${file})
endforeach()
foreach(file IN LISTS LOM_CONTEXT_CAPABILITIES)
  list(APPEND gen_args --capability ${file})
endforeach()
foreach(file IN LISTS LOM_BRIDGE_SCRIPTS)
  list(APPEND gen_args --bridge-script ${file})
endforeach()

add_custom_command(
  OUTPUT ${LOM_CONTEXT_GENERATED_DIR}/context_data.cpp ${LOM_CONTEXT_GENERATED_DIR}/lom_identity.h
  COMMAND lom-context-gen
          --config ${LOM_CONTEXT_DIR}/config.json
          --base-dir ${LOM_DESKTOP_DIR}
          --pubkey-file ${LOM_UPDATER_PUBKEY_FILE}
          --set LOM_UPDATE_ENDPOINT=${LOM_UPDATE_ENDPOINT}
          --set LOM_DEV_SERVER=$<BOOL:${LOM_DEV_SERVER}>
          ${gen_args}
          --out-source ${LOM_CONTEXT_GENERATED_DIR}/context_data.cpp
          --out-identity ${LOM_CONTEXT_GENERATED_DIR}/lom_identity.h
  DEPENDS lom-context-gen ${LOM_CONTEXT_DIR}/config.json ${LOM_UPDATER_PUBKEY_FILE}
          ${LOM_CONTEXT_MANIFESTS} ${LOM_CONTEXT_CAPABILITIES} ${LOM_BRIDGE_SCRIPTS} ${LOM_CONTEXT_ICONS}
  COMMENT "Generating the application context"
  VERBATIM)
add_custom_target(lom_context_identity DEPENDS ${LOM_CONTEXT_GENERATED_DIR}/lom_identity.h)

# The permission data and the bridge-call check, usable without the generated constants.
add_library(lom_context_acl STATIC
  ${LOM_CONTEXT_DIR}/authority_resolution.cpp
  ${LOM_CONTEXT_DIR}/command_check.cpp
  ${LOM_CONTEXT_DIR}/semantic_version.cpp
  ${LOM_CONTEXT_DIR}/url_pattern.cpp)
target_include_directories(lom_context_acl PUBLIC ${LOM_CONTEXT_DIR} ${LOM_DESKTOP_DIR}/src/lib)
target_link_libraries(lom_context_acl PUBLIC nlohmann_json::nlohmann_json)

# The context of this build. The asset table is handed in by the start-up, so
# this library does not link the real one.
add_library(lom_context STATIC
  ${LOM_CONTEXT_DIR}/build_context.cpp
  ${LOM_CONTEXT_GENERATED_DIR}/context_data.cpp)
target_include_directories(lom_context PUBLIC ${LOM_CONTEXT_DIR})
target_link_libraries(lom_context PUBLIC lom_context_acl)

# The Windows identity of the executable: version block, icon group, manifest.
# The program links lom_windows_resources on Windows builds only.
set(LOM_WINDOWS_RESOURCE_SCRIPT ${LOM_DESKTOP_DIR}/windows/lom.rc CACHE INTERNAL "")
if(WIN32)
  enable_language(RC)
  add_library(lom_windows_resources OBJECT ${LOM_WINDOWS_RESOURCE_SCRIPT})
  add_dependencies(lom_windows_resources lom_context_identity)
  target_include_directories(lom_windows_resources PRIVATE
    ${LOM_CONTEXT_GENERATED_DIR} ${LOM_DESKTOP_DIR}/windows ${LOM_DESKTOP_DIR})
endif()
