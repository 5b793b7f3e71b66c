# Build speed. A clean build spends most of its time parsing the same headers (the standard
# library, Qt, GoogleTest) again for every source file and compiling the inline code they hold
# once per file. Each target therefore precompiles the headers of its kind (cmake/pch/) and
# compiles its sources in batches of a few files per compiler run (a unity build). A file that
# cannot share a batch (its file-local names clash with another's) is listed in
# TAVELO_UNITY_ALONE below. Both can be turned off for a build tree (-DTAVELO_UNITY=OFF,
# -DTAVELO_PCH=OFF), for instance to check that every file includes what it uses.
option(TAVELO_UNITY "Compile each target's sources in batches" ON)
set(TAVELO_UNITY_BATCH 8 CACHE STRING "Source files per batch of a unity build")
option(TAVELO_PCH "Precompile the common headers of each target" ON)
# The libraries whose sources reach Qt (directly or through the framework's window classes).
set(TAVELO_QT_LIBRARIES framework chart_ui core_ui engine_ui building_ui rat_ui charts view shell setups
    plotsettings app_runners)

# kind: Std, Qt, Test or QtTest (a header of cmake/pch/).
function(tavelo_build_speed target kind)
  if(TAVELO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAVELO_UNITY_BATCH})
    get_target_property(_srcs ${target} SOURCES)
    foreach(_src ${_srcs})
      get_filename_component(_abs ${_src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_abs})
      set(_alone FALSE)
      if(_rel IN_LIST TAVELO_UNITY_ALONE)
        set(_alone TRUE)
      elseif(_abs MATCHES "\\.cpp$" AND EXISTS ${_abs})
        # A dialog registers its template through file-local names that every dialog uses.
        file(STRINGS ${_abs} _local REGEX "CDialogTemplate::Registrar|^using D = |^const bool kRegistered" LIMIT_COUNT 1)
        if(_local)
          set(_alone TRUE)
        endif()
      endif()
      if(_alone)
        set_source_files_properties(${_src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  if(TAVELO_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
  endif()
endfunction()

# Sources that are compiled on their own in a unity build (paths from the project's root).
include(${CMAKE_CURRENT_LIST_DIR}/UnityAlone.cmake)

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
  if(name IN_LIST TAVELO_QT_LIBRARIES)
    tavelo_build_speed(${name} Qt)
  else()
    tavelo_build_speed(${name} Std)
  endif()
endfunction()

# One test program per folder of tests/, linked with the library of the same name; every
# TEST() is its own CTest test. TAVELO_HOME points at a scratch folder so that tests never
# touch the user's profile; each test process takes a home of its own inside it.
function(tavelo_tests name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(_dir ${_dir}/${ARG_DIR})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${_dir}/*.cpp)
  if(NOT _src OR NOT TARGET ${name})
    return()
  endif()
  add_executable(test_${name} ${_src} ${PROJECT_SOURCE_DIR}/tests/PerProcessHome.cpp)
  target_link_libraries(test_${name} PRIVATE ${name} ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${_dir} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE
    TAVELO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    TAVELO_TEST_SCRATCH="${CMAKE_CURRENT_BINARY_DIR}/scratch_${name}")
  if(name IN_LIST TAVELO_QT_LIBRARIES)
    tavelo_build_speed(test_${name} QtTest)
  else()
    tavelo_build_speed(test_${name} Test)
  endif()
  include(GoogleTest)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "TAVELO_HOME=${CMAKE_CURRENT_BINARY_DIR}/home;QT_QPA_PLATFORM=offscreen")
endfunction()
