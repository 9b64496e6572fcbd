# Makes the project wizard's two templates in OUTPUT (cmake -P):
#   skeleton: the project marker .VD_project, Scenarios/ and the Database
#             folders a project holds;
#   example:  the skeleton with one scenario, its soil, crop, management and
#             rotation files (the rotation sows that crop with that
#             management) and a weather database that PERRINDAL imports from
#             the bundled DSSAT sample.
# SOURCE is the source tree.
foreach(variable OUTPUT SOURCE PERRINDAL)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "project_templates.cmake: ${variable} is not set")
  endif()
endforeach()

set(staging "${OUTPUT}.new")
file(REMOVE_RECURSE "${staging}")
set(skeleton "${staging}/skeleton")
file(MAKE_DIRECTORY "${skeleton}/Scenarios")
foreach(kind Crop Soil Weather Management Rotation Biomatter Format Output)
  file(MAKE_DIRECTORY "${skeleton}/Database/${kind}")
endforeach()
file(WRITE "${skeleton}/.VD_project" "[project]\n")

set(example "${staging}/example")
file(COPY "${skeleton}/" DESTINATION "${example}")
set(bundled "${SOURCE}/examples/projects/example")
file(MAKE_DIRECTORY "${example}/Scenarios/example")
file(COPY_FILE "${bundled}/scenario.Verdano_scenario" "${example}/Scenarios/example/.Verdano_scenario")
file(COPY_FILE "${bundled}/example.VD_soil" "${example}/Database/Soil/example.VD_soil")
file(COPY_FILE "${bundled}/example.VD_rotation" "${example}/Database/Rotation/example.VD_rotation")
file(COPY_FILE "${bundled}/example.VD_crop" "${example}/Database/Crop/example.VD_crop")
file(COPY_FILE "${bundled}/example.VD_management" "${example}/Database/Management/example.VD_management")

# The weather: Perrindal's import of the sample, its two-digit years in 2000+.
set(import "${staging}/import")
file(MAKE_DIRECTORY "${import}")
file(COPY_FILE "${SOURCE}/examples/import/perrindal_sample.WTH" "${import}/perrindal_sample.WTH")
file(WRITE "${import}/perrindal.rsp"
     "[convert]\noperation=import\ntarget_filename=${import}/perrindal_sample.WTH\n"
     "ZEB_filename=${import}/perrindal_sample.ZEB\n[years]\noffset=2000\n")
execute_process(COMMAND "${PERRINDAL}" "${import}/perrindal.rsp" WORKING_DIRECTORY "${import}"
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0 OR NOT EXISTS "${import}/perrindal_sample.ZEB")
  message(FATAL_ERROR "Perrindal could not import the example project's weather (status ${status}):\n${log}")
endif()
file(COPY_FILE "${import}/perrindal_sample.ZEB" "${example}/Database/Weather/perrindal_sample.ZEB")
file(REMOVE_RECURSE "${import}")

file(REMOVE_RECURSE "${OUTPUT}")
file(RENAME "${staging}" "${OUTPUT}")
