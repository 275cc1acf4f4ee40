# WebDriver sessions on the main window (WebKitWebDriver), for the window tests.
# On in the development and test builds; a release build (CMAKE_BUILD_TYPE=Release,
# or -DLOM_WEBDRIVER_AUTOMATION=OFF) leaves the automation code out of the program.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(lom_webdriver_default OFF)
else()
  set(lom_webdriver_default ON)
endif()
option(LOM_WEBDRIVER_AUTOMATION "Accept WebDriver sessions when WebKitWebDriver starts the program" ${lom_webdriver_default})
target_sources(lom_shell PRIVATE ${LOM_SHELL_DIR}/automation_request.cpp)
if(LOM_WEBDRIVER_AUTOMATION)
  target_sources(lom_shell PRIVATE ${LOM_SHELL_DIR}/gtk/webdriver_automation.cpp)
else()
  target_sources(lom_shell PRIVATE ${LOM_SHELL_DIR}/gtk/webdriver_automation_off.cpp)
endif()
message(STATUS "WebDriver automation of the main window: ${LOM_WEBDRIVER_AUTOMATION}")
