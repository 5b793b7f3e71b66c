# Build speed. A clean build spends most of its time parsing the same headers (the standard
# library, Qt, QCustomPlot, GoogleTest) again for every source file and compiling the inline code
# they hold once per file. The headers of each kind (cmake/pch/) are therefore precompiled once for
# the whole build and reused by every target of that kind;
# and each target compiles its sources in batches of a few files per compiler run (a unity build).
# A file's own helpers live in `namespace { namespace TAVELO_UNITY_ID { ... } }`: within a batch
# each file gets its own name for the inner namespace, so that two dialogs' `kTemplate` or `D` do
# not clash; outside a batch the name is `file_local`. A file that still cannot share a batch is
# listed in TAVELO_UNITY_ALONE below. Both can be turned off for a build tree (-DTAVELO_UNITY=OFF,
# -DTAVELO_PCH=OFF), for instance to check that every file includes what it uses.
option(TAVELO_UNITY "Compile each target's sources in batches" ON)
set(TAVELO_UNITY_BATCH 8 CACHE STRING "Source files per batch of a unity build")
option(TAVELO_PCH "Precompile the common headers of each target" ON)
add_compile_definitions(TAVELO_UNITY_ID=file_local)
# The libraries whose sources reach Qt (directly or through the framework's window classes).
set(TAVELO_QT_LIBRARIES framework chart_ui core_ui engine_ui building_ui rat_ui charts view shell setups
    plotsettings app_runners)
# Those of them whose sources mostly reach QCustomPlot (through the chart control): its header
# and the Qt modules it includes are precompiled with the rest for them.
set(TAVELO_CHART_LIBRARIES chart_ui rat_ui charts view shell app_runners)

# What a sanitizer tree compiles without optimization: the test programs and the Qt layers (every
# kind of precompiled header but Std). The Qt-free libraries, the computations and the sound
# engine that keeps pace with the card's clock, keep the sanitizers' -O1. The sanitizers check
# at -O0 every access and operation they check at -O1; what -O0 costs is run time, and a test's
# own code (mostly GoogleTest's macros and fixtures) and the dialogs and windows (whose time goes
# to Qt, which is not instrumented) run little, while the optimizer took the larger part of their
# compile time (about half of it). The precompiled headers of these kinds are made alike: -O1
# defines __OPTIMIZE__, -O0 does not, and the compiler refuses a header made with another definition.
function(tavelo_sanitized_unoptimized target)
  if(TAVELO_ASAN)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  endif()
endfunction()

