#pragma once
// Files the program writes in order to open or send them (documents of a supplier, the
// proposal and order PDFs, request attachments) go into a private folder: created for the
// owner alone (mode 0700) under the system's temporary folder and removed with the object
// that asked for it. Never the working folder.

#include <QString>

class QObject;

namespace korva {

// A new private folder, removed when `dono` is destroyed. Throws EDatabaseError when the
// folder cannot be created.
QString PastaPrivada(QObject *dono);

// The file-name part of a stored or received name: everything up to the last '/' or '\' is
// dropped; a name that leaves nothing usable ("", ".", "..") gives "anexo".
QString NomeArquivoAnexo(const QString &nome);

// The path of a file called `nome` (reduced by NomeArquivoAnexo) directly inside `pasta`,
// so a name carrying folders or ".." never leads outside it.
QString ArquivoNaPasta(const QString &pasta, const QString &nome);

} // namespace korva
