# Shared build settings: warnings for our own code and the sanitizer of the configuration.
set(PELKO_SANITIZE "" CACHE STRING "Sanitizer build: '', 'address' (address + undefined) or 'thread'")
set_property(CACHE PELKO_SANITIZE PROPERTY STRINGS "" address thread)

option(PELKO_FUZZ "Build the libFuzzer targets of tests/fuzz (clang)" OFF)

set(PELKO_SANITIZE_FLAGS "")
if(PELKO_SANITIZE STREQUAL "address")
    # GCC's "undefined" leaves out float-to-int overflow; clang can also catch implicit
    # conversions that drop bits (int64 into int) where the code means none.
    set(PELKO_SANITIZE_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        list(APPEND PELKO_SANITIZE_FLAGS -fsanitize=implicit-integer-truncation)
    endif()
elseif(PELKO_SANITIZE STREQUAL "thread")
    set(PELKO_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT PELKO_SANITIZE STREQUAL "")
    message(FATAL_ERROR "PELKO_SANITIZE must be '', 'address' or 'thread'")
endif()

# Coverage for the fuzzers in every library they link.
if(PELKO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "PELKO_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    list(APPEND PELKO_SANITIZE_FLAGS -fsanitize=fuzzer-no-link)
endif()
# Off for a plain build, so a newer compiler's new warning does not stop a contributor; the
# project's scripts and CI turn it on.
option(PELKO_WERROR "Treat warnings in our own sources as errors" OFF)

# Every target of ours goes through this: -Werror applies to our sources only, since system
# headers come in through -isystem and are never warned about.
function(pelko_target target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${PELKO_WERROR}>:-Werror>
        ${PELKO_SANITIZE_FLAGS})
    target_link_options(${target} PUBLIC ${PELKO_SANITIZE_FLAGS})
endfunction()

# What a target shows of the project: <build>/include/<target> holds links to the files or
# folders named (paths from the project root) and goes on the target's include path, so that
# "desktop/Harness.h" is found only by targets that expose or link desktop/. No target sees the
# project root: an include of a folder a target does not link fails to compile.
function(pelko_expose target scope)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    foreach(path ${ARGN})
        set(link ${root}/${path})
        get_filename_component(parent ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        if(NOT IS_SYMLINK ${link})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${link} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# A library of ours; EXPOSE: what of the project it shows to itself and to what links it.
function(pelko_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE;EXPOSE" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    if(ARG_EXPOSE)
        pelko_expose(${name} PUBLIC ${ARG_EXPOSE})
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    pelko_target(${name})
endfunction()

# A GoogleTest program registered with CTest. LABELS "threads" marks tests that also run under
# the thread sanitizer.
function(pelko_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    # Test support is spelled "tests/support/…"; everything else comes from the libraries linked.
    pelko_expose(${name} PRIVATE tests)
    target_compile_definitions(${name} PRIVATE
        PELKO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        PELKO_BINARY_DIR="${PROJECT_BINARY_DIR}"
        PELKO_SHARED_DIR="${PROJECT_SOURCE_DIR}/../shared")
    pelko_target(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

function(pelko_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    pelko_expose(${name} PRIVATE bench tests/support)
    pelko_target(${name})
endfunction()
