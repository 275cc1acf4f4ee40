# Token discovery and signing over a vendor's PKCS#11 module.
set(lom_pkcs11_dir ${CMAKE_CURRENT_LIST_DIR}/pkcs11)
add_library(lom_pkcs11 STATIC
  ${lom_pkcs11_dir}/pkcs11_commands.cpp
  ${lom_pkcs11_dir}/pkcs11_module.cpp
  ${lom_pkcs11_dir}/pkcs11_error.cpp
  ${lom_pkcs11_dir}/pkcs11_messages.cpp
  ${lom_pkcs11_dir}/token_certificate.cpp
  ${lom_pkcs11_dir}/signing_key_choice.cpp
  ${lom_pkcs11_dir}/base64_text.cpp
  ${lom_pkcs11_dir}/token_text.cpp
)
# One loader per platform, chosen at compile time.
if(WIN32)
  target_sources(lom_pkcs11 PRIVATE ${lom_pkcs11_dir}/module_library_windows.cpp)
else()
  target_sources(lom_pkcs11 PRIVATE ${lom_pkcs11_dir}/module_library_posix.cpp)
endif()
target_include_directories(lom_pkcs11 PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(lom_pkcs11 PUBLIC
  PkgConfig::P11KIT PkgConfig::SODIUM nlohmann_json::nlohmann_json lom_text ${CMAKE_DL_LIBS})
