# The installed suite: every program under the name and in the folder of the
# suite that its callers start it by, with the data files it needs beside it.
# One install component per suite folder; scripts/install runs them all.
# Included from the top-level CMakeLists.txt after the programs are added.

# suite_install_programs(<suite folder> <targets>...)
# Each program also joins the target suite_programs (below).
function(suite_install_programs folder)
  string(REPLACE "/" "_" component "${folder}")
  install(TARGETS ${ARGN} RUNTIME DESTINATION "${folder}" COMPONENT "${component}")
  set_property(GLOBAL APPEND PROPERTY SUITE_INSTALLED_PROGRAMS ${ARGN})
endfunction()

# The model's folder: the editors, run controllers and tools of the model.
# The model itself (Verdano/Verdano_5) is the user's.
suite_install_programs(Verdano
  Ambrovel Brunnick Cadrillon Malquarrie Skellimar Brambolet Corbellane Lumbreck Sorrivane Tollimer Kestrane
  Zindrellow Pomaretto generator Oskavell Fenwarrow convertor Yarnovel Bellitrop)
# The ZEB database tools and their sub-folders.
suite_install_programs(ZEB Nestrival Vollicrane Hestramont)
suite_install_programs(ZEB/convert
  Perrindal Hobrenna Mossvarrow Querrasol Gravossin Ilvandra Hevrillon Galvorran Nordavell Dremmick Wendrassil
  Orrenvale Pellivant Quimbert Ossaline Falvenor Falvenor_debug Falvenor_debug_2016)
suite_install_programs(ZEB/collate Mollrane)
suite_install_programs(ZEB/spatial Quessick Tindrel Wextrove Sarvelin)
suite_install_programs(ZEB/spatial/interpolation Tarvessin Tarquillan)
suite_install_programs(installation Panterre)

# Dremmick's default format description, in the convert folder's formats.
install(FILES "${CMAKE_SOURCE_DIR}/programs/Dremmick/formats/Dremmick (YEAR JDAY MIN MAX RAIN RAD).tdf"
        DESTINATION ZEB/convert/formats COMPONENT ZEB_convert_formats)

# The folder icons that the wizard's and the project editor's folder entries
# (desktop.ini, .directory) name, in the suite's Icons folder.
file(GLOB suite_folder_icons "${CMAKE_SOURCE_DIR}/VD_suite/icons/*.ico")
install(FILES ${suite_folder_icons} DESTINATION Icons COMPONENT Icons)

# The weather database editor under its second name, where the project
# wizard and the parameter editors start it: a link to ZEB/Nestrival.
install(CODE [[
  set(link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/common/weather/Glimmerholt")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/common/weather")
  file(REMOVE "${link}")
  file(CREATE_LINK ../../ZEB/Nestrival "${link}" SYMBOLIC)
  message(STATUS "Installing: ${link} -> ../../ZEB/Nestrival")
]] COMPONENT common_weather)

# The project wizard's templates, made by the build; scripts/install copies
# them into the master simulation folder's Projects/ where they are missing.
set(suite_templates "${CMAKE_BINARY_DIR}/project_templates")
add_custom_command(
  OUTPUT "${suite_templates}/example/.VD_project"
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${suite_templates} -DSOURCE=${CMAKE_SOURCE_DIR} -DPERRINDAL=$<TARGET_FILE:Perrindal>
          -P ${CMAKE_SOURCE_DIR}/cmake/project_templates.cmake
  DEPENDS Perrindal ${CMAKE_SOURCE_DIR}/cmake/project_templates.cmake
          ${CMAKE_SOURCE_DIR}/examples/import/perrindal_sample.WTH
          ${CMAKE_SOURCE_DIR}/examples/projects/example/scenario.Verdano_scenario
          ${CMAKE_SOURCE_DIR}/examples/projects/example/example.VD_soil
          ${CMAKE_SOURCE_DIR}/examples/projects/example/example.VD_rotation
          ${CMAKE_SOURCE_DIR}/examples/projects/example/example.VD_crop
          ${CMAKE_SOURCE_DIR}/examples/projects/example/example.VD_management
  COMMENT "Making the project templates skeleton and example")
add_custom_target(project_templates ALL DEPENDS "${suite_templates}/example/.VD_project")
install(DIRECTORY "${suite_templates}/skeleton" "${suite_templates}/example" DESTINATION common/projects
        COMPONENT common_projects)

# The install as a test: into a folder of the build, compared with the layout
# the programs look for. Later tests of the installed suite require the
# fixture installed_suite.
set(suite_test_install "${CMAKE_BINARY_DIR}/installed_suite_test")
add_test(NAME installed_suite.Install
  COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1/home\" && \"$2\" --install \"$3\" --prefix \"$1/suite\" --strip"
          install "${suite_test_install}" "${CMAKE_COMMAND}" "${CMAKE_BINARY_DIR}")
set_tests_properties(installed_suite.Install PROPERTIES FIXTURES_SETUP installed_suite TIMEOUT 300
                     RESOURCE_LOCK installed_suite_install)
