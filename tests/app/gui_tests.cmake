# The window tests: GoogleTest with a QApplication on the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)
file(GLOB GUI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(flexiscan_gui_tests ${GUI_TEST_SOURCES})
target_link_libraries(flexiscan_gui_tests PRIVATE flexiscan_gui Qt6::Test GTest::gtest GTest::gmock)
flexiscan_test_settings(flexiscan_gui_tests OWN_HEADER)
# Qt, fontconfig and glib keep process-lifetime caches that LeakSanitizer reports; only those
# libraries are silenced, the core's tests keep full leak detection.
add_test(NAME flexiscan_gui_tests COMMAND flexiscan_gui_tests)
set_tests_properties(flexiscan_gui_tests PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
