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
  include(GoogleTest)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "TAVELO_HOME=${CMAKE_CURRENT_BINARY_DIR}/home;QT_QPA_PLATFORM=offscreen")
endfunction()
