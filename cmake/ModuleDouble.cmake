# The module double: the module behind hidraw nodes that umockdev emulates
# (tests/support/ModuleDouble.h), for the tests and benchmarks of the real HID
# path. Programs that use it run with umockdev's preload library,
# VANTREL_DOUBLE_PRELOAD; under AddressSanitizer the sanitizer's runtime has
# to be loaded before it.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT PKG_CONFIG_FOUND)
    return()  # umockdev emulates Linux's hidraw nodes, found through pkg-config
endif()
pkg_check_modules(UMOCKDEV IMPORTED_TARGET umockdev-1.0)
if(NOT UMOCKDEV_FOUND)
    message(WARNING "umockdev-1.0 not found (scripts/setup.sh installs it): the tests and the "
                    "benchmark of the real HID path are not built")
    return()
endif()

set(_support ${PROJECT_SOURCE_DIR}/tests/support)
add_library(vantrel_module_double STATIC ${_support}/ModuleDouble.cpp)
target_include_directories(vantrel_module_double PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(vantrel_module_double PUBLIC vantrel_core PkgConfig::UMOCKDEV)
vantrel_set_warnings(vantrel_module_double)

# Runs a command with the double in place, for trying the tool by hand.
add_executable(vantrel-module-double ${_support}/ModuleDoubleMain.cpp)
target_link_libraries(vantrel-module-double PRIVATE vantrel_module_double)
vantrel_set_warnings(vantrel-module-double)

set(VANTREL_DOUBLE_PRELOAD "libumockdev-preload.so.0")
if(VANTREL_SANITIZE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE _asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(VANTREL_DOUBLE_PRELOAD "${_asan_runtime}:${VANTREL_DOUBLE_PRELOAD}")
endif()
