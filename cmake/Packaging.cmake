# The Debian package: "cpack -G DEB" in the build folder packs what
# "cmake --install" puts in place, under /usr, as
# rovan-clipboard_<version>_<architecture>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rovan-clipboard)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multi-clipboard that keeps everything you copy")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps its debug information; the package carries none.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Rovan Clipboard developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description below the summary (CPack indents it for the control file).
set(CPACK_PACKAGE_DESCRIPTION "Rovan Clipboard watches the clipboard (X11, or Wayland where the compositor
offers data-control) and keeps every clip you cut or copy, with all of its formats: text, rich text, web content, pictures and
file lists. The most recent clips sit in the clipboard column; clips to keep
go into palettes and named groups of named libraries. A click on a clip, or
its pasting key after the activation key, pastes it into the program you
were working in.")
# The libraries the executable links, found by dpkg-shlibdeps (Qt's X11
# platform plugin comes with libqt6gui6).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opening web addresses, mail addresses and files; pictures in more formats
# than Qt reads itself.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-image-formats-plugins")
# The attention sound from the desktop's sound theme (the X bell without it).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-session-canberra")

include(CPack)
