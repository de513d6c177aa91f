# One line per test file: kinevar_gtest(model/derive_parameters_test.cpp [LIBS ...]) builds
# tests/model/derive_parameters_test.cpp into its own executable and registers its tests.
find_package(GTest REQUIRED)
include(GoogleTest)

set(KINEVAR_TEST_DATA ${PROJECT_SOURCE_DIR}/tests/data)

# GoogleTest's headers compiled once for the tests without Qt, and Qt's with GoogleTest once for
# the GoogleTest programs on the charts and the window. The QTest programs' headers are compiled
# once per folder (kinevar_qtest), as QTest defines the folder it builds in.
if(KINEVAR_PRECOMPILED_HEADERS)
  kinevar_pch_donor(kinevar_gtest_pch HEADERS ${KINEVAR_PCH_STANDARD} ${KINEVAR_PCH_GTEST}
                                      LIBS GTest::gtest GTest::gmock)
  if(KINEVAR_BUILD_GUI)
    kinevar_pch_donor(kinevar_qt_gtest_pch HEADERS ${KINEVAR_PCH_STANDARD} ${KINEVAR_PCH_QT}
                                           ${KINEVAR_PCH_GTEST}
                                           LIBS GTest::gtest GTest::gmock Qt6::Widgets Qt6::Charts
                                                Qt6::Svg)
  endif()
endif()

# What every test executable shares: where the test data, the command line and a scratch
# folder are, and the project's warnings.
function(kinevar_test_executable name source)
  add_executable(${name} ${source})
  target_compile_definitions(${name} PRIVATE
    KINEVAR_TEST_DATA="${KINEVAR_TEST_DATA}"
    KINEVAR_CLI="$<TARGET_FILE:kinevar-cli>"
    KINEVAR_TEST_TMP="${CMAKE_BINARY_DIR}/test-tmp")
  add_dependencies(${name} kinevar-cli)
  kinevar_warnings(${name})
endfunction()

function(kinevar_gtest source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_filename_component(name ${source} NAME_WE)
  kinevar_test_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE kinevar_core kinevar_test_support GTest::gtest
                                        GTest::gmock GTest::gtest_main ${ARG_LIBS})
  # A test that links the window or the charts compiles with Qt's options.
  if(ARG_LIBS MATCHES "kinevar_(plot|app)")
    kinevar_use_pch(${name} kinevar_qt_gtest_pch)
  else()
    kinevar_use_pch(${name} kinevar_gtest_pch)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" TIMEOUT 300)
endfunction()

# Environment for every Qt test: no display, a private 0700 runtime dir, a watchdog.
set(QT_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/xdg-runtime)
file(MAKE_DIRECTORY ${QT_TEST_RUNTIME_DIR})
file(CHMOD ${QT_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(QT_TEST_PLATFORM offscreen CACHE STRING "QPA platform for GUI tests (offscreen, or xcb under Xvfb)")
set(KINEVAR_QT_TEST_ENV
    "QT_QPA_PLATFORM=${QT_TEST_PLATFORM};XDG_RUNTIME_DIR=${QT_TEST_RUNTIME_DIR};QTEST_FUNCTION_TIMEOUT=60000")

# kinevar_qtest(app/form_test.cpp LIBS kinevar_app): a QTest executable (ends with QTEST_MAIN and
# includes its .moc), run offscreen.
function(kinevar_qtest source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_filename_component(name ${source} NAME_WE)
  kinevar_test_executable(${name} ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE kinevar_core Qt6::Test ${ARG_LIBS})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(donor kinevar_qtest_pch_${folder})
  if(KINEVAR_PRECOMPILED_HEADERS AND NOT TARGET ${donor})
    kinevar_pch_donor(${donor} HEADERS ${KINEVAR_PCH_STANDARD} ${KINEVAR_PCH_QT} <QTest> <QSignalSpy>
                               LIBS Qt6::Test Qt6::Widgets Qt6::Charts Qt6::Svg)
  endif()
  kinevar_use_pch(${name} ${donor})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KINEVAR_QT_TEST_ENV}" TIMEOUT 300)
endfunction()
