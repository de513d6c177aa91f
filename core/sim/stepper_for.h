// The stepper of each mesh law: the classic law's own, and the phase stepper for every
// phase-based law. withStepper builds the one of a model's law and hands it to a function, the
// one dispatch on the law of a run or a sweep point; the steps themselves dispatch on nothing.
#pragma once

#include <type_traits>
#include <variant>

#include "mesh/derived_model.h"
#include "sim/classic_stepper.h"
#include "sim/phase_stepper.h"

namespace kinevar {

template <typename Law>
struct StepperOf {
    using type = PhaseStepper<Law>;
};
template <>
struct StepperOf<ClassicLaw> {
    using type = ClassicStepper;
};

template <typename Law>
using StepperFor = typename StepperOf<Law>::type;

// Calls f(stepper) with a stepper of the model's law, not yet started, and returns what f
// returns. The model must outlive the call.
template <typename F>
auto withStepper(const DerivedModel& model, StepMethod method, double dt, F&& f) {
    return std::visit(
        [&](const auto& law) {
            StepperFor<std::decay_t<decltype(law)>> stepper(model, law, method, dt);
            return f(stepper);
        },
        model.law());
}

}  // namespace kinevar
