#pragma once
// Text rules of the notifications: tag replacement, address checks and splitting, file
// sizes as the attachment list shows them, and the value of a variant as message text.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace korva {

struct TTag;

namespace notify {

// The value as it reads in a message: texts as they are, numbers with the decimal
// separator of the format settings, dates in the short date format (with the time when
// it is not midnight), null as empty.
QString TextoDoValor(const QVariant &valor);

// One pass over the original text: at each position the first tag (in list order) whose
// text matches there, without regard to letter case, is replaced by its value; inserted
// values are never searched again. Tags with an empty text are ignored.
QString SubstituirTags(const QList<TTag> &tags, const QString &texto);

// True only when the address is longer than 7 characters, has exactly one "@" and at
// least one ".", neither begins nor ends with "." or "@", has no "." next to the "@" and
// none of the characters an address cannot carry.
bool EmailValido(const QString &email);

// The parts of an address list between ";" separators, the last one included (so a list
// ending with ";" yields an empty last part). Nothing is trimmed.
QStringList PartesEnderecos(const QString &enderecos);

// The addresses of a list to store: line breaks removed, parts trimmed, empty parts left out.
QStringList EnderecosParaGravar(const QString &enderecos);

// "#.## bytes" up to 1024 bytes ("0 bytes" for an empty file), "#.## Kb" up to 1 048 576, "#.## Mb" up to
// 1 073 741 824, "#.## Gb" above (the decimal separator of the format settings).
QString TamanhoFormatado(quint64 bytes);

// Absolute path of a file given by its caller; empty for a relative or empty path (a
// relative path is never resolved against the working folder).
QString CaminhoAbsoluto(const QString &caminho);

// Entity keys compare by number when both read as numbers, otherwise as trimmed text.
bool MesmaEntidade(const QVariant &a, const QVariant &b);
// 0 or null: an attachment for every recipient.
bool EntidadeTodas(const QVariant &idEntidade);

} // namespace notify
} // namespace korva
