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

# A build without the asset generator (a cross build) uses the pack another build made: the
# `assets` and `assets_button_font` targets link it in as ${CMAKE_BINARY_DIR}/assets, where the
# programs and tests look for it.
set(PELKO_ASSET_PACK "" CACHE PATH "An asset pack made by another build (its build/assets), used when PELKO_BUILD_ASSETGEN is off")
function(pelko_borrowed_assets)
    if(NOT EXISTS ${PELKO_ASSET_PACK}/pelko.plist)
        message(FATAL_ERROR "PELKO_ASSET_PACK=${PELKO_ASSET_PACK} is no asset pack (no pelko.plist): build the native `assets_button_font` target first")
    endif()
    set(PELKO_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets CACHE INTERNAL "")
    add_custom_target(assets ALL
        COMMAND ${CMAKE_COMMAND} -E create_symlink ${PELKO_ASSET_PACK} ${PELKO_ASSETS_DIR}
        COMMENT "Using the asset pack of ${PELKO_ASSET_PACK}"
        VERBATIM)
    add_custom_target(assets_button_font)
    add_dependencies(assets_button_font assets)
endfunction()

# The command line that runs one of our programs from a test: the program itself, or, when
# cross-compiling, a script beside it that runs it under the emulator (as ctest does the tests).
function(pelko_program_command var target)
    if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
        list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "' '" emulator)
        set(script ${CMAKE_BINARY_DIR}/emulated/${target})
        file(GENERATE OUTPUT ${script}
            CONTENT "#!/bin/sh\nexec '${emulator}' '$<TARGET_FILE:${target}>' \"$@\"\n"
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        set(${var} ${script} PARENT_SCOPE)
    else()
        set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
    endif()
endfunction()

# jni.h for the exports. A cross build has no JVM of its target to link or test against, only the
# JDK's headers, which hold nothing of the processor (jni_md.h sizes jlong by _LP64).
function(pelko_find_jni_headers)
    if(CMAKE_CROSSCOMPILING)
        find_path(PELKO_JNI_INCLUDE jni.h PATHS /usr/lib/jvm/default-java/include NO_CMAKE_FIND_ROOT_PATH
            NO_DEFAULT_PATH)
        if(NOT PELKO_JNI_INCLUDE)
            message(FATAL_ERROR "jni.h not found in /usr/lib/jvm/default-java/include: install default-jdk-headless")
        endif()
        set(JNI_INCLUDE_DIRS ${PELKO_JNI_INCLUDE} ${PELKO_JNI_INCLUDE}/linux PARENT_SCOPE)
    else()
        # Headless JDKs have no AWT: ask only for what the exports and the JVM tests use.
        find_package(JNI REQUIRED COMPONENTS JVM)
        set(JNI_INCLUDE_DIRS ${JNI_INCLUDE_DIRS} PARENT_SCOPE)
    endif()
endfunction()
