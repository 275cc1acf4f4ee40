# Start-up of the program: run, the context thread and the setup step.
# `run` (the embedded web client) sits in a file of its own so that test
# programs can start the same way over a table of their own.
add_library(lom_startup STATIC
  ${CMAKE_CURRENT_LIST_DIR}/startup/context_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup/fatal_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup/run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup/run_with.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup/setup_app.cpp)
target_include_directories(lom_startup PUBLIC ${CMAKE_CURRENT_LIST_DIR}/startup ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(lom_startup
  PUBLIC lom_shell lom_context lom_local_server lom_commands lom_sound lom_updater Threads::Threads)
