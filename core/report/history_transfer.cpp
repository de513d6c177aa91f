#include "report/history_transfer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "mesh/system_matrices.h"
#include "sim/step_count.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

// Changes whenever the layout does: a stream of another build is refused, not misread.
constexpr char kTag[8] = {'K', 'V', 'H', 'I', 'S', 'T', '0', '1'};

struct Header {
    char tag[8];
    std::int32_t n;
    std::int32_t stepCount;
    double dt;
};

void readExactly(std::istream& in, void* data, std::size_t size, const char* what) {
    in.read(static_cast<char*>(data), std::streamsize(size));
    if (std::size_t(in.gcount()) != size)
        throw HistoryTransferError(std::string("historiques du calcul incomplets : ") + what +
                                   " tronqué.");
}

std::unique_ptr<double[]> readValues(std::istream& in, std::size_t count, const char* what) {
    auto values = std::make_unique<double[]>(count);
    readExactly(in, values.get(), count * sizeof(double), what);
    for (std::size_t k = 0; k < count; ++k)
        if (!std::isfinite(values[k]))
            throw HistoryTransferError(std::string("historiques du calcul : ") + what +
                                       " contient une valeur non finie.");
    return values;
}

}  // namespace

bool writeHistoryStream(const RunHistories& h,
                        const std::function<bool(const char*, std::size_t)>& write) {
    Header header{};
    std::memcpy(header.tag, kTag, sizeof kTag);
    header.n = h.n;
    header.stepCount = h.stepCount;
    header.dt = h.dt;
    const std::size_t table = std::size_t(h.n) * std::size_t(h.stepCount) * sizeof(double);
    const auto bytes = [](const double* values) { return reinterpret_cast<const char*>(values); };
    return write(reinterpret_cast<const char*>(&header), sizeof header) &&
           write(bytes(h.displacement.get()), table) && write(bytes(h.velocity.get()), table) &&
           write(bytes(h.acceleration.get()), table) &&
           write(bytes(h.contactForce.get()), std::size_t(h.stepCount) * sizeof(double));
}

RunHistories readHistoryStream(std::istream& in, const GearPairCase& c) {
    Header header{};
    readExactly(in, &header, sizeof header, "l'en-tête");
    if (std::memcmp(header.tag, kTag, sizeof kTag) != 0)
        throw HistoryTransferError(
            "ce ne sont pas des historiques de calcul écrits par cette version de kinevar-cli.");
    const auto columns = stepCountFor(c.turnCount, c.omega, c.timeStep);
    if (header.n != kDofCount || header.dt != c.timeStep || !columns ||
        header.stepCount != *columns)
        throw HistoryTransferError("les historiques (" + std::to_string(header.stepCount) +
                                   " colonnes, pas de temps " + shortestText(header.dt) +
                                   " s) ne sont pas ceux du cas donné.");
    RunHistories h;
    h.n = header.n;
    h.stepCount = header.stepCount;
    h.dt = header.dt;
    const std::size_t table = std::size_t(h.n) * std::size_t(h.stepCount);
    h.displacement = readValues(in, table, "le tableau des déplacements");
    h.velocity = readValues(in, table, "le tableau des vitesses");
    h.acceleration = readValues(in, table, "le tableau des accélérations");
    h.contactForce = readValues(in, std::size_t(h.stepCount), "le tableau des forces de contact");
    if (in.peek() != std::istream::traits_type::eof())
        throw HistoryTransferError("historiques du calcul suivis de données inattendues.");
    return h;
}

}  // namespace kinevar
