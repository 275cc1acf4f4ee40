# The order alarm (state, worker, SDL2/libmpg123 audio layer) and keep-awake.
set(LOM_ALARM_SOUND_FILE ${CMAKE_CURRENT_LIST_DIR}/moneysound.mp3)
set(LOM_ALARM_SOUND_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/alarm_sound.cpp)
add_custom_command(
  OUTPUT ${LOM_ALARM_SOUND_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${LOM_ALARM_SOUND_FILE} -DOUTPUT=${LOM_ALARM_SOUND_SOURCE}
          -DNAME=ALARM_SOUND -P ${CMAKE_CURRENT_LIST_DIR}/cmake/embed_bytes.cmake
  DEPENDS ${LOM_ALARM_SOUND_FILE} ${CMAKE_CURRENT_LIST_DIR}/cmake/embed_bytes.cmake
  COMMENT "Embedding the alarm sound")

if(WIN32)
  set(LOM_KEEP_AWAKE_BACKEND ${CMAKE_CURRENT_LIST_DIR}/keep_awake_windows.cpp)
else()
  set(LOM_KEEP_AWAKE_BACKEND ${CMAKE_CURRENT_LIST_DIR}/keep_awake_dbus.cpp)
endif()

add_library(lom_sound STATIC
  ${CMAKE_CURRENT_LIST_DIR}/alarm_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/alarm_worker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/playable_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mp3_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_audio_layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keep_awake.cpp
  ${LOM_KEEP_AWAKE_BACKEND}
  ${LOM_ALARM_SOUND_SOURCE}
)
target_include_directories(lom_sound PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../lib)
target_link_libraries(lom_sound
  PUBLIC nlohmann_json::nlohmann_json Threads::Threads
  PRIVATE PkgConfig::SDL2 PkgConfig::MPG123 PkgConfig::GIO)
