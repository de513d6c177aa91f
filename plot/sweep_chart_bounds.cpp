#include "plot/sweep_chart_bounds.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "plot/min_max_decimation.h"
#include "sweep/sweep_settings.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

bool sweptSpeed(double rpm) {
    return rpm >= kSlowestSweepRpm && rpm <= kFastestSweepRpm;
}

// One curve per curve and direction, in the order each first appears, its points by speed.
std::vector<KvCurve> merged(std::vector<KvCurve>& curves) {
    std::vector<KvCurve> out;
    for (KvCurve& part : curves) {
        auto same = std::find_if(out.begin(), out.end(), [&part](const KvCurve& c) {
            return c.curve == part.curve && c.direction == part.direction;
        });
        if (same == out.end()) {
            out.push_back(std::move(part));
            continue;
        }
        same->speedRpm.insert(same->speedRpm.end(), part.speedRpm.begin(), part.speedRpm.end());
        same->kv.insert(same->kv.end(), part.kv.begin(), part.kv.end());
        same->separated.insert(same->separated.end(), part.separated.begin(), part.separated.end());
    }
    for (KvCurve& curve : out) {
        std::vector<std::size_t> order(curve.speedRpm.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::stable_sort(order.begin(), order.end(), [&curve](std::size_t a, std::size_t b) {
            return curve.speedRpm[a] < curve.speedRpm[b];
        });
        KvCurve sorted{curve.curve, curve.direction, {}, {}, {}};
        for (std::size_t i : order) {
            sorted.speedRpm.push_back(curve.speedRpm[i]);
            sorted.kv.push_back(curve.kv[i]);
            sorted.separated.push_back(curve.separated[i]);
        }
        curve = std::move(sorted);
    }
    return out;
}

// The lowest and highest K_v and separation of each bucket, and the ends.
void thin(KvCurve& curve) {
    const std::size_t n = curve.kv.size();
    std::vector<std::size_t> kept = minMaxIndices(curve.kv, 0, n, kDrawnBucketsPerCurve);
    if (kept.size() == n) return;
    const std::vector<std::size_t> separated =
        minMaxIndices(curve.separated, 0, n, kDrawnBucketsPerCurve);
    kept.insert(kept.end(), separated.begin(), separated.end());
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    KvCurve thinned{curve.curve, curve.direction, {}, {}, {}};
    for (std::size_t i : kept) {
        thinned.speedRpm.push_back(curve.speedRpm[i]);
        thinned.kv.push_back(curve.kv[i]);
        thinned.separated.push_back(curve.separated[i]);
    }
    curve = std::move(thinned);
}

std::string curveNamed(const KvCurve& curve) {
    return curve.curve.isEmpty() ? std::string("la courbe")
                                 : "la courbe « " + curve.curve.left(40).toStdString() + " »";
}

}  // namespace

std::string boundForDrawing(KvChartData& d, std::size_t& dropped) {
    dropped = 0;
    if (!sweptSpeed(d.fromRpm) || !sweptSpeed(d.toRpm))
        return "plage de vitesses " + shortestText(d.fromRpm) + " – " + shortestText(d.toRpm) +
               " tr/min hors de celle d'un balayage (" + shortestText(kSlowestSweepRpm) + " – " +
               fixedText(kFastestSweepRpm, 0) + " tr/min).";
    if (d.curveLabels.size() > std::size_t(kMostSweepCurves))
        return std::to_string(d.curveLabels.size()) + " courbes, plus qu'un balayage n'en fait (" +
               std::to_string(kMostSweepCurves) + ").";
    for (const KvCurve& curve : d.curves) {
        if (std::find(d.curveLabels.begin(), d.curveLabels.end(), curve.curve) ==
            d.curveLabels.end())
            return curveNamed(curve) +
                   " du tableau manque au résumé : les fichiers ne viennent "
                   "pas du même balayage.";
        for (std::size_t i = 0; i < curve.kv.size(); ++i)
            if (!sweptSpeed(curve.speedRpm[i]) || !std::isfinite(curve.kv[i]) ||
                !std::isfinite(curve.separated[i]))
                return curveNamed(curve) + " a un point que nul balayage n'écrit (vitesse " +
                       shortestText(curve.speedRpm[i]) + " tr/min, K_v " +
                       shortestText(curve.kv[i]) + ").";
    }
    d.curves = merged(d.curves);
    for (KvCurve& curve : d.curves) thin(curve);

    std::erase_if(d.crossings, [&d](const KvCrossing& c) {
        return !(c.speedRpm >= d.fromRpm && c.speedRpm <= d.toRpm);
    });
    if (d.crossings.size() > kMostDrawnCrossings) {
        std::stable_partition(d.crossings.begin(), d.crossings.end(),
                              [](const KvCrossing& c) { return c.critical; });
        dropped = d.crossings.size() - kMostDrawnCrossings;
        d.crossings.resize(kMostDrawnCrossings);
    }
    return {};
}

}  // namespace kinevar
