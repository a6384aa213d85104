# The window tests: GoogleTest with a QApplication on the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)
file(GLOB GUI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(flexiscan_gui_tests ${GUI_TEST_SOURCES})
target_link_libraries(flexiscan_gui_tests PRIVATE flexiscan_gui Qt6::Test GTest::gtest GTest::gmock)
flexiscan_test_settings(flexiscan_gui_tests OWN_HEADER)
# Qt, fontconfig and glib keep process-lifetime caches that LeakSanitizer reports; only those
# libraries are silenced, the core's tests keep full leak detection.
# In four shards, so that ctest runs the window's tests side by side like the other programs,
# each with a home of its own, since the tests clear and read the program's settings. They are
# the longest entries: a high COST starts them first, so that none is left running alone at
# the end (on a fresh tree ctest has no times of its own yet).
set(gui_shards 4)
math(EXPR last_shard "${gui_shards} - 1")
foreach(shard RANGE ${last_shard})
  set(shard_home ${CMAKE_CURRENT_BINARY_DIR}/gui_tests_home_${shard})
  file(MAKE_DIRECTORY ${shard_home})
  add_test(NAME flexiscan_gui_tests_${shard} COMMAND flexiscan_gui_tests)
  set_tests_properties(flexiscan_gui_tests_${shard} PROPERTIES COST 1000 ENVIRONMENT
    "HOME=${shard_home};QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${gui_shards};GTEST_SHARD_INDEX=${shard};LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
endforeach()
