#pragma once
// The three exports of the module library (C linkage) and the module's lifecycle.
//
// Calling order expected from the host: load the library (start-up) -> DBSync once the
// host's connection is open (and again whenever it changes) -> Ex_F_CotacaoCompra each
// time the user opens the function -> LibExit once, just before unloading.

#include <QDateTime>
#include <cstdint>
#include <functional>

extern "C" {
// Only the second argument is used: a handle of the host's open connection, registered
// with RegisterDbHandle (HandleRegistry.h). Reads and deletes the host's parameters from
// korva.korva_session, installs the module's exception handler and selects the language
// (parameter LANGUAGE: 1 Portuguese, 2 Spanish, 3 English; 1 when missing or not a number).
void DBSync(int32_t unused1, int32_t dbHandle, int32_t unused3);
// Opens "Compra de Suprimentos". Modal: refuses with a warning when the local clock is
// more than three hours away from the server's, otherwise shows the list and returns when
// it closes. Non-modal: shows the list and returns at once (no clock check).
void Ex_F_CotacaoCompra(int32_t unused, bool modal);
// Opens the purchase request list "Solicitação de Compra", the module's second entry
// point. Modal: shows the list and returns when it closes. Non-modal: shows it and
// returns at once; LibExit releases a list still open.
void Ex_F_SolicitacaoCompra(int32_t unused, bool modal);
// Frees the module's shared objects. No export may be called afterwards.
void LibExit();
}

// Creates the shared objects (search dialogs, error window, data module) and sets the
// short date format. Runs when the library is loaded if the application object already
// exists, otherwise on the first export call; running it again does nothing.
void KorvaModuleStartup();
bool KorvaModuleStarted();

// The local clock used by the modal clock check (tests replace it; empty = system clock).
void SetLocalClock(std::function<QDateTime()> clock);
QDateTime LocalClock();
