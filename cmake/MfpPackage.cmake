# The .deb of the installation: `cpack -G DEB` in the build folder (or
# `cpack --config <build>/CPackConfig.cmake`). It holds what `cmake --install`
# puts into CMAKE_INSTALL_PREFIX (/usr/local unless set), at that prefix, so
# the TWAIN source lies where the Linux source manager looks. Its
# dependencies are read from the libraries the installed files link
# (dpkg-shlibdeps), plus the fonts the font engine maps the Windows faces to.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mfphost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "mfphost developers <mfphost@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Host software of a multi-function office device (print, PC fax, scan)")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Its own libraries are found through their $ORIGIN RUNPATH in the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS .${CMAKE_INSTALL_PREFIX}/${MFP_INSTALL_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation")
# The Linux TWAIN source manager runs file(1) on a source before it lists it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "file")
include(CPack)
