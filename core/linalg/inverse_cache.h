// The inverses of the last few matrices a run has inverted, found again by the matrices' exact
// bits. A mesh holds its stiffness, and so its damping, at a few levels for most of a run: the
// step's left-hand matrix comes back bit for bit, and its inverse, being computed by the same
// arithmetic from the same bits, would come back bit for bit too. Reusing it changes no result.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#include "linalg/invert.h"

namespace kinevar {

template <int N, int Slots = 4>
class InverseCache {
public:
    using Matrix = std::array<double, std::size_t(N) * N>;

    // The inverse of `a`, computed only when `a` is not one of the last `Slots` matrices inverted;
    // nullptr when `a` is singular (a failure is never kept).
    const Matrix* inverseOf(const Matrix& a) {
        for (int i = 0; i < size_; ++i)
            if (std::memcmp(keys_[i].data(), a.data(), sizeof(Matrix)) == 0) return &inverses_[i];
        const int slot = next_;
        Matrix work = a;  // the inversion destroys its input
        if (invertMatrix(work.data(), inverses_[slot].data(), N) != 1) return nullptr;
        keys_[slot] = a;
        next_ = (next_ + 1) % Slots;
        if (size_ < Slots) ++size_;
        return &inverses_[slot];
    }

private:
    std::array<Matrix, Slots> keys_{};
    std::array<Matrix, Slots> inverses_{};
    int size_ = 0;
    int next_ = 0;
};

}  // namespace kinevar
