# Asset lookup and path resolution: plain C++ over any AssetTable.
add_library(lom_assets STATIC
  ${CMAKE_CURRENT_LIST_DIR}/assets/asset_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assets/asset_lookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assets/brotli_decoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assets/mime_type.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assets/path_resolution.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assets/percent_decoding.cpp)
target_include_directories(lom_assets PUBLIC ${CMAKE_CURRENT_LIST_DIR} PRIVATE ${LOM_ASSET_TABLE_TOOL_DIR})
target_link_libraries(lom_assets PUBLIC PkgConfig::BROTLI lom_text)

# The exported web client of this build.
lom_add_asset_table(TARGET lom_embedded_assets SOURCE_DIR ${LOM_FRONTEND_DIR} SYMBOL EMBEDDED_ASSETS
                    HASHES_SYMBOL INLINE_SCRIPT_HASHES)

add_library(lom_local_server STATIC ${CMAKE_CURRENT_LIST_DIR}/local_server.cpp ${CMAKE_CURRENT_LIST_DIR}/answer_cache.cpp)
target_include_directories(lom_local_server PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(lom_local_server PUBLIC lom_assets Boost::boost Threads::Threads)

# The command handler's answer type, shared by the shell and the command bodies.
add_library(lom_command_result INTERFACE)
target_include_directories(lom_command_result INTERFACE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(lom_command_result INTERFACE nlohmann_json::nlohmann_json)
