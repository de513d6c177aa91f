#include "sweep_columns.h"

#include <array>
#include <cmath>

namespace kinevar {
namespace {

QString asIs(const QString& cell) {
    return cell;
}

QVariant textKey(const QString& cell) {
    return cell;
}

// An empty cell (a point that failed) sorts before every number.
QVariant numberKey(const QString& cell) {
    bool ok = false;
    const double value = cell.toDouble(&ok);
    return ok ? QVariant(value) : QVariant();
}

template <int Decimals, int Scale = 1>
QString rounded(const QString& cell) {
    bool ok = false;
    const double value = cell.toDouble(&ok);
    return ok ? QString::number(value * Scale, 'f', Decimals) : cell;
}

QString direction(const QString& cell) {
    if (cell == QLatin1String("up")) return QStringLiteral("montée");
    if (cell == QLatin1String("down")) return QStringLiteral("descente");
    if (cell == QLatin1String("static")) return QStringLiteral("départ statique");
    return cell;
}

QString yesNo(const QString& cell) {
    return cell == QLatin1String("1") ? QStringLiteral("oui") : QStringLiteral("non");
}

struct Column {
    const char* name;
    const char* header;
    QString (*shown)(const QString&);
    QVariant (*sortKey)(const QString&);
};

const std::array kColumns{
    Column{"curve", "Courbe", asIs, textKey},
    Column{"direction", "Sens", direction, textKey},
    Column{"speed_rpm", "Vitesse [tr/min]", rounded<1>, numberKey},
    Column{"measured_rpm", "Vitesse mesurée [tr/min]", rounded<1>, numberKey},
    Column{"steps_per_mesh", "Pas par période", asIs, numberKey},
    Column{"windows", "Tours", asIs, numberKey},
    Column{"converged", "Convergé", yesNo, textKey},
    Column{"period_meshes", "Période [engrènements]", asIs, numberKey},
    Column{"kv", "K_v", rounded<3>, numberKey},
    Column{"force_max_N", "Force max. [N]", rounded<1>, numberKey},
    Column{"force_min_N", "Force min. [N]", rounded<1>, numberKey},
    Column{"force_mean_N", "Force moyenne [N]", rounded<1>, numberKey},
    Column{"force_rms_N", "Force efficace [N]", rounded<1>, numberKey},
    Column{"force_std_N", "Écart type de la force [N]", rounded<1>, numberKey},
    Column{"defl_max_um", "Déflexion max. [µm]", rounded<3>, numberKey},
    Column{"defl_min_um", "Déflexion min. [µm]", rounded<3>, numberKey},
    Column{"defl_mean_um", "Déflexion moyenne [µm]", rounded<3>, numberKey},
    Column{"defl_pp_um", "Déflexion crête à crête [µm]", rounded<3>, numberKey},
    Column{"separated", "Dentures décollées [%]", rounded<1, 100>, numberKey},
    Column{"back_flank", "Flancs arrière [%]", rounded<1, 100>, numberKey},
};

}  // namespace

ColumnPresentation sweepColumnPresentation(const QString& name) {
    for (const Column& column : kColumns)
        if (name == QLatin1String(column.name))
            return {QString::fromUtf8(column.header), column.shown, column.sortKey};
    return {name, asIs, textKey};
}

}  // namespace kinevar