# The installed copy is large: it goes once its tests have run.
add_test(NAME installed_suite.Remove COMMAND ${CMAKE_COMMAND} -E rm -rf "${suite_test_install}")
set_tests_properties(installed_suite.Remove PROPERTIES FIXTURES_CLEANUP installed_suite)
add_executable(installed_suite_tests ${CMAKE_SOURCE_DIR}/cmake/installed_suite_test.cpp)
target_link_libraries(installed_suite_tests PRIVATE orvex_application GTest::gtest_main)
suite_warnings(installed_suite_tests)
gtest_discover_tests(installed_suite_tests DISCOVERY_TIMEOUT 60
  PROPERTIES FIXTURES_REQUIRED installed_suite
             ENVIRONMENT "SUITE_INSTALL_PREFIX=${suite_test_install}/suite;HOME=${suite_test_install}/home;XDG_DATA_HOME=${suite_test_install}/home/.local/share")

# The handovers of the main job, each read back by the next program's own code.
add_library(journey_handovers STATIC ${CMAKE_SOURCE_DIR}/examples/journey/handover.cpp)
target_link_libraries(journey_handovers PUBLIC skellimar_forms brunnick_forms zeb_library platform_forms orvex)
target_compile_definitions(journey_handovers PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
suite_warnings(journey_handovers)
# The main job as an installed chain: the driver of its button steps (built,
# not installed), and the chain run on an install with the stand-in model.
add_executable(journey_driver ${CMAKE_SOURCE_DIR}/examples/journey/journey_driver.cpp)
target_link_libraries(journey_driver PRIVATE journey_handovers vd_suite_explorer kestrane_engine sorrivane_engine
                                             brambolet_engine verdano_source orvex platform_os)
suite_warnings(journey_driver)
add_test(NAME installed_suite.MainJobChain
  COMMAND ${CMAKE_COMMAND} -E env BUILD_DIR=${CMAKE_BINARY_DIR} JOURNEY_DRIVER=$<TARGET_FILE:journey_driver>
          sh -c "rm -rf \"$1\" && bash \"$2/examples/journey/main_job\" \"$1\" && /usr/bin/python3 -B \"$2/examples/journey/check_main_job.py\" \"$1\" && rm -rf \"$1/suite\""
          journey "${CMAKE_BINARY_DIR}/main_job_test" "${CMAKE_SOURCE_DIR}")
set_tests_properties(installed_suite.MainJobChain PROPERTIES TIMEOUT 300 RESOURCE_LOCK installed_suite_install
                     FIXTURES_SETUP main_job)
# One test per handover, on the chain's output (ctest -R Handover runs the chain first).
add_executable(handover_tests ${CMAKE_SOURCE_DIR}/examples/journey/handover_test.cpp)
target_link_libraries(handover_tests PRIVATE journey_handovers GTest::gtest_main)
suite_warnings(handover_tests)
gtest_discover_tests(handover_tests DISCOVERY_TIMEOUT 60
  PROPERTIES FIXTURES_REQUIRED main_job TIMEOUT 120
             ENVIRONMENT "MAIN_JOB_OUTPUT=${CMAKE_BINARY_DIR}/main_job_test;QT_QPA_PLATFORM=offscreen")

# The stand-in model of the main job and of the tests, on each way the suite starts it.
add_executable(stand_in_model_tests ${CMAKE_SOURCE_DIR}/examples/model/stand_in_model_test.cpp)
target_link_libraries(stand_in_model_tests PRIVATE GTest::gtest_main)
target_include_directories(stand_in_model_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(stand_in_model_tests PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
suite_warnings(stand_in_model_tests)
gtest_discover_tests(stand_in_model_tests DISCOVERY_TIMEOUT 60)

# What the main job runs (scripts/example) and nothing more: the installed programs,
# the project templates and the journey driver, without the tests, benchmarks and
# fuzz replays.
get_property(suite_installed_programs GLOBAL PROPERTY SUITE_INSTALLED_PROGRAMS)
add_custom_target(suite_programs)
add_dependencies(suite_programs ${suite_installed_programs} project_templates journey_driver)
add_test(NAME installed_suite.LinkedProgramsFindTheirSuite
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/testdata/linked_programs.sh ${suite_test_install}/suite
          ${CMAKE_BINARY_DIR}/linked_programs_test)
set_tests_properties(installed_suite.LinkedProgramsFindTheirSuite PROPERTIES FIXTURES_REQUIRED installed_suite
  TIMEOUT 120 ENVIRONMENT "HOME=${suite_test_install}/home;XDG_DATA_HOME=${suite_test_install}/home/.local/share")
# scripts/install over a small build of its own: every place is checked
# before anything is written, and nothing hangs or nests.
add_test(NAME installed_suite.InstallScriptChecksEveryPlaceFirst
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/testdata/install_script.sh ${CMAKE_SOURCE_DIR}
          ${CMAKE_BINARY_DIR}/install_script_test)
set_tests_properties(installed_suite.InstallScriptChecksEveryPlaceFirst PROPERTIES TIMEOUT 300)
