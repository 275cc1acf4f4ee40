# Token discovery and signing over a vendor's PKCS#11 module.
add_library(lom_pkcs11 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/pkcs11/pkcs11_commands.cpp
)
target_include_directories(lom_pkcs11 PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(lom_pkcs11
  PUBLIC nlohmann_json::nlohmann_json
  PRIVATE PkgConfig::P11KIT PkgConfig::SODIUM ${CMAKE_DL_LIBS})
