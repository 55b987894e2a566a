# Runs the real `vantrel-cli` with Chinese file names and Chinese text among
# its arguments, as a shell gives them, its output going to a pipe: names and
# text must come through whole, and the output must be UTF-8.
#   cmake -DCLI=path/to/vantrel-cli [-DRUN=emulator] -DWORK=scratch-folder -P ChineseNames.cmake
file(REMOVE_RECURSE "${WORK}")
set(work "${WORK}/中文目录")
file(MAKE_DIRECTORY "${work}")

function(run_cli expected_status)
    execute_process(COMMAND ${RUN} "${CLI}" ${ARGN}
                    WORKING_DIRECTORY "${work}"
                    RESULT_VARIABLE status
                    OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT status EQUAL expected_status)
        message(FATAL_ERROR "vantrel-cli ${ARGN}: exit status ${status}, expected "
                            "${expected_status}\nstdout: ${out}\nstderr: ${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_in text where)
    string(FIND "${${where}}" "${text}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "\"${text}\" not in ${where}: ${${where}}")
    endif()
endfunction()

# A Chinese text into a configuration file with a Chinese name, and back.
run_cli(0 --config 厂商配置.ini config set-text String man 某某电子)
if(NOT EXISTS "${work}/厂商配置.ini")
    file(GLOB made RELATIVE "${work}" "${work}/*")
    message(FATAL_ERROR "厂商配置.ini not made; the folder holds: ${made}")
endif()
run_cli(0 --config "${work}/厂商配置.ini" config get String man)
if(NOT out STREQUAL "某某电子\n")
    message(FATAL_ERROR "config get gave \"${out}\", expected \"某某电子\"")
endif()

# A virtual module kept in an image file with a Chinese name: written, then
# shown, and the messages in Chinese on the error stream.
run_cli(0 --simulate 模块映像.img write-key 3 --type 0 --code 00 3A)
file(SIZE "${work}/模块映像.img" size)
if(NOT size EQUAL 256)
    message(FATAL_ERROR "模块映像.img holds ${size} bytes, expected 256")
endif()
run_cli(0 --simulate 模块映像.img dump)
expect_in("0010: 00 00 00 00 00 00 00 00 00 00 00 00 03 00 3A" out)

# A profile file that is not there, named in Chinese: the message names it.
run_cli(2 apply 没有的配置.yaml --dry-run)
expect_in("没有的配置.yaml" err)
