# What `cmake --install BUILD --prefix P` puts under P: the editor in P/bin, its manual page in
# P/share/man/man1, and the help file in P/share/brask when the build makes one. The installer
# program adds its own rule beside its target.
include(GNUInstallDirs)

configure_file(${PROJECT_SOURCE_DIR}/man/brask.1.in ${PROJECT_BINARY_DIR}/man/brask.1 @ONLY)

install(TARGETS brask RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/man/brask.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/app/BRASK.HLP DESTINATION ${CMAKE_INSTALL_DATADIR}/brask
        OPTIONAL)
