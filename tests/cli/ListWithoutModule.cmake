# Runs the real `vantrel-cli list` (through hidapi) on a machine without the
# module and checks that it says so and how to check the cable.
#   cmake -DCLI=path/to/vantrel-cli [-DRUN=emulator] -P ListWithoutModule.cmake
execute_process(COMMAND ${RUN} "${CLI}" list --lang en
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status EQUAL 1)
    message(FATAL_ERROR "exit status ${status}, expected 1\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT out STREQUAL "No HID interface of 0B05:185F found.\n")
    message(FATAL_ERROR "unexpected output: ${out}")
endif()
string(FIND "${err}" "lsusb -d 0b05:185f" position)
if(position EQUAL -1)
    message(FATAL_ERROR "no advice on standard error\nstderr: ${err}")
endif()
