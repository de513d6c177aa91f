#include "plot/load_sharing_charts.h"

#include <algorithm>

#include "plot/palette.h"

namespace kinevar {
namespace {

constexpr int kOpeningPeriods = 4;

Samples scaled(const std::vector<double>& values, double factor) {
    auto out = std::make_shared<std::vector<double>>();
    out->reserve(values.size());
    for (double v : values) out->push_back(v * factor);
    return out;
}

// Slot k holds every pair whose entry count is k modulo the slotCount: pairs k + 1, k + 1 + n, ...
QString slotName(std::size_t slot, std::size_t slotCount) {
    return QStringLiteral("Paires %1, %2, %3…")
        .arg(slot + 1)
        .arg(slot + 1 + slotCount)
        .arg(slot + 1 + 2 * slotCount);
}

}  // namespace

std::vector<CurveChart*> loadSharingCharts(const RunLoadSharing& sharing, double timeFactor,
                                           const QString& timeTitle, double meshPeriod,
                                           double contactRatio) {
    const Samples time = scaled(sharing.time, timeFactor);
    const QString opening = QStringLiteral(
                                "Vue des %1 dernières périodes d'engrènement ; le calcul entier en "
                                "dézoomant.")
                                .arg(kOpeningPeriods);

    auto* shares = new CurveChart(QStringLiteral("Partage de la charge entre les paires de dents"),
                                  timeTitle, QStringLiteral("Part de la charge [–]"));
    shares->setSubtitle(QStringLiteral("Part de l'effort élastique des flancs actifs que porte "
                                       "chaque paire, k_i·(δ − g_i) / Σ, de son entrée en prise "
                                       "à sa sortie. ") +
                        opening);
    const QColor colours[] = {palette::pinion, palette::wheel, palette::motor, palette::load};
    const std::size_t slotCount = sharing.shares.size();
    for (std::size_t slot = 0; slot < slotCount; ++slot)
        shares->addCurve(slotName(slot, slotCount), time,
                         std::make_shared<std::vector<double>>(sharing.shares[slot]),
                         {colours[slot % std::size(colours)], Qt::SolidLine, 1.8});
    shares->setFullYRange({0.0, 1.1, 0.2});

    auto* count = new CurveChart(QStringLiteral("Paires de dents en charge"), timeTitle,
                                 QStringLiteral("Paires [–]"));
    count->setSubtitle(
        QStringLiteral("Paires dont les flancs actifs portent (δ > g_i) ; 0 : "
                       "dentures séparées ou en appui sur les flancs arrière"));
    auto pairs = std::make_shared<std::vector<double>>();
    pairs->reserve(sharing.loadedPairs.size());
    for (int n : sharing.loadedPairs) pairs->push_back(n);
    count->addCurve(QStringLiteral("Paires en charge"), time, pairs,
                    {palette::pinion, Qt::SolidLine, 1.8});
    count->addLevel(QStringLiteral("ε = %1 : paires en contact en moyenne, sans charge")
                        .arg(QString::number(contactRatio, 'f', 3)),
                    contactRatio, {palette::reference, Qt::DashLine, 1.2});
    count->setFullYRange({0.0, double(std::max<std::size_t>(slotCount, 1)) + 0.5, 1.0});

    std::vector<CurveChart*> charts = {shares, count};
    const double end = time->empty() ? 1.0 : time->back();
    const double start = time->empty() ? 0.0 : time->front();
    for (CurveChart* chart : charts) {
        chart->setFullXRange({0.0, end});
        chart->finish();
        chart->setXRange(std::max(start, end - kOpeningPeriods * meshPeriod * timeFactor), end);
    }
    return charts;
}

}  // namespace kinevar
