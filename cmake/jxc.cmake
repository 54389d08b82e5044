# Every module reads alike: a folder of widget-free sources becomes the engine library jxc_<name>,
# its forms/ folder (windows) becomes jxc_<name>_forms. A module's files are found by glob, so adding
# a source file needs no edit here.

set(JXC_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Qt's code generator does not notice a header that joins a globbed list of sources, and would
# leave its signals unlinked; when a target's list changes, its generated code is made afresh.
function(jxc_watch_sources target)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  string(REPLACE ";" "\n" content "${ARGN}")
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL "${content}")
    file(REMOVE_RECURSE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen)
    file(WRITE ${list_file} "${content}")
  endif()
endfunction()

function(jxc_target_defaults target)
  target_compile_options(${target} PRIVATE ${JXC_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# jxc_add_module(NAME <name> [DIRS d...] [FORMS_DIRS d...] [DEPENDS m...] [LIBS l...] [FORMS_LIBS l...])
#   DIRS default to src/<name>, FORMS_DIRS to src/<name>/forms. DEPENDS names other modules:
#   the engine links their engines, the forms library links their forms libraries too.
function(jxc_add_module)
  cmake_parse_arguments(M "" "NAME" "DIRS;FORMS_DIRS;DEPENDS;LIBS;FORMS_LIBS" ${ARGN})
  if(NOT M_DIRS)
    set(M_DIRS ${PROJECT_SOURCE_DIR}/src/${M_NAME})
  endif()
  if(NOT M_FORMS_DIRS)
    set(M_FORMS_DIRS ${PROJECT_SOURCE_DIR}/src/${M_NAME}/forms)
  endif()

  set(engine_src)
  foreach(d ${M_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h ${d}/*.c)
    list(APPEND engine_src ${s})
  endforeach()
  set(forms_src)
  foreach(d ${M_FORMS_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h)
    list(APPEND forms_src ${s})
  endforeach()

  set(engine jxc_${M_NAME})
  if(NOT engine_src)
    # An engine with no sources yet still gives dependants something to link.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${M_NAME}_empty.cpp "// no engine sources yet\n")
    set(engine_src ${CMAKE_CURRENT_BINARY_DIR}/${M_NAME}_empty.cpp)
  endif()
  add_library(${engine} STATIC ${engine_src})
  jxc_target_defaults(${engine})
  jxc_watch_sources(${engine} ${engine_src})
  target_link_libraries(${engine} PUBLIC Qt6::Core SQLite::SQLite3 ${M_LIBS})
  foreach(dep ${M_DEPENDS})
    target_link_libraries(${engine} PUBLIC jxc_${dep})
  endforeach()

  set(forms jxc_${M_NAME}_forms)
  if(NOT forms_src)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${M_NAME}_forms_empty.cpp "// no windows yet\n")
    set(forms_src ${CMAKE_CURRENT_BINARY_DIR}/${M_NAME}_forms_empty.cpp)
  endif()
  add_library(${forms} STATIC ${forms_src})
  jxc_target_defaults(${forms})
  jxc_watch_sources(${forms} ${forms_src})
  target_link_libraries(${forms} PUBLIC ${engine} Qt6::Widgets Qt6::PrintSupport ${M_FORMS_LIBS})
  foreach(dep ${M_DEPENDS})
    target_link_libraries(${forms} PUBLIC jxc_${dep}_forms)
  endforeach()
endfunction()

# jxc_add_test(NAME <module> [LIBS l...]): tests/<module>/*.cpp become one test program, test_<module>,
# run offscreen; each GoogleTest case becomes its own CTest test.
function(jxc_add_test)
  cmake_parse_arguments(T "" "NAME" "LIBS" ${ARGN})
  file(GLOB src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_NAME}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${T_NAME}/*.h)
  if(NOT src)
    return()
  endif()
  set(t test_${T_NAME})
  add_executable(${t} ${src})
  jxc_target_defaults(${t})
  jxc_watch_sources(${t} ${src})
  target_include_directories(${t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${t} PRIVATE jxc_testsupport ${T_LIBS})
  # Where the test sources (and their fixtures and reference files) are, whatever folder runs them.
  target_compile_definitions(${t} PRIVATE JXC_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${t}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;JXC_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}"
               TIMEOUT 300)
endfunction()

# jxc_test_on_server(NAME <module> FILTER <gtest filter>): the engine tests of test_<module> run once
# more with their databases on a PostgreSQL server (JXC_DB_ENGINE=pg), as "server:<test>".
# scripts/test turns JXC_TEST_SERVER on and starts a throwaway server for them; without one they
# are skipped. FILTER names the engine tests (window tests stay on SQLite). Every module with SQL
# of its own adds its engine tests here, so each piece of SQL is tested on both engines.
option(JXC_TEST_SERVER "Run the engine tests on PostgreSQL too" OFF)
function(jxc_test_on_server)
  cmake_parse_arguments(T "" "NAME;FILTER" "" ${ARGN})
  if(NOT JXC_TEST_SERVER OR NOT TARGET test_${T_NAME})
    return()
  endif()
  gtest_discover_tests(test_${T_NAME}
    TEST_PREFIX "server:"
    TEST_FILTER "${T_FILTER}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # One variable only: the list of properties would split a second one off at its ";".
    PROPERTIES ENVIRONMENT "JXC_DB_ENGINE=pg"
               LABELS server
               TIMEOUT 300)
endfunction()
