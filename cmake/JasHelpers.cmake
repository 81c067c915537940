# Shared build helpers.

set(JAS_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)

# jas_add_test(NAME <name> SOURCES <src...> [LIBS <lib...>] LABEL unit|gui|gl|network
#              [TIMEOUT <seconds>] [NO_STREAM])
#
# One Qt Test executable per module, registered with ctest.
#  unit    plain run
#  gui     QT_QPA_PLATFORM=offscreen
#  gl      under xvfb-run (a real X server with GLX)
#  network inside a private network namespace with loopback only
# NO_STREAM (network only): the test streams no frames over the network, so
# it runs beside other tests, in a namespace of its own.
#
# Every test executable also joins the target jas_tests_<label>, which
# builds the tests of one label and what they run (see jas_add_label_targets).
function(jas_add_test)
  cmake_parse_arguments(T "NO_STREAM" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
  # A test of the test hooks gets the camera layer's test build everywhere
  # in its process (see platform/camsdk/CMakeLists.txt).
  if("ZiDovuzoRidavazTestApi" IN_LIST T_LIBS)
    set_target_properties(${T_NAME} PROPERTIES JAS_TEST_LAYER ON)
  endif()
  target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBS})
  if(T_LABEL STREQUAL "gl")
    add_test(NAME ${T_NAME}
             COMMAND xvfb-run -a -s "-screen 0 1600x1200x24 +extension GLX"
                     $<TARGET_FILE:${T_NAME}>)
  elseif(T_LABEL STREQUAL "network" AND T_NO_STREAM)
    add_test(NAME ${T_NAME} COMMAND ${JAS_SOURCE_DIR}/scripts/netns --own $<TARGET_FILE:${T_NAME}>)
  elseif(T_LABEL STREQUAL "network")
    add_test(NAME ${T_NAME} COMMAND ${JAS_SOURCE_DIR}/scripts/netns $<TARGET_FILE:${T_NAME}>)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  set(env "QT_QPA_PLATFORM=offscreen")
  if(T_LABEL STREQUAL "gl")
    set(env "QT_QPA_PLATFORM=xcb")
  endif()
  list(APPEND env ${JAS_SANITIZER_ENV})
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS ${T_LABEL}
    TIMEOUT ${T_TIMEOUT}
    WORKING_DIRECTORY ${JAS_PROGRAM_DIR}
    ENVIRONMENT "${env}")
  if(T_LABEL STREQUAL "network" AND NOT T_NO_STREAM)
    # Streams over loopback lose packets when the machine is saturated by
    # the other tests; run them on their own.
    set_tests_properties(${T_NAME} PROPERTIES RUN_SERIAL TRUE)
  endif()
  set_property(GLOBAL APPEND PROPERTY JAS_TESTS_${T_LABEL} ${T_NAME})
endfunction()

# After every test was added: one target per label (jas_tests_unit,
# jas_tests_gui, jas_tests_gl, jas_tests_network) that builds just those
# tests and, through their dependencies, the helpers, translations and
# libraries they run with. The sanitizer builds build only these.
function(jas_add_label_targets)
  foreach(label unit gui gl network)
    get_property(tests GLOBAL PROPERTY JAS_TESTS_${label})
    add_custom_target(jas_tests_${label})
    if(tests)
      add_dependencies(jas_tests_${label} ${tests})
    endif()
  endforeach()
endfunction()

# jas_add_translations(PROGRAM jas|firmware|ipconfig TS <file.ts...>)
#
# Each module keeps its own .ts file; all the files of one program are
# compiled together into that program's .qm in the program directory
# (see translations/CMakeLists.txt).
function(jas_add_translations)
  cmake_parse_arguments(T "" "PROGRAM" "TS" ${ARGN})
  foreach(ts IN LISTS T_TS)
    get_filename_component(abs ${ts} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY JAS_TS_${T_PROGRAM} ${abs})
  endforeach()
endfunction()
