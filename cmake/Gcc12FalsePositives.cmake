# Warnings GCC 12 gives wrongly, silenced for the files they appear in and nowhere else.
# GCC 12's libstdc++ inlines std::string's copy, append and compare into their callers, and its
# bounds checks then take a string built from a literal (std::string(x) + "\t" ..., a compare with
# a literal, a replace after a find) for the 16 or 32 bytes of its small-string buffer, and name
# offsets beyond it or a size near 2^63 that the code never reaches (the family of GCC bugs 105329
# and 105651). Each place below was read and is sound. Which of the four names GCC gives depends
# on what it inlined where: one line gives -Warray-bounds in a unity batch and -Wstringop-overflow
# compiled alone, one replace -Wstringop-overflow in a batch and -Wrestrict alone. So a file listed
# here has these four checks off and every other warning on; a
# file with options of its own leaves its unity batch (CMake compiles it alone). Sources, from the
# project's root:
set(TAVELO_GCC12_FALSE_POSITIVES
  src/mlib/Elementwise.cpp
  src/rat/racpar.cpp
  src/setups/ConvertWizardsToHtml.cpp
  src/shell/CLinkedMeasurements.cpp
  src/shell/CMainFrameMenuMode.cpp
  src/view/CTaveloViewSetups.cpp
  # readNumberRows (tests/mlib/NumberRows.h) and readTable (tests/dsp/ReferenceTable.h), where
  # they are inlined
  tests/building/impactISO717Test.cpp
  tests/core/ui/GuiUtilitiesTest.cpp
  tests/dsp/ResampleTest.cpp
  tests/framework/FrameTest.cpp
  tests/plot/StrengthCalibrationRunTest.cpp
)

function(tavelo_gcc12_false_positives target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  get_target_property(_srcs ${target} SOURCES)
  foreach(_src ${_srcs})
    get_filename_component(_abs ${_src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_abs})
    if(_rel IN_LIST TAVELO_GCC12_FALSE_POSITIVES)
      set_property(SOURCE ${_src} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
        -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
    endif()
  endforeach()
endfunction()
