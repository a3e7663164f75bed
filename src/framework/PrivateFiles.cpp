/*
 * Creates temporary folders that live as long as an owner object, and reduces foreign file names
 * to a bare name that can be put inside them. The folders hang on a hidden child of the owner, so
 * Qt's deletion of children removes them.
 */
#include "framework/PrivateFiles.h"

#include "data/DbExceptions.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace korva {

namespace {

// Holds the folders of one owner; destroying it removes them.
class PastasPrivadas : public QObject
{
public:
    using QObject::QObject;
    std::vector<std::unique_ptr<QTemporaryDir>> pastas;
};

} // namespace

QString PastaPrivada(QObject *dono)
{
    // One holder per owner, found by name among its direct children; later calls add their folder
    // to the same holder.
    auto *holder = dono->findChild<PastasPrivadas *>(QStringLiteral("korvaPastasPrivadas"), Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new PastasPrivadas(dono);
        holder->setObjectName(QStringLiteral("korvaPastasPrivadas"));
    }
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korva-XXXXXX"));
    if (!dir->isValid())
        throw EDatabaseError(dir->errorString());
    QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = dir->path();
    holder->pastas.push_back(std::move(dir));
    return path;
}

QString NomeArquivoAnexo(const QString &nome)
{
    QString base = nome.trimmed();
    // The later of the two separators wins: in "C:\docs/a.pdf" they stand at 2 and 7, so "a.pdf"
    // remains. Without a separator both searches give -1 and the name stays whole.
    const qsizetype corte = qMax(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (corte >= 0)
        base = base.mid(corte + 1);
    base.remove(QChar(0));
    base = base.trimmed();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QStringLiteral("anexo");
    return base;
}

QString ArquivoNaPasta(const QString &pasta, const QString &nome)
{
    return QDir(pasta).filePath(NomeArquivoAnexo(nome));
}

} // namespace korva
