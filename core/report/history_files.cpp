#include "report/history_files.h"

#include <algorithm>
#include <memory>
#include <string>

#include "report/number_format.h"
#include "report/text_encoding.h"

namespace kinevar {

std::string_view historyHeader(HistoryKind kind) {
    switch (kind) {
        case HistoryKind::Displacement:
            return "Temps     \t   Pos. angu. pig.\t   Pos. angu. roue\t   Pos. angu. mot.\t"
                   "   Pos. angu. cha.\t   Coordon. X pig.\t   Coordon. X roue\t"
                   "   Coordon. Y pig.\t   Coordon. Y roue ";
        case HistoryKind::Velocity:
            return "Temps     \t   Vit. angu. pig.\t   Vit. angu. roue\t   Vit. angu. mot.\t"
                   "   Vit. angu. cha.\t    Vit. l. X pig.\t    Vit. l. X roue\t"
                   "    Vit. l. Y pig.\t    Vit. l. Y roue ";
        case HistoryKind::Acceleration:
            return "Temps     \t   Acc. angu. pig.\t   Acc. angu. roue\t   Acc. angu. mot.\t"
                   "   Acc. angu. cha.\t   Acc. l. X pig.\t   Acc. l. X roue\t"
                   "   Acc. l. Y pig.\t   Acc. l. Y roue\t   Force contact dynami. ";
    }
    return {};
}

int historyRowCount(HistoryKind kind, int stepCount) {
    return kind == HistoryKind::Displacement ? stepCount : stepCount - 1;
}

void writeHistoryFile(std::ostream& out, HistoryKind kind, const GearPairCase& c,
                      const RunHistories& h) {
    std::string head;
    head += kBannerLines;
    head += kEol;
    appendToothCountLine(head, c.z1, c.z2);
    head += kEol;
    head += historyHeader(kind);
    head += kEol;
    out.write(head.data(), std::streamsize(head.size()));

    const double* values = kind == HistoryKind::Displacement ? h.displacement.get()
                           : kind == HistoryKind::Velocity   ? h.velocity.get()
                                                             : h.acceleration.get();
    const bool withForce = kind == HistoryKind::Acceleration;
    const int rows = historyRowCount(kind, h.stepCount);

    // Rows are formatted into a block and written a block at a time.
    const std::size_t rowChars = std::size_t(h.n + 2) * (kMaxFixedChars + 1) + 2;
    const std::size_t blockChars = std::max<std::size_t>(rowChars * 4, 1 << 17);
    const std::unique_ptr<char[]> block(new char[blockChars]);
    char* const begin = block.get();
    char* p = begin;
    double t = 0.0;  // accumulated, not k * dt, as the files have always been
    for (int k = 0; k < rows; ++k) {
        p = formatFixed(p, t, 12, 8);
        *p++ = '\t';
        for (int j = 0; j < h.n; ++j) {
            p = formatFixed(p, values[h.index(j, k)], 18, 7);
            *p++ = '\t';
        }
        if (withForce) {
            p = formatFixed(p, h.contactForce[std::size_t(k)], 18, 7);
            *p++ = '\t';
        }
        *p++ = '\r';
        *p++ = '\n';
        t = t + h.dt;
        if (std::size_t(p - begin) + rowChars > blockChars) {
            out.write(begin, p - begin);
            p = begin;
        }
    }
    out.write(begin, p - begin);
}

}  // namespace kinevar
