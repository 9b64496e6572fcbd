# Helpers shared by the folders of the suite.

# Warnings for our own targets.
function(suite_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 reports overlaps that cannot happen in std::string copies it
  # inlines at -O3 (its -Wrestrict false positives); later versions do not.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# suite_component(<name> DIR <folder> [DEPENDS <targets>...])
# A static library made of the folder's sources (every .cpp that is not a
# *_test.cpp or *_benchmark.cpp), and, when the folder has tests, a test
# program <name>_tests registered with ctest. Each <x>_benchmark.cpp becomes a
# benchmark program <x>_benchmark (built, not run by ctest) with the shared
# main of cmake/benchmark_main.cpp, which prints its rows.
function(suite_component name)
  cmake_parse_arguments(ARG "" "DIR" "DEPENDS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB benches CONFIGURE_DEPENDS ${dir}/*_benchmark.cpp)
  file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
  if(fuzzers)
    list(REMOVE_ITEM sources ${fuzzers})
  endif()
  if(tests)
    list(REMOVE_ITEM sources ${tests})
  endif()
  if(benches)
    list(REMOVE_ITEM sources ${benches})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
  if(sources)
    suite_warnings(${name})
  endif()
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE TESTDATA_DIR="${dir}/testdata" SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    suite_warnings(${name}_tests)
    gtest_discover_tests(${name}_tests WORKING_DIRECTORY ${dir} DISCOVERY_TIMEOUT 60)
  endif()
  foreach(bench ${benches})
    if(benchmark_FOUND)
      get_filename_component(bench_name ${bench} NAME_WE)
      add_executable(${bench_name} ${bench})
      if(NOT TARGET suite_benchmark_main)
        add_library(suite_benchmark_main STATIC ${CMAKE_SOURCE_DIR}/cmake/benchmark_main.cpp)
        target_include_directories(suite_benchmark_main PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(suite_benchmark_main PUBLIC benchmark::benchmark)
        suite_warnings(suite_benchmark_main)
      endif()
      target_link_libraries(${bench_name} PRIVATE ${name} suite_benchmark_main)
      suite_warnings(${bench_name})
    endif()
  endforeach()
  # Each <x>_fuzz.cpp: a replay program run by ctest over testdata/fuzz/<x>/, and
  # with FUZZ a libFuzzer program <x> (scripts/fuzz runs it).
  foreach(fuzzer ${fuzzers})
    get_filename_component(fuzz_name ${fuzzer} NAME_WE)
    if(NOT TARGET suite_fuzz_replay_main)
      add_library(suite_fuzz_replay_main STATIC ${CMAKE_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
      suite_warnings(suite_fuzz_replay_main)
    endif()
    add_executable(${fuzz_name}_replay ${fuzzer})
    target_link_libraries(${fuzz_name}_replay PRIVATE ${name} suite_fuzz_replay_main)
    suite_warnings(${fuzz_name}_replay)
    add_test(NAME fuzz_replay.${fuzz_name} COMMAND ${fuzz_name}_replay ${dir}/testdata/fuzz/${fuzz_name})
    set_tests_properties(fuzz_replay.${fuzz_name} PROPERTIES TIMEOUT 120)
    if(FUZZ)
      add_executable(${fuzz_name} ${fuzzer})
      target_link_libraries(${fuzz_name} PRIVATE ${name})
      target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
      suite_warnings(${fuzz_name})
      set_property(GLOBAL APPEND PROPERTY SUITE_FUZZ_TARGETS ${fuzz_name})
      set_property(GLOBAL APPEND PROPERTY SUITE_FUZZ_CORPORA ${dir}/testdata/fuzz/${fuzz_name})
    endif()
  endforeach()
endfunction()

# program_paths_for_tests(<test target> <program>...)
# The test target is built after the programs, and knows each one's file as
# the macro <PROGRAM>_PROGRAM (the program's name in upper case), or, for a
# program given as <NAME>=<program>, as <NAME>_PROGRAM.
function(program_paths_for_tests target)
  foreach(program ${ARGN})
    if(program MATCHES "^([A-Za-z0-9_]+)=([A-Za-z0-9_]+)$")
      set(macro ${CMAKE_MATCH_1})
      set(program ${CMAKE_MATCH_2})
    else()
      set(macro ${program})
    endif()
    string(TOUPPER ${macro} macro)
    add_dependencies(${target} ${program})
    target_compile_definitions(${target} PRIVATE ${macro}_PROGRAM="$<TARGET_FILE:${program}>")
  endforeach()
endfunction()

# Without xvfb-run a test of a virtual X display fails, naming the packages it needs.
function(suite_xvfb_missing_test name)
  add_test(NAME ${name} COMMAND sh -c "echo 'xvfb-run is missing: install the packages xvfb and xauth' >&2; exit 1")
endfunction()

# suite_xvfb_test(NAME <test> SCREEN <width>x<height> COMMAND <words>... [ENV <NAME=value>...]
#   [TIMEOUT <seconds>])
# The words run under a virtual X display of that size, with the ENV values set.
function(suite_xvfb_test)
  cmake_parse_arguments(ARG "" "NAME;SCREEN;TIMEOUT" "COMMAND;ENV" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    suite_xvfb_missing_test(${ARG_NAME})
  else()
    add_test(NAME ${ARG_NAME}
      COMMAND ${CMAKE_COMMAND} -E env ${ARG_ENV} ${XVFB_RUN} -a -s "-screen 0 ${ARG_SCREEN}x24" ${ARG_COMMAND})
  endif()
  # xvfb-run -a picks a display number racily: one virtual display at a time.
  set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${ARG_TIMEOUT} RESOURCE_LOCK xvfb)
endfunction()

# suite_xvfb_screenshot_test(<program target> NAME <test> SCREEN <width>x<height>
#   [SHOT <png under screenshots/>] [FIXTURE <files or folders>...] [SETUP <sh>]
#   [ENV <NAME=value>...] [ARGUMENTS <words>...] [RUN <words>...] [UNCHANGED]
#   [TIMEOUT <seconds>] [FIXTURES_REQUIRED <fixtures>...])
# The program as a desktop shows it: run under a virtual X display of that
# size with --screenshot, in a temporary folder of its own that is also its
# home and its data and settings folders (removed afterwards). The FIXTURE
# files are copied there first, then the SETUP commands run there; ENV
# values may name "$folder". The test fails unless the program ends with 0
# having written the screenshot (screenshots/<program>/<program>_xvfb.png
# unless SHOT names another) and, with UNCHANGED, having left each fixture
# file as it was. RUN runs those words in place of the program, the
# screenshot's file as their last word.
function(suite_xvfb_screenshot_test program)
  cmake_parse_arguments(ARG "UNCHANGED" "NAME;SCREEN;SHOT;SETUP;TIMEOUT" "FIXTURE;ENV;ARGUMENTS;RUN;FIXTURES_REQUIRED"
    ${ARGN})
  if(NOT ARG_SHOT)
    set(ARG_SHOT ${program}/${program}_xvfb.png)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    suite_xvfb_missing_test(${ARG_NAME})
  else()
    set(script "xvfb=$1 shot=$2 && shift 2 && rm -f \"$shot\" && folder=$(mktemp -d) && cd \"$folder\" && \
mkdir home data config")
    set(check "")
    foreach(fixture ${ARG_FIXTURE})
      get_filename_component(copy ${fixture} NAME)
      string(APPEND script " && cp -r '${fixture}' .")
      if(ARG_UNCHANGED)
        string(APPEND check " { [ -d '${fixture}' ] || cmp -s '${fixture}' '${copy}' || \
{ echo '${copy} was written' >&2; status=1; }; };")
      endif()
    endforeach()
    if(ARG_SETUP)
      string(APPEND script " && ${ARG_SETUP}")
    endif()
    list(JOIN ARG_ENV " " environment)
    if(ARG_RUN)
      set(words ${ARG_RUN})
      set(shot_words "\"$shot\"")
    else()
      set(words $<TARGET_FILE:${program}> ${ARG_ARGUMENTS})
      set(shot_words "--screenshot \"$shot\"")
    endif()
    string(APPEND script " && env -u QT_QPA_PLATFORM HOME=\"$folder/home\" XDG_DATA_HOME=\"$folder/data\" \
XDG_CONFIG_HOME=\"$folder/config\" ${environment} \"$xvfb\" -a -s '-screen 0 ${ARG_SCREEN}x24' \"$@\" ${shot_words}; \
status=$?;${check} [ $status -ne 0 ] || [ -s \"$shot\" ] || { echo \"no screenshot $shot\" >&2; status=1; }; \
cd / && rm -rf \"$folder\"; exit $status")
    add_test(NAME ${ARG_NAME} COMMAND sh -c "${script}" sh ${XVFB_RUN} ${CMAKE_BINARY_DIR}/screenshots/${ARG_SHOT}
      ${words})
  endif()
  # xvfb-run -a picks a display number racily: one virtual display at a time.
  set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${ARG_TIMEOUT} RESOURCE_LOCK xvfb)
  if(ARG_FIXTURES_REQUIRED)
    set_tests_properties(${ARG_NAME} PROPERTIES FIXTURES_REQUIRED "${ARG_FIXTURES_REQUIRED}")
  endif()
endfunction()
