#include "report/history_files.h"

#include <algorithm>
#include <string>

#include "text/number_format.h"

namespace kinevar {

int historyRowCount(HistoryKind kind, int stepCount) {
    return kind == HistoryKind::Displacement ? stepCount : stepCount - 1;
}

HistoryFileWriter::HistoryFileWriter(std::ostream& out, HistoryKind kind, const GearPairCase& c,
                                     const RunHistories& h)
    : out_(out),
      h_(h),
      values_(kind == HistoryKind::Displacement ? h.displacement.get()
              : kind == HistoryKind::Velocity   ? h.velocity.get()
                                                : h.acceleration.get()),
      withForce_(kind == HistoryKind::Acceleration),
      rows_(historyRowCount(kind, h.stepCount)),
      rowChars_(std::size_t(h.n + 2) * (kMaxFixedChars + 1) + 2),
      blockChars_(std::max<std::size_t>(rowChars_ * 4, 1 << 17)),
      block_(new char[blockChars_]),
      end_(block_.get()) {
    std::string head;
    head += kEol;
    head += kBannerLine;
    head += kEol;
    head += kEol;
    appendToothCountLine(head, c.z1, c.z2);
    head += kEol;
    head += historyHeader(kind);
    head += kEol;
    out_.write(head.data(), std::streamsize(head.size()));
}

void HistoryFileWriter::writeRowsBefore(int endRow) {
    char* const begin = block_.get();
    char* p = end_;
    for (const int last = std::min(endRow, rows_); next_ < last; ++next_) {
        const int k = next_;
        p = formatFixed(p, t_, kTimeFormat.width, kTimeFormat.precision);
        *p++ = '\t';
        for (int j = 0; j < h_.n; ++j) {
            p = formatFixed(p, values_[h_.index(j, k)], kHistoryValueFormat.width,
                            kHistoryValueFormat.precision);
            *p++ = '\t';
        }
        if (withForce_) {
            p = formatFixed(p, h_.contactForce[std::size_t(k)], kHistoryValueFormat.width,
                            kHistoryValueFormat.precision);
            *p++ = '\t';
        }
        *p++ = '\r';
        *p++ = '\n';
        t_ = t_ + h_.dt;
        if (std::size_t(p - begin) + rowChars_ > blockChars_) {
            out_.write(begin, p - begin);
            p = begin;
        }
    }
    end_ = p;
}

void HistoryFileWriter::finish() {
    writeRowsBefore(rows_);
    out_.write(block_.get(), end_ - block_.get());
    end_ = block_.get();
}

void writeHistoryFile(std::ostream& out, HistoryKind kind, const GearPairCase& c,
                      const RunHistories& h) {
    HistoryFileWriter writer(out, kind, c, h);
    writer.finish();
}

}  // namespace kinevar
