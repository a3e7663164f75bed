/*
 * Draws prices as a line with a marker on each point; both series hold the same points and share
 * one date axis and one value axis. Creation builds the empty chart and names the series, and
 * filling finds them again by those names, so no state is kept outside the view. Filling may be
 * repeated: it replaces the points and works out the axis ranges anew.
 */
#include "purchasing/dialogs/details/PriceChart.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

namespace korva::purchasing {

namespace {

// Uses the dialog's class as translation context, so these free functions find their texts among
// those of the dialog.
QString tr(const char *text)
{
    return QCoreApplication::translate("korva::TF_CotacaoCompraUltimasCompras", text);
}

} // namespace

QChartView *CriaGraficoPreco(QWidget *parent)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto *linha = new QLineSeries(chart);
    linha->setObjectName(QStringLiteral("linhaPreco"));
    auto *pontos = new QScatterSeries(chart);
    pontos->setObjectName(QStringLiteral("pontosPreco"));
    pontos->setMarkerSize(7);
    chart->addSeries(linha);
    chart->addSeries(pontos);
    auto *eixoX = new QDateTimeAxis(chart);
    eixoX->setFormat(QStringLiteral("dd/MM/yy"));
    eixoX->setTickCount(4);
    auto *eixoY = new QValueAxis(chart);
    eixoY->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(eixoX, Qt::AlignBottom);
    chart->addAxis(eixoY, Qt::AlignLeft);
    // An axis can be attached to a series only after both were added to the same chart, hence the
    // order of these steps.
    for (auto *s : {static_cast<QXYSeries *>(linha), static_cast<QXYSeries *>(pontos)}) {
        s->attachAxis(eixoX);
        s->attachAxis(eixoY);
    }
    // The view takes ownership of the chart, and the parent owns the view.
    auto *view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumWidth(260);
    AtualizaTitulosGraficoPreco(view);
    return view;
}

void PreencheGraficoPreco(QChartView *view, const QList<QPair<QDateTime, DecimalExato>> &pontos)
{
    QChart *chart = view->chart();
    auto *linha = chart->findChild<QLineSeries *>(QStringLiteral("linhaPreco"));
    auto *marcas = chart->findChild<QScatterSeries *>(QStringLiteral("pontosPreco"));
    QList<QPointF> xy;
    for (const auto &[quando, preco] : pontos)
        xy.append(QPointF(qreal(quando.toMSecsSinceEpoch()), preco.ParaDouble()));
    linha->replace(xy);
    marcas->replace(xy);
    // With no points there is no minimum or maximum to take, so the axes keep their previous
    // range.
    if (xy.isEmpty())
        return;
    qreal minX = xy.first().x(), maxX = minX, minY = xy.first().y(), maxY = minY;
    for (const QPointF &p : xy) {
        minX = qMin(minX, p.x());
        maxX = qMax(maxX, p.x());
        minY = qMin(minY, p.y());
        maxY = qMax(maxY, p.y());
    }
    // a single purchase, or all on one day or at one price, still gets a visible range
    const qreal dia = 24.0 * 3600 * 1000;
    // Prices from 10 to 20 get a margin of 1 and the range 9 to 21. A single price of 50 gets 5,
    // so 45 to 55; a single price of 0.50 gets the least margin of 1, and the lower end is held at
    // 0.
    const qreal folgaY = maxY > minY ? (maxY - minY) * 0.1 : qMax(qAbs(maxY) * 0.1, 1.0);
    auto *eixoX = static_cast<QDateTimeAxis *>(chart->axes(Qt::Horizontal).constFirst());
    auto *eixoY = static_cast<QValueAxis *>(chart->axes(Qt::Vertical).constFirst());
    eixoX->setRange(
        QDateTime::fromMSecsSinceEpoch(qint64(minX - dia)), QDateTime::fromMSecsSinceEpoch(qint64(maxX + dia)));
    eixoY->setRange(qMax(0.0, minY - folgaY), maxY + folgaY);
    eixoY->applyNiceNumbers();
}

void AtualizaTitulosGraficoPreco(QChartView *view)
{
    QChart *chart = view->chart();
    chart->setTitle(tr("Valor unitário das últimas compras"));
    if (!chart->axes(Qt::Horizontal).isEmpty())
        chart->axes(Qt::Horizontal).constFirst()->setTitleText(tr("Data"));
    if (!chart->axes(Qt::Vertical).isEmpty())
        chart->axes(Qt::Vertical).constFirst()->setTitleText(tr("Valor"));
}

} // namespace korva::purchasing
