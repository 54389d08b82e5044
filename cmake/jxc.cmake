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

# Qt's and the standard library's headers were most of every compile: a window's source of a few
# hundred lines read some 160,000 lines of them. They are compiled once per kind of target, each
# kind with its own flags, and every target of that kind reuses the result (a compiled header is
# only taken by a compile with the same flags). JXC_PCH=OFF compiles without them, to check that
# every source still includes what it uses.
option(JXC_PCH "Compile Qt's and the standard library's headers once" ON)
# jxc_pch_kind(<kind> <header> <libs...>): a target that only compiles cmake/pch/<header> for a
# kind of target: engine (Qt Core), forms (Qt Widgets), tests (the test flags and GoogleTest).
function(jxc_pch_kind kind header)
  set(t jxc_pch_${kind})
  file(WRITE ${CMAKE_BINARY_DIR}/${t}.cpp "// the compiled headers of the ${kind} targets\n")
  add_library(${t} OBJECT ${CMAKE_BINARY_DIR}/${t}.cpp)
  set_target_properties(${t} PROPERTIES AUTOMOC OFF)
  if(kind STREQUAL "tests")
    jxc_test_defaults(${t})
  else()
    jxc_target_defaults(${t})
  endif()
  target_link_libraries(${t} PRIVATE ${ARGN})
  target_precompile_headers(${t} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/pch/${header}>")
endfunction()

# The sources of a library or test program are compiled a few at a time, each batch as one unit,
# so that the headers the compiled ones leave over are read once per batch too: with the compiled
# headers this cut a clean build to about a fifth. Names local to a source file (its anonymous
# namespace, its statics) must therefore differ from those of the other files of its target.
# JXC_UNITY=OFF compiles every file on its own (quicker for a single changed file).
option(JXC_UNITY "Compile each target's sources in batches" ON)
set(JXC_UNITY_BATCH 8 CACHE STRING "Sources per batch")
function(jxc_use_unity)
  if(JXC_UNITY)
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${JXC_UNITY_BATCH})
    # In a batch every source is an included file, and the compiler takes a type of a file's own
    # anonymous namespace, used in a type of the file, for a header's: a warning of nothing here.
    foreach(t ${ARGN})
      target_compile_options(${t} PRIVATE -Wno-subobject-linkage)
    endforeach()
  endif()
endfunction()

# jxc_use_pch(<kind> <targets...>): the targets reuse the compiled headers of <kind>.
function(jxc_use_pch kind)
  if(NOT JXC_PCH)
    return()
  endif()
  if(NOT TARGET jxc_pch_${kind})
    if(kind STREQUAL "engine")
      jxc_pch_kind(engine engine.h Qt6::Core)
    elseif(kind STREQUAL "forms")
      jxc_pch_kind(forms forms.h Qt6::Widgets)
    elseif(kind STREQUAL "tests")
      jxc_pch_kind(tests tests.h Qt6::Widgets GTest::gtest)
    endif()
  endif()
  foreach(t ${ARGN})
    target_precompile_headers(${t} REUSE_FROM jxc_pch_${kind})
  endforeach()
endfunction()

# Test code is compiled without optimisation and with line tables only (backtraces keep their
# files and lines): it was nearly half of a clean build's compile time, and the code it checks is
# in the libraries, which keep the build type's flags. Against -O1 this takes a third off each
# batch of tests, and the tests spend their time in the libraries and the databases.
function(jxc_test_defaults target)
  jxc_target_defaults(${target})
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O0;-g1>")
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
  jxc_use_pch(engine ${engine})
  jxc_use_unity(${engine})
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
  jxc_use_pch(forms ${forms})
  jxc_use_unity(${forms})
  foreach(dep ${M_DEPENDS})
    target_link_libraries(${forms} PUBLIC jxc_${dep}_forms)
  endforeach()
endfunction()

# A test program runs as a few CTest tests, each a GoogleTest shard of its cases in one process.
# Starting a test process (loading and relocating its libraries, the offscreen platform) costs
# several times what a typical case does, so with a process per case most of a run went on
# starting processes. JXC_TEST_EACH_CASE makes every case its own CTest test, for `ctest -R`.
option(JXC_TEST_EACH_CASE "Every GoogleTest case its own CTest test" OFF)

