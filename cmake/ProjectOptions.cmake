# Compiler settings shared by every target of the project.
add_library(vq_options INTERFACE)
if(MSVC)
    target_compile_options(vq_options INTERFACE /W4 /utf-8)
    if(VQ_WARNINGS_AS_ERRORS)
        target_compile_options(vq_options INTERFACE /WX)
    endif()
else()
    target_compile_options(vq_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
    if(VQ_WARNINGS_AS_ERRORS)
        target_compile_options(vq_options INTERFACE -Werror)
    endif()
endif()

if(VQ_SANITIZE)
    set(vq_sanitizers -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_compile_options(vq_options INTERFACE ${vq_sanitizers})
    target_link_options(vq_options INTERFACE ${vq_sanitizers})
endif()

# libFuzzer needs coverage instrumentation in every library the targets link.
if(VQ_BUILD_FUZZ)
    target_compile_options(vq_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Adds the sources of a folder (non-recursive) to a target; new files are picked up at the next build.
# A file whose name ends in Posix or Windows (PlatformWindows.cpp, RunProgramPosix.cpp,
# AttributesWindowsTest.cpp) is built for that platform only.
function(vq_glob_sources out dir)
    file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "Posix(Test)?\\.(cpp|h)$")
    else()
        list(FILTER sources EXCLUDE REGEX "Windows(Test)?\\.(cpp|h)$")
    endif()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A program folder holds core/ (standard C++), window/ (Qt; main.cpp starts it) and cli/ (main.cpp).
# Folders that are still empty are skipped.
function(vq_add_program)
    cmake_parse_arguments(arg "" "NAME;CORE;CLI" "" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})

    vq_glob_sources(core_sources ${dir}/core)
    if(NOT core_sources)
        return()
    endif()
    add_library(${arg_CORE} STATIC ${core_sources})
    target_link_libraries(${arg_CORE} PUBLIC vq_common)

    vq_glob_sources(window_sources ${dir}/window)
    list(FILTER window_sources EXCLUDE REGEX "/main\\.cpp$")
    if(VQ_BUILD_GUI AND window_sources AND EXISTS ${dir}/window/main.cpp)
        add_library(${arg_CORE}_window STATIC ${window_sources})
        target_link_libraries(${arg_CORE}_window PUBLIC ${arg_CORE} vq_common_qt)
        add_executable(${arg_NAME} ${dir}/window/main.cpp)
        # On Windows a window program opens no console; Qt supplies its WinMain.
        set_target_properties(${arg_NAME} PROPERTIES WIN32_EXECUTABLE ON)
        target_link_libraries(${arg_NAME} PRIVATE ${arg_CORE}_window)
        install(TARGETS ${arg_NAME} RUNTIME DESTINATION bin)
    endif()

    if(EXISTS ${dir}/cli/main.cpp)
        vq_glob_sources(cli_sources ${dir}/cli)
        add_executable(${arg_CLI} ${cli_sources})
        target_link_libraries(${arg_CLI} PRIVATE ${arg_CORE})
        install(TARGETS ${arg_CLI} RUNTIME DESTINATION bin)
    endif()
endfunction()
