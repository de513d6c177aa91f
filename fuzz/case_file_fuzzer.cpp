// libFuzzer target: any bytes as a case file. The loader must refuse what it does not accept with
// a CaseInputError, never crash, overflow the stack or reach undefined behaviour; and a case it
// accepts must come back bit for bit through the case file it would write.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "caseio/case_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kinevar;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GearPairCase gearCase;
    try {
        applyCaseText(gearCase, text, "fuzz.toml");
    } catch (const CaseInputError&) {
        return 0;
    }
    const std::string written = caseFileText(gearCase);
    GearPairCase reread;
    applyCaseText(reread, written, "written.toml");  // throws, hence aborts, if it does not read
    if (caseFileText(reread) != written) std::abort();
    return 0;
}
