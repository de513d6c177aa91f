#include "report/history_files.h"

#include <algorithm>
#include <memory>
#include <string>

#include "text/number_format.h"

namespace kinevar {

int historyRowCount(HistoryKind kind, int stepCount) {
    return kind == HistoryKind::Displacement ? stepCount : stepCount - 1;
}

void writeHistoryFile(std::ostream& out, HistoryKind kind, const GearPairCase& c,
                      const RunHistories& h) {
    std::string head;
    head += kEol;
    head += kBannerLine;
    head += kEol;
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
        p = formatFixed(p, t, kTimeFormat.width, kTimeFormat.precision);
        *p++ = '\t';
        for (int j = 0; j < h.n; ++j) {
            p = formatFixed(p, values[h.index(j, k)], kHistoryValueFormat.width,
                            kHistoryValueFormat.precision);
            *p++ = '\t';
        }
        if (withForce) {
            p = formatFixed(p, h.contactForce[std::size_t(k)], kHistoryValueFormat.width,
                            kHistoryValueFormat.precision);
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
