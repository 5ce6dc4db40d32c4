# Every compile goes through ccache when it is installed (PELKO_CCACHE=OFF to do without), with
# settings that let a clone in another folder use what this one compiled: paths under the source
# folder are hashed relative to it, the working folder is left out of the hash, and debug info
# names the folders relative to the source folder. The cache is in the user's cache folder, not
# the clone, and holds all the configurations of scripts/test.sh and scripts/play.sh.
find_program(PELKO_CCACHE_PROGRAM ccache)
include(CMakeDependentOption)
cmake_dependent_option(PELKO_CCACHE "Compile through ccache" ON "PELKO_CCACHE_PROGRAM" OFF)

if(PELKO_CCACHE)
    if(DEFINED ENV{CCACHE_DIR})
        set(pelko_ccache_dir $ENV{CCACHE_DIR})
    elseif(DEFINED ENV{XDG_CACHE_HOME})
        set(pelko_ccache_dir $ENV{XDG_CACHE_HOME}/ccache-pelko)
    else()
        set(pelko_ccache_dir $ENV{HOME}/.cache/ccache-pelko)
    endif()
    set(PELKO_CCACHE_DIR ${pelko_ccache_dir} CACHE PATH "The compiler cache's folder")
    set(PELKO_CCACHE_MAXSIZE 8G CACHE STRING "The compiler cache's size limit")
    set(pelko_launcher env CCACHE_DIR=${PELKO_CCACHE_DIR} CCACHE_MAXSIZE=${PELKO_CCACHE_MAXSIZE}
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${PELKO_CCACHE_PROGRAM})
    # A launcher given on the command line is kept.
    foreach(lang C CXX)
        if(NOT CMAKE_${lang}_COMPILER_LAUNCHER)
            set(CMAKE_${lang}_COMPILER_LAUNCHER ${pelko_launcher})
        endif()
    endforeach()
endif()
# Debug info without the clone's folder, cached or not.
add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
