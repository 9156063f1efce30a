# The files a Debian package carries beside the programs: the licence as a machine-readable
# copyright file, the changelog and the manual pages, compressed as Debian wants them
# (gzip -9n: the highest level, no name or time stamp inside).
set(vq_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(vq_debian_dir ${CMAKE_CURRENT_LIST_DIR})
set(vq_debian_out ${PROJECT_BINARY_DIR}/debian)

# The copyright file is made from LICENSE so the two always agree: its first lines give the
# holder, the rest is the licence text, indented with "." for empty lines.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE vq_licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" vq_copyright_line "${vq_licence}")
set(VQ_COPYRIGHT ${CMAKE_MATCH_1})
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" vq_licence_body "${vq_licence}")
string(STRIP "${vq_licence_body}" vq_licence_body)
string(REPLACE "\n\n" "\n.\n" vq_licence_body "${vq_licence_body}")
string(REPLACE "\n" "\n " vq_licence_body "${vq_licence_body}")
set(VQ_LICENSE_BODY " ${vq_licence_body}")
configure_file(${vq_debian_dir}/copyright.in ${vq_debian_out}/copyright @ONLY)
install(FILES ${vq_debian_out}/copyright DESTINATION ${vq_doc_dir})

find_program(VQ_GZIP gzip)
find_program(VQ_HELP2MAN help2man)
if(NOT VQ_GZIP)
    message(STATUS "gzip not found: no changelog and manual pages are installed")
    return()
endif()

# Signed by the package's maintainer, like the package itself.
configure_file(${vq_debian_dir}/changelog.in ${vq_debian_out}/changelog @ONLY)
set(vq_debian_outputs "")
# Compresses a file, copied into the build folder first, into the package's form (the plain
# file stays beside it); the .gz is installed.
function(vq_debian_gzip source destination)
    get_filename_component(name ${source} NAME)
    set(plain ${vq_debian_out}/${name})
    set(copy "")
    if(NOT source STREQUAL plain)
        set(copy COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain})
    endif()
    add_custom_command(OUTPUT ${plain}.gz ${copy}
        COMMAND ${VQ_GZIP} -9nkf ${plain}
        DEPENDS ${source} VERBATIM)
    install(FILES ${plain}.gz DESTINATION ${destination})
    set(vq_debian_outputs ${vq_debian_outputs} ${plain}.gz PARENT_SCOPE)
endfunction()
vq_debian_gzip(${vq_debian_out}/changelog ${vq_doc_dir})
if(VQ_BUILD_GUI)
    # The windows' pages are written by hand: they have no --help to make one from.
    vq_debian_gzip(${vq_debian_dir}/Vorlake.1 ${CMAKE_INSTALL_MANDIR}/man1)
    vq_debian_gzip(${vq_debian_dir}/Quindle.1 ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Manual pages written by help2man from each tool's --help, which needs tools that run here.
if(NOT VQ_HELP2MAN OR CMAKE_CROSSCOMPILING)
    message(STATUS "help2man not found or not usable: the command-line tools get no manual pages")
    set(VQ_HELP2MAN "")
endif()
foreach(tool_and_name IN ITEMS
        "vorlake-cli:batch export, import and font transfer of Vorlake's game files"
        "quindle-cli:sheet export, import and shape rendering of Quindle's EVTCHR.BIN")
    string(REGEX MATCH "^[^:]*" tool "${tool_and_name}")
    string(REGEX REPLACE "^[^:]*:" "" name "${tool_and_name}")
    if(NOT VQ_HELP2MAN OR NOT TARGET ${tool})
        continue()
    endif()
    set(page ${vq_debian_out}/${tool}.1)
    add_custom_command(OUTPUT ${page}
        COMMAND ${VQ_HELP2MAN} --no-info --no-discard-stderr
            --version-string=${PROJECT_VERSION} --name=${name} --section=1
            --output=${page} $<TARGET_FILE:${tool}>
        DEPENDS ${tool} VERBATIM)
    vq_debian_gzip(${page} ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(debian-files ALL DEPENDS ${vq_debian_outputs})
