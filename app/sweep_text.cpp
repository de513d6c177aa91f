#include "sweep_text.h"

#include <QStringList>
#include <cmath>

#include "sweep/sweep_report.h"
#include "sweep/sweep_summary.h"

namespace kinevar {
namespace {

QString fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

QString percent(double fraction) {
    return fixed(100.0 * fraction, 1) + QStringLiteral(" %");
}

}  // namespace

QString pointFiguresText(SweepDirection direction, const PointResult& p) {
    QStringList lines;
    lines << QStringLiteral("%1 tr/min, %2")
                 .arg(fixed(p.speedRpm, 1), QString::fromUtf8(directionWord(direction)));
    if (p.outcome == PointOutcome::Failed) {
        lines << QStringLiteral("Point non calculé : %1")
                     .arg(QString::fromUtf8(pointFailureText(p.failure)));
        return lines.join(QLatin1Char('\n'));
    }
    const WindowStatistics& w = p.last;
    lines << QStringLiteral("K_v = %1").arg(fixed(p.kv, 3))
          << QStringLiteral("Force de contact max / min : %1 / %2 N")
                 .arg(fixed(w.forceMax, 1), fixed(w.forceMin, 1))
          << QStringLiteral("Déflexion crête à crête : %1 µm")
                 .arg(fixed(w.deflectionPeakToPeak * 1e6, 3))
          << QStringLiteral("Dentures décollées : %1 du tour ; flancs arrière : %2")
                 .arg(percent(w.separated), percent(w.backFlank));
    lines << (p.converged ? QStringLiteral("Convergé en %1 tours").arg(p.windows)
                          : QStringLiteral("Non convergé après %1 tours").arg(p.windows));
    if (p.periodMeshes >= 2)
        lines << QStringLiteral(
                     "Réponse sous-harmonique : elle se répète tous les %1 "
                     "engrènements")
                     .arg(p.periodMeshes);
    if (p.speedDrift)
        lines << QStringLiteral("Vitesse mesurée %1 tr/min (écart de plus de 0.5 %)")
                     .arg(fixed(p.measuredRpm, 1));
    return lines.join(QLatin1Char('\n'));
}

QString progressText(int done, int total, double seconds) {
    const double rate = seconds > 0.0 ? done / seconds : 0.0;
    QString text = QStringLiteral("%1 / %2 points").arg(done).arg(total);
    if (rate > 0.0)
        text += QStringLiteral(", %1 points/s, reste %2 s")
                    .arg(fixed(rate, 1))
                    .arg(std::ceil((total - done) / rate), 0, 'f', 0);
    return text;
}

QString outcomeText(const SweepPlan& plan, const SweepResult& result) {
    QStringList parts;
    for (std::size_t c = 0; c < plan.curves.size() && c < result.curves.size(); ++c) {
        const CurveResults& results = result.curves[c];
        const CurveOutcome outcome = curveOutcome(summarizeCurve(plan.curves[c], results), results);
        const std::string note = rectangularWaveNote(plan.curves[c]);
        for (const std::string* part : {&outcome.peak, &note, &outcome.jumps, &outcome.flagged})
            if (!part->empty()) parts << QString::fromStdString(*part);
    }
    return parts.join(QLatin1Char('\n'));
}

}  // namespace kinevar
