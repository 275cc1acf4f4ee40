# Text helpers shared by the asset lookup and token signing.
add_library(lom_text STATIC ${CMAKE_CURRENT_LIST_DIR}/text/utf8_lossy.cpp)
target_include_directories(lom_text PUBLIC ${CMAKE_CURRENT_LIST_DIR})