# The precompiled headers of a kind, made once by a target of their own that compiles nothing else.
# The compiler uses them only where a macro they were made with is defined alike, and where the
# code-generation options match: the maker therefore has no macros but those every user of its
# kind has, and position-independent code of the users' kind (the test programs that do not reach
# Qt are executables: -fPIE; everything else: -fPIC).
function(tavelo_pch_donor kind)
  set(_src ${PROJECT_BINARY_DIR}/tavelo_pch_donor.cpp)
  file(CONFIGURE OUTPUT ${_src} CONTENT "// Only here to make the precompiled headers of a kind.\n")
  add_library(tavelo_pch_${kind} OBJECT ${_src})
  if(kind MATCHES "^Qt")
    target_link_libraries(tavelo_pch_${kind} PRIVATE Qt6::Widgets)
  endif()
  if(kind MATCHES "^QtChart")
    target_link_libraries(tavelo_pch_${kind} PRIVATE Qt6::PrintSupport)
  endif()
  if(kind MATCHES "Test$")
    target_link_libraries(tavelo_pch_${kind} PRIVATE GTest::gtest)
  endif()
  if(NOT kind STREQUAL "Std")
    tavelo_sanitized_unoptimized(tavelo_pch_${kind})
  endif()
  if(kind STREQUAL "Test")
    set_target_properties(tavelo_pch_${kind} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(tavelo_pch_${kind} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
  # Named through the include path, not by absolute path: the generated header that includes it,
  # and so the precompiled header, then read the same in every clone, and the compiler cache serves
  # them and their users to a build in another folder.
  target_include_directories(tavelo_pch_${kind} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
  target_precompile_headers(tavelo_pch_${kind} PRIVATE <${kind}.h>)
endfunction()

# kind: Std, Qt, QtChart, Test, QtTest or QtChartTest (a header of cmake/pch/). OWN_PCH names a
# header of the target's own precompiled with those of its kind, for this target alone, in the
# <name.h> form (found through the target's include path, for the cache's sake as above).
function(tavelo_build_speed target kind)
  cmake_parse_arguments(ARG "" "OWN_PCH" "" ${ARGN})
  if(NOT kind STREQUAL "Std")
    tavelo_sanitized_unoptimized(${target})
  endif()
  if(TAVELO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAVELO_UNITY_BATCH}
      UNITY_BUILD_UNIQUE_ID TAVELO_UNITY_ID)
    get_target_property(_srcs ${target} SOURCES)
    foreach(_src ${_srcs})
      get_filename_component(_abs ${_src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_abs})
      if(_rel IN_LIST TAVELO_UNITY_ALONE)
        set_source_files_properties(${_src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  if(TAVELO_PCH)
    # Users find the header there too when they parse it as text (the cache's preprocessor run, or
    # a precompiled header the compiler refuses).
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
    if(ARG_OWN_PCH)
      target_precompile_headers(${target} PRIVATE <${kind}.h> ${ARG_OWN_PCH})
    else()
      if(NOT TARGET tavelo_pch_${kind})
        tavelo_pch_donor(${kind})
      endif()
      target_precompile_headers(${target} REUSE_FROM tavelo_pch_${kind})
    endif()
  endif()
endfunction()

# Sources that are compiled on their own in a unity build (paths from the project's root).
include(${CMAKE_CURRENT_LIST_DIR}/UnityAlone.cmake)
# Warnings GCC 12 gives wrongly, silenced file by file (tavelo_gcc12_false_positives).
include(${CMAKE_CURRENT_LIST_DIR}/Gcc12FalsePositives.cmake)

# GoogleTest's and our own messages name source files through __FILE__, which in a unity batch is
# the absolute path the batch includes: written relative to the source root, so that the compiled
# text is the same in every clone.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

# One static library per folder of src/: every .cpp of the folder belongs to it, so adding a
# source file never needs a CMake edit. The folder's CMakeLists.txt names what it links.
# DIR names a subfolder instead (the Qt dialogs of a subsystem whose core is GUI-free live in
# <folder>/ui/ as the library <folder>_ui).
function(tavelo_library name)
  cmake_parse_arguments(ARG "" "DIR" "PUBLIC;PRIVATE" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(_dir ${_dir}/${ARG_DIR})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${_dir}/*.cpp)
  if(NOT _src)
    return()   # a folder joins the build with its first source file
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  if(ARG_PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC})
  endif()
  if(ARG_PRIVATE)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
  endif()
  tavelo_gcc12_false_positives(${name})
  if(name IN_LIST TAVELO_CHART_LIBRARIES)
    tavelo_build_speed(${name} QtChart)
  elseif(name IN_LIST TAVELO_QT_LIBRARIES)
    tavelo_build_speed(${name} Qt)
  else()
    tavelo_build_speed(${name} Std)
  endif()
endfunction()

# A test program's data folder, relative to the program's own folder, where it runs
# (tests/ProgramFolder.cpp): an absolute path of this checkout on the compile line would make every
# test source miss the compiler cache in a clone elsewhere. Its home and scratch folder are its
# process's own (tests/PerProcessHome.cpp), made when the process starts: copies of one program
# run side by side (CTest runs its tests so) never meet in them. The scratch folder is named at
# run time, through the environment the process set for itself before main.
function(tavelo_test_folders target)
  file(RELATIVE_PATH _data ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/tests/data)
  target_compile_definitions(${target} PRIVATE TAVELO_TEST_DATA="${_data}"
    [[TAVELO_TEST_SCRATCH=std::getenv("TAVELO_TEST_SCRATCH")]])
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/ProgramFolder.cpp ${PROJECT_SOURCE_DIR}/tests/PerProcessHome.cpp)
endfunction()

# One test program per folder of tests/, linked with the library of the same name; every
# TEST() is its own CTest test. TAVELO_HOME points at a scratch folder so that tests never
# touch the user's profile; each test process takes a home of its own inside it.
function(tavelo_tests name)
  cmake_parse_arguments(ARG "" "DIR;OWN_PCH" "LIBS" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(_dir ${_dir}/${ARG_DIR})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${_dir}/*.cpp)
  if(NOT _src OR NOT TARGET ${name})
    return()
  endif()
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE ${name} ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${_dir} ${PROJECT_SOURCE_DIR}/tests)
  # The tests are our code too: the same warnings as the libraries they test.
  target_compile_options(test_${name} PRIVATE -Wall -Wextra)
  tavelo_test_folders(test_${name})
  tavelo_gcc12_false_positives(test_${name})
  if(name IN_LIST TAVELO_CHART_LIBRARIES)
    tavelo_build_speed(test_${name} QtChartTest OWN_PCH ${ARG_OWN_PCH})
  elseif(name IN_LIST TAVELO_QT_LIBRARIES)
    tavelo_build_speed(test_${name} QtTest OWN_PCH ${ARG_OWN_PCH})
  else()
    tavelo_build_speed(test_${name} Test OWN_PCH ${ARG_OWN_PCH})
  endif()
  tavelo_add_tests(test_${name} "" "TAVELO_HOME=${CMAKE_CURRENT_BINARY_DIR}/home;QT_QPA_PLATFORM=offscreen")
endfunction()

# How CTest runs a test program's tests. By default each test is a CTest test of its own, in a
# process of its own: a failure names the test, and no test leans on what another left behind.
# With TAVELO_TEST_SHARDS on, each program runs whole, its tests cut into a few shards of about
# TAVELO_TEST_SHARD_SIZE tests, one process a shard: the same tests with a few dozen process starts
# instead of two thousand, which the sanitizer stage spends most on (a sanitized program takes far
# longer to start), and a proof that the tests also pass one after another in one process.
option(TAVELO_TEST_SHARDS "Run each test program whole, in shards, rather than one process per test" OFF)
set(TAVELO_TEST_SHARD_SIZE 25 CACHE STRING "Tests per shard when TAVELO_TEST_SHARDS is on")
function(tavelo_add_tests target prefix environment)
  if(NOT TAVELO_TEST_SHARDS)
    include(GoogleTest)
    # The tests are listed by running the program; a sanitized program on a busy machine can
    # take longer than the default 5 s to start, which would fail its tests unrun.
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      TEST_PREFIX "${prefix}"
      PROPERTIES ENVIRONMENT "${environment}")
    return()
  endif()
  # The tests a program has, counted from its sources (the program itself lists them only once
  # built).
  get_target_property(_srcs ${target} SOURCES)
  set(_count 0)
  foreach(_src ${_srcs})
    file(STRINGS ${_src} _tests REGEX "^TEST(_F|_P)?\\(")
    list(LENGTH _tests _n)
    math(EXPR _count "${_count} + ${_n}")
  endforeach()
  math(EXPR _shards "(${_count} + ${TAVELO_TEST_SHARD_SIZE} - 1) / ${TAVELO_TEST_SHARD_SIZE}")
  if(_shards LESS 1)
    set(_shards 1)
  endif()
  math(EXPR _last "${_shards} - 1")
  foreach(_k RANGE ${_last})
    add_test(NAME ${prefix}${target}.shard${_k} COMMAND ${target})
    # A shard is many tests: it gets the time of many (a test's own bounds still hold inside).
    set_tests_properties(${prefix}${target}.shard${_k} PROPERTIES TIMEOUT 1800
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_k}")
  endforeach()
endfunction()
