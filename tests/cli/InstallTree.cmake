# Installs the build into a staging directory (DESTDIR) and checks that every
# file a Linux installation needs is in place, then runs the installed
# vantrel-cli to see that it finds the installed default configuration.
#
#   cmake -DBUILD_DIR=... -DSTAGE=... -DPREFIX=... -DBINDIR=... -DDATADIR=...
#         -DUDEV_DIR=... -DSOURCE_DIR=... [-DGUI=ON] [-DICONS=ON] -P InstallTree.cmake

file(REMOVE_RECURSE "${STAGE}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${STAGE}" ${CMAKE_COMMAND} --install "${BUILD_DIR}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status})\n${out}\n${err}")
endif()

set(root "${STAGE}${PREFIX}")
if(IS_ABSOLUTE "${UDEV_DIR}")
    set(rule "${STAGE}${UDEV_DIR}/70-vantrel.rules")
else()
    set(rule "${root}/${UDEV_DIR}/70-vantrel.rules")
endif()

set(expected
    "${root}/${BINDIR}/vantrel-cli"
    "${rule}"
    "${root}/${DATADIR}/applications/vantrel.desktop"
    "${root}/${DATADIR}/vantrel/confight.ini")
if(GUI)
    list(APPEND expected "${root}/${BINDIR}/vantrel")
endif()
foreach(file IN LISTS expected)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "not installed: ${file}\ninstall output:\n${out}")
    endif()
endforeach()

# The installed files are the project's own.
foreach(pair "data/linux/70-vantrel.rules|${rule}"
             "data/linux/vantrel.desktop|${root}/${DATADIR}/applications/vantrel.desktop")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 installed)
    file(READ "${SOURCE_DIR}/${source}" want)
    file(READ "${installed}" got)
    if(NOT want STREQUAL got)
        message(FATAL_ERROR "${installed} differs from ${source}")
    endif()
endforeach()
file(READ "${rule}" rule_text)
if(NOT rule_text MATCHES "TAG\\+=\"uaccess\"")
    message(FATAL_ERROR "the installed rule does not grant uaccess")
endif()

# The desktop entry's icon is installed under the name it gives: the drawing
# and its 48-pixel rendering.
file(STRINGS "${root}/${DATADIR}/applications/vantrel.desktop" icon_line REGEX "^Icon=")
string(REGEX REPLACE "^Icon=" "" icon_name "${icon_line}")
if(ICONS)
    set(hicolor "${root}/${DATADIR}/icons/hicolor")
    foreach(icon "scalable/apps/${icon_name}.svg" "48x48/apps/${icon_name}.png")
        if(NOT EXISTS "${hicolor}/${icon}")
            message(FATAL_ERROR "icon not installed: ${hicolor}/${icon}")
        endif()
    endforeach()
    # PNG header: width and height, big-endian, at bytes 16 and 20.
    file(READ "${hicolor}/48x48/apps/${icon_name}.png" size HEX OFFSET 16 LIMIT 8)
    if(NOT size STREQUAL "0000003000000030")
        message(FATAL_ERROR "the 48x48 icon is not 48 by 48 pixels (${size})")
    endif()
endif()

# The installed tool, with an empty user configuration directory, takes the
# installed default (eight key slots).
set(home "${STAGE}/home")
file(MAKE_DIRECTORY "${home}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config"
            "XDG_DATA_HOME=${home}/.local/share" "${root}/${BINDIR}/vantrel-cli" config show
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "KeyNum")
    message(FATAL_ERROR "installed vantrel-cli config show: ${status}\n${out}\n${err}")
endif()
if(NOT out MATCHES "KeyNum=8\n")
    message(FATAL_ERROR "the installed default was not used:\n${out}")
endif()
# Showing reads the installed default where it is; the first change copies it
# into the user's directory and changes the copy.
if(EXISTS "${home}/.config/vantrel/confight.ini")
    message(FATAL_ERROR "config show copied the installed default into the user's directory")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config"
            "XDG_DATA_HOME=${home}/.local/share" "${root}/${BINDIR}/vantrel-cli"
            config set int KeyNum 9
    RESULT_VARIABLE status
    ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS "${home}/.config/vantrel/confight.ini")
    message(FATAL_ERROR "the installed default was not copied into the user's directory: ${err}")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config"
            "XDG_DATA_HOME=${home}/.local/share" "${root}/${BINDIR}/vantrel-cli" config show
    OUTPUT_VARIABLE out)
if(NOT out MATCHES "KeyNum=9\n")
    message(FATAL_ERROR "the user's copy was not changed:\n${out}")
endif()