# jxc_add_shards(<program> <test name prefix> <shards> <cost> <gtest filter> <label> <environment...>)
# A shard's COST is the program's over its shards, so that CTest starts the longest runs first.
# Leaves the names of the tests in jxc_shard_names.
function(jxc_add_shards program prefix shards cost filter label)
  set(names)
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    math(EXPR n "${i} + 1")
    set(name "${prefix}${program}-${n}-of-${shards}")
    add_test(NAME ${name} COMMAND ${program} --gtest_filter=${filter})
    math(EXPR shard_cost "${cost} / ${shards}")
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${ARGN};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}"
      TIMEOUT 900
      COST ${shard_cost})
    if(label)
      set_tests_properties(${name} PROPERTIES LABELS ${label})
    endif()
    list(APPEND names ${name})
  endforeach()
  set(jxc_shard_names ${names} PARENT_SCOPE)
endfunction()

# jxc_add_test(NAME <module> [LIBS l...] [SHARDS n] [COST seconds]): tests/<module>/*.cpp become one
# test program, test_<module>, run offscreen in SHARDS processes (default 2); COST is roughly how
# long its cases take together.
function(jxc_add_test)
  cmake_parse_arguments(T "" "NAME;SHARDS;COST" "LIBS" ${ARGN})
  if(NOT T_SHARDS)
    set(T_SHARDS 2)
  endif()
  if(NOT T_COST)
    set(T_COST 10)
  endif()
  file(GLOB src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_NAME}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${T_NAME}/*.h)
  if(NOT src)
    return()
  endif()
  set(t test_${T_NAME})
  add_executable(${t} ${src})
  jxc_test_defaults(${t})
  jxc_watch_sources(${t} ${src})
  target_include_directories(${t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${t} PRIVATE jxc_testsupport ${T_LIBS})
  jxc_use_pch(tests ${t})
  jxc_use_unity(${t})
  # Where the test sources (and their fixtures and reference files) are, whatever folder runs them.
  target_compile_definitions(${t} PRIVATE JXC_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  set(env "QT_QPA_PLATFORM=offscreen;JXC_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(JXC_TEST_EACH_CASE)
    gtest_discover_tests(${t}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${env}"
                 TIMEOUT 300)
  else()
    jxc_add_shards(${t} "" ${T_SHARDS} ${T_COST} "*" "" ${env})
  endif()
endfunction()

# jxc_test_on_server(NAME <module> FILTER <gtest filter> [SHARDS n] [COST seconds]): the engine tests
# of test_<module> run once more with their databases on a PostgreSQL server (JXC_DB_ENGINE=pg), in
# shards named "server:test_<module>-<n>-of-<shards>". scripts/test turns JXC_TEST_SERVER on and
# starts a throwaway server for them; without one they are skipped. FILTER names the engine tests
# (window tests stay on SQLite). Every module with SQL of its own adds its engine tests here, so
# each piece of SQL is tested on both engines.
option(JXC_TEST_SERVER "Run the engine tests on PostgreSQL too" OFF)
function(jxc_test_on_server)
  cmake_parse_arguments(T "" "NAME;FILTER;SHARDS;COST" "" ${ARGN})
  if(NOT JXC_TEST_SERVER OR NOT TARGET test_${T_NAME})
    return()
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 2)
  endif()
  if(NOT T_COST)
    set(T_COST 20)
  endif()
  if(JXC_TEST_EACH_CASE)
    gtest_discover_tests(test_${T_NAME}
      TEST_PREFIX "server:"
      TEST_FILTER "${T_FILTER}"
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      # One variable only: the list of properties would split a second one off at its ";".
      PROPERTIES ENVIRONMENT "JXC_DB_ENGINE=pg"
                 LABELS server
                 TIMEOUT 300)
  else()
    jxc_add_shards(test_${T_NAME} "server:" ${T_SHARDS} ${T_COST} "${T_FILTER}" server
                   "QT_QPA_PLATFORM=offscreen;JXC_TEST_BINARY_DIR=${CMAKE_BINARY_DIR};JXC_DB_ENGINE=pg")
    # Without a server the whole shard is skipped (tests/support/testmain.cpp says so); say that
    # rather than that it passed.
    set_tests_properties(${jxc_shard_names} PROPERTIES
      SKIP_REGULAR_EXPRESSION "needs the PostgreSQL test server")
  endif()
endfunction()
