# A cross build has no libpng for its target: it builds libpng's static library from the source
# folder given (Debian's libpng1.6 source package, which make test-windows unpacks) with the same
# compiler, against the target's static zlib. PNG::PNG then names it, as find_package(PNG) would.
if(NOT EXISTS ${VQ_PNG_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No libpng sources in ${VQ_PNG_SOURCE_DIR}: make test-windows unpacks "
        "them there (cmake/unpack-debian-source.sh libpng1.6 ${VQ_PNG_SOURCE_DIR}).")
endif()

# Set in the cache: libpng's options ignore plain variables.
set(PNG_SHARED OFF CACHE BOOL "" FORCE)
set(PNG_STATIC ON CACHE BOOL "" FORCE)
set(PNG_EXECUTABLES OFF CACHE BOOL "" FORCE)
set(PNG_TESTS OFF CACHE BOOL "" FORCE)
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
# zlib's import library would tie the programs to zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

set(vq_png_binary_dir ${CMAKE_BINARY_DIR}/libpng)
add_subdirectory(${VQ_PNG_SOURCE_DIR} ${vq_png_binary_dir} EXCLUDE_FROM_ALL)
# libpng gives its headers (png.h beside the sources, the generated pnglibconf.h in its build
# folder) to its own folder only.
target_include_directories(png_static INTERFACE ${VQ_PNG_SOURCE_DIR} ${vq_png_binary_dir})
add_library(PNG::PNG ALIAS png_static)
