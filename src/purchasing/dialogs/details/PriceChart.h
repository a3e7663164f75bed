#pragma once
// The unit price of a material's last purchases over time, as a small line chart beside the
// table of the details dialog. The prices are exact decimals; the chart draws them as points
// only (nothing computed from them is shown).

#include "data/DecimalExato.h"

#include <QDateTime>
#include <QList>
#include <QPair>

class QChartView;
class QWidget;

namespace korva::purchasing {

QChartView *CriaGraficoPreco(QWidget *parent);
// Replaces the chart's points (oldest first).
void PreencheGraficoPreco(QChartView *view, const QList<QPair<QDateTime, DecimalExato>> &pontos);
// Axis titles in the current language.
void AtualizaTitulosGraficoPreco(QChartView *view);

} // namespace korva::purchasing
