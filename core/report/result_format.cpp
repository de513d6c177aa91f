#include "report/result_format.h"

#include "text/number_format.h"

namespace kinevar {

void appendFormatted(std::string& out, double value, FixedFormat format) {
    appendFixed(out, value, format.width, format.precision);
}

void appendToothCountLine(std::string& out, double pinionTeeth, double wheelTeeth) {
    out += kToothPrefix;
    appendFormatted(out, pinionTeeth, kToothCountFormat);
    out += kToothMiddle;
    appendFormatted(out, wheelTeeth, kToothCountFormat);
    out += kToothSuffix;
    out += kEol;
}

}  // namespace kinevar
