# Serves the embedded web client without a window: browser tests and benchmarks.
add_executable(lom-local-server ${CMAKE_CURRENT_LIST_DIR}/local_server_main.cpp)
target_link_libraries(lom-local-server PRIVATE lom_local_server lom_embedded_assets)
