# The environment every test case runs in: headless, with message boxes answered. A test registered
# by hand (add_test) sets it too: set_tests_properties(<test> PROPERTIES ENVIRONMENT
# "${QUORVIN_TEST_ENVIRONMENT}"), and ENVIRONMENT_MODIFICATION "SDL_VIDEODRIVER=set:x11" to differ.
# The software GL driver of a machine without a graphics card (llvmpipe) shares each frame out to one
# thread per processor; for the tests' games, which draw little per frame, that costs more than it
# gains (on two processors 0.75 of a processor on the main menu instead of 0.46, on eight 1.42
# instead of 0.43), and lets one game take every processor. Their frames are drawn on the thread
# that asks for them.
set(QUORVIN_TEST_ENVIRONMENT QUORVIN_MSGBOX=ok SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0)
if(QUORVIN_SANITIZE_THREAD)
  list(APPEND QUORVIN_TEST_ENVIRONMENT "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")
endif()
if(QUORVIN_SANITIZE)
  list(APPEND QUORVIN_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
  # The runtime's tracking of dynamic thread-local blocks misreads the block of a library loaded at run
  # time (a small bogus address), and its leak check then crashes at the game's exit. Our own
  # thread-local data is static, in the executable, and is still scanned.
  list(APPEND QUORVIN_TEST_ENVIRONMENT "ASAN_OPTIONS=intercept_tls_get_addr=0")
endif()

# One static library per source folder: every .cpp below the folder belongs to it, so adding a
# file needs no edit here. Headers are included by their path below src/ ("velk/core/X.h"). The
# sources compile in batches of sixteen neighbours (one translation unit per batch; the headers they
# share, parsed once per batch, take about half of a batch's time): helpers at file scope need names
# unique within the library, constants included. A source with options of its own compiles alone.
function(quorvin_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest program per test folder, made of the folder's test sources (tests/a/b/*Test.cpp ->
# test_a_b), the program links once. The sources compile as one translation unit: their shared
# headers (GoogleTest's above all) are parsed and instantiated once per program, which takes most of
# the compile time, and the programs are enough to keep the cores busy. Every file of a folder
# therefore meets every other: a new test file keeps its file-scope helpers in a namespace named after
# the file (namespace SaveSlotTest { ... }), not in an unnamed namespace alone. Every test case is registered with CTest and runs in a
# process of its own, so no case sees what another left behind.
function(quorvin_test name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  # A fixture in an anonymous namespace is no fault when its tests follow it in the same batch.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # The test sources take most of the compile time and run little work of their own: the work is
  # in the engine's libraries, which stay optimised. Unoptimised, they compile in about half the time.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O0>)
  target_link_libraries(${name} PRIVATE quorvin_engine quorvin_testsupport GTest::gtest GTest::gmock quorvin_testmain)
  # GoogleTest's headers and the common standard ones are parsed once, for the test main, and their
  # precompiled form is read by every program compiled with the same options.
  target_precompile_headers(${name} REUSE_FROM quorvin_testmain)
  target_compile_definitions(${name} PRIVATE QUORVIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QUORVIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Cases are named by their suites' name generators; the raw bytes of a parameter are no name.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    TEST_LIST ${name}_cases)
  # The cases exist only once CTest has listed them, and the discovery keeps only the first
  # variable of an ENVIRONMENT property: a file CTest reads after the listing sets the environment.
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment_file} "if(${name}_cases)\n"
    "  set_tests_properties(\${${name}_cases} PROPERTIES ENVIRONMENT [==[${QUORVIN_TEST_ENVIRONMENT}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()
