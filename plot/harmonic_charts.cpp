#include "plot/harmonic_charts.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_law.h"
#include "plot/axis_scale.h"
#include "plot/palette.h"

namespace kinevar {
namespace {

const QString kOrderTitle =
    QStringLiteral("Ordre d'engrènement (fréquence / fréquence d'engrènement)");

// One spectrum as it is drawn: the unit its amplitudes are shown in and how to name them.
struct SpectrumView {
    const Spectrum& spectrum;
    double factor;  // from the spectrum's unit to the unit shown
    QString unit;   // "N", "µm"
    int periods;    // mesh periods analysed: the bins are 1/periods of an order apart
};

double shownAmplitude(const SpectrumView& view, std::size_t bin) {
    return view.spectrum.amplitude[bin] * view.factor;
}

// The top of the amplitude axis: room above the highest stem for its label, and never less than
// a hundredth of the mean, so that a spectrum with nothing in it shows as flat rather than as
// magnified rounding.
double amplitudeTop(const SpectrumView& view) {
    double highest = 0.0;
    for (std::size_t k = 1; k < view.spectrum.order.size(); ++k)
        if (view.spectrum.order[k] <= kShownOrders)
            highest = std::fmax(highest, shownAmplitude(view, k));
    const double floor = 0.01 * std::fabs(view.spectrum.harmonic(0) * view.factor);
    const double top = std::fmax(1.25 * highest, floor);
    return top > 0.0 && std::isfinite(top) ? top : 1.0;
}

QString amplitudeText(double value, double top, const QString& unit) {
    const int decimals = std::clamp(3 - int(std::floor(std::log10(top))), 1, 6);
    return QStringLiteral("%1 %2").arg(QString::number(value, 'f', decimals), unit);
}

QString milliseconds(double seconds) {
    return QString::number(seconds * 1000.0, 'f', 1);
}

CurveChart* spectrumChart(const SpectrumView& view, const QString& title, const QString& subtitle) {
    auto* chart =
        new CurveChart(title, kOrderTitle, QStringLiteral("Amplitude [%1]").arg(view.unit));
    chart->setSubtitle(subtitle);
    chart->addTopAxis(QStringLiteral("Fréquence [Hz]"), view.spectrum.meshFrequencyHz);
    // Each bin as a stem up from the axis and back down: one line, drawn point for point.
    auto x = std::make_shared<std::vector<double>>();
    auto y = std::make_shared<std::vector<double>>();
    for (std::size_t k = 1; k < view.spectrum.order.size(); ++k) {
        const double order = view.spectrum.order[k];
        if (order > kShownOrders) break;
        x->insert(x->end(), {order, order, order});
        y->insert(y->end(), {0.0, shownAmplitude(view, k), 0.0});
    }
    chart->addCurve(QStringLiteral("Amplitude, une raie tous les 1/%1 d'ordre").arg(view.periods),
                    x, y, {palette::force, Qt::SolidLine, 1.8}, false);
    const double top = amplitudeTop(view);
    for (int order = 1; order <= kLabelledHarmonics; ++order) {
        const double amplitude = view.spectrum.harmonic(order) * view.factor;
        chart->addPointLabel(
            QStringLiteral("H%1 : %2").arg(order).arg(amplitudeText(amplitude, top, view.unit)),
            order, amplitude, Qt::black);
    }
    chart->setFullXRange({0.0, kShownOrders});
    Range amplitudes{0.0, top};
    amplitudes.step = niceRange(amplitudes.min, amplitudes.max, 6, 0.0);
    chart->setFullYRange(amplitudes);
    chart->finish();
    return chart;
}

QString windowText(const SteadyFigures& s) {
    return QStringLiteral("%1 périodes d'engrènement, de %2 à %3 ms")
        .arg(s.window.meshPeriods)
        .arg(milliseconds(s.figures.startTime), milliseconds(s.figures.endTime));
}

QString forceSubtitle(const KeyFigures& f) {
    const SteadyFigures& s = *f.steady;
    const double mean = s.forceSpectrum.harmonic(0);
    if (isPhaseBased(f.meshModel))
        return QStringLiteral("Régime établi : %1 ; moyenne (ordre 0, hors graphique) %2 N")
            .arg(windowText(s), QString::number(mean, 'f', 1));
    // The classic model's stiffness is constant once the first pitch has passed: its steady
    // state holds no tooth-pass excitation, which the first harmonic shows.
    const double first = s.forceSpectrum.harmonic(1);
    const double share = mean != 0.0 ? 100.0 * first / std::fabs(mean) : 0.0;
    return QStringLiteral(
               "Modèle classique : rigidité constante en régime établi, pas d'excitation à la "
               "fréquence d'engrènement (H1 = %1 N, %2 % de la force moyenne %3 N) ; %4")
        .arg(QString::number(first, 'f', 3), QString::number(share, 'f', 4),
             QString::number(mean, 'f', 1), windowText(s));
}

// Deflection amplitudes in micrometres, or in nanometres when they stay below a tenth of one.
SpectrumView deflectionView(const Spectrum& spectrum, int periods) {
    const SpectrumView micrometres{spectrum, 1e6, QStringLiteral("µm"), periods};
    if (amplitudeTop(micrometres) >= 0.1) return micrometres;
    return {spectrum, 1e9, QStringLiteral("nm"), periods};
}

}  // namespace

std::vector<CurveChart*> spectrumCharts(const KeyFigures& f) {
    const SteadyFigures& s = *f.steady;
    std::vector<CurveChart*> charts = {
        spectrumChart({s.forceSpectrum, 1.0, QStringLiteral("N"), s.window.meshPeriods},
                      QStringLiteral("Spectre de la force de contact"), forceSubtitle(f))};
    if (s.deflectionSpectrum)
        charts.push_back(spectrumChart(
            deflectionView(*s.deflectionSpectrum, s.window.meshPeriods),
            QStringLiteral("Spectre de la déflexion d'engrènement (erreur de transmission)"),
            QStringLiteral("Moyenne (ordre 0, hors graphique) %1 µm ; crête à crête %2 µm")
                .arg(QString::number(s.deflectionSpectrum->harmonic(0) * 1e6, 'f', 3),
                     s.figures.deflectionPeakToPeak
                         ? QString::number(*s.figures.deflectionPeakToPeak * 1e6, 'f', 3)
                         : QStringLiteral("–"))));
    return charts;
}

}  // namespace kinevar
