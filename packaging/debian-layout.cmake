# Run by CPack on the staged tree of the Debian package, before it is
# packed: what Debian asks of a package and a plain `cmake --install` into a
# prefix does not need.
#  - Debian puts games in /usr/games, and with them the tools that come with
#    a game, as its editor. The links keep their targets: games/ and bin/ lie
#    at the same depth, so "../lib/zelki/zelki" still leads there.
#  - The copyright file, in Debian's machine-readable form, the Debian
#    changelog, compressed without a time stamp, and lintian's overrides.
set(root ${CPACK_TEMPORARY_DIRECTORY})
if(NOT EXISTS ${root}/usr/bin/zelki)
    # CPack stages one folder per component when there are several.
    file(GLOB root LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
endif()
file(RENAME ${root}/usr/bin ${root}/usr/games)

set(doc ${root}/usr/share/doc/${CPACK_PACKAGE_NAME})
file(MAKE_DIRECTORY ${doc})
file(COPY_FILE ${CPACK_ZELKI_PACKAGING_DIR}/debian/copyright ${doc}/copyright)
execute_process(COMMAND gzip -9 -n -c ${CPACK_ZELKI_PACKAGING_DIR}/debian/changelog
                OUTPUT_FILE ${doc}/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)
file(MAKE_DIRECTORY ${root}/usr/share/lintian/overrides)
file(COPY_FILE ${CPACK_ZELKI_PACKAGING_DIR}/debian/lintian-overrides
     ${root}/usr/share/lintian/overrides/${CPACK_PACKAGE_NAME})
