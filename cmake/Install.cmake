# Installation as a Debian desktop program, and the .deb package (cpack -G DEB).
#
# Layout under the prefix (/usr in the package):
#   lib/korva-compras/     korva-host, the module library and the data-access library; the
#                          host loads the module from its own folder; korva-mailer, the mail
#                          sender the host starts beside the embedded database
#   bin/korva-host         link to the host program
#   bin/korva-mailer       link to the mail sender
#   lib/systemd/system/korva-mailer.service   the mail sender as a service
#   bin/korva-portal, lib/systemd/system/korva-portal.service   the supplier web page
#   share/korva-compras/db the server scripts the embedded database is loaded from
#   share/applications, share/icons/hicolor/scalable/apps   the desktop entry and its icon
include(GNUInstallDirs)

set(KORVA_INSTALL_PRIVATE_DIR lib/korva-compras)
set(KORVA_INSTALL_DB_DIR ${CMAKE_INSTALL_DATADIR}/korva-compras/db)

set_target_properties(korva-host korvacompras korva_data korva-mailer korva-portal PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS korva-host korvacompras korva_data korva-mailer korva-portal
        RUNTIME DESTINATION ${KORVA_INSTALL_PRIVATE_DIR}
        LIBRARY DESTINATION ${KORVA_INSTALL_PRIVATE_DIR})
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ../${KORVA_INSTALL_PRIVATE_DIR}/korva-host
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/korva-host\" SYMBOLIC)
  file(CREATE_LINK ../${KORVA_INSTALL_PRIVATE_DIR}/korva-mailer
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/korva-mailer\" SYMBOLIC)
  file(CREATE_LINK ../${KORVA_INSTALL_PRIVATE_DIR}/korva-portal
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/korva-portal\" SYMBOLIC)")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korva-mailer.service ${CMAKE_SOURCE_DIR}/packaging/korva-portal.service
        DESTINATION lib/systemd/system)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/db/ DESTINATION ${KORVA_INSTALL_DB_DIR}
        FILES_MATCHING PATTERN "*.sql" PATTERN "*.sh")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korva-compras.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korva-compras.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME korva-compras)
set(CPACK_PACKAGE_VENDOR "Korva")
set(CPACK_PACKAGE_CONTACT "Korva <compras@korva.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korva purchasing module: purchase processes, quotations and orders")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link come from Debian's packages, found by dpkg-shlibdeps;
# the embedded database needs the PostgreSQL server programs (initdb, pg_ctl, psql); the mail
# sender sends through libcurl (OpenSSL flavour), named here as well.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "postgresql-15, postgresql-client-15, libcurl4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Buyers gather approved purchase requests into purchase processes, invite suppliers,\n compare quotes, pick the winners and close purchases into purchase orders.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
