# The Debian package, built by `cpack -G DEB` from what `cmake --install` puts in place
# (scripts/deb does it all): glix_VERSION_ARCH.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glix)
set(CPACK_PACKAGE_VENDOR "The GLIX developers")
set(CPACK_PACKAGE_CONTACT "${GLIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The package's long description: lines within 80 columns, "." for an empty line.
set(CPACK_PACKAGE_DESCRIPTION
    "An action game on a 40 by 25 colour text screen: eat the five mushrooms
of each room, leave by an exit once they are gone, and do not run into a
wall or into yourself. Every mushroom makes the worm longer, and every room
makes it faster.
.
It opens a window of its own in the PC's text-mode font and colours, and
plays in a terminal too, locally or over SSH.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the window's font comes in the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
