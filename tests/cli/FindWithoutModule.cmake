# Runs the real `vantrel-cli find` (through hidapi) on a machine without the
# module and checks that it says so.
#   cmake -DCLI=path/to/vantrel-cli [-DRUN=emulator] -P FindWithoutModule.cmake
execute_process(COMMAND ${RUN} "${CLI}" find
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status EQUAL 1)
    message(FATAL_ERROR "exit status ${status}, expected 1\nstdout: ${out}\nstderr: ${err}")
endif()
string(FIND "${err}" "模块不在线" position)
if(position EQUAL -1)
    message(FATAL_ERROR "\"模块不在线\" not on standard error\nstderr: ${err}")
endif()
