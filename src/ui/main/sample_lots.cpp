#include "ui/main/sample_lots.h"

namespace terrion {

const char* const kSampleHeading =
    "This is a sample of data required to draw a map.  Practice with it.  Change it.  You can "
    "restore the original data by choosing the 'Demo Sample' in the Help menu again.";

const std::vector<std::string>& SampleLotRows(int n) {
    static const std::vector<std::string> kSamples[kSampleLotCount] = {
        {
            "S\t\t\t\t\t1000\t\t\t\tB",
            "N\t45\t\t\tE\t1000\t\t\t\t",
            "S\t45\t\t\tE\t400\t\t\t\t",
            "+\t20\t\t\t\t400\t\t\t\t",
            "-\t40\t\t\t\t400\t\t\t\t",
            "S\t45\t\t\tW\t1000\t\t\t\t",
            "N\t45\t\t\tW\t\t500\t600\tL\t",
            "\t\t\t\t\t\t\t600\tR\tC",
        },
        {
            "N\t\t\t\t\t\t800\t1500\tR\t",
            "N\t40\t\t\tE\t500\t\t500\tR\t",
            "N\t\t\t\t\t300\t\t1000\tR\t",
            "S\t60\t\t\tE\t450\t\t2500\tR\t",
            "S\t85\t\t\tE\t400\t\t2500\tR\t",
            "S\t55\t\t\tE\t450\t\t2000\tR\t",
            "S\t15\t\t\tW\t400\t\t\t\t",
            "S\t65\t\t\tW\t300\t\t2000\tL\t",
            "S\t45\t\t\tW\t450\t\t500\tL\t",
            "S\t\t\t\t\t2000\t\t1800\tR\t",
            "S\t\t\t\t\t2000\t\t\t\t",
            "S\t60\t\t\tE\t600\t\t450\tR\t",
            "W\t\t\t\t\t2700\t\t\t\t",
            "N\t10\t\t\tE\t3500\t\t3200\tR\t",
            "N\t45\t\t\tE\t1000\t\t\t\t",
            "\t\t\t\t\t\t\t\t\tC",
        },
        {
            "E\t\t\t\t\t1000\t\t\t\tO",
            "N\t\t\t\t\t500\t\t\t\tB",
            "N\t\t\t\t\t1000\t\t\t\t",
            "E\t\t\t\t\t1000\t\t\t\t",
            "S\t\t\t\t\t1000\t\t\t\t",
            "\t\t\t\t\t\t\t\t\tC",
            "\t\t\t\t\t\t\t\t\tN",
            "N\t\t\t\t\t500\t\t\t\t",
            "E\t\t\t\t\t1000\t\t\t\tB",
            "\t\t\t\t\t\t\t\t\tN",
            "S\t45\t\t\tE\t2000\t\t\t\t",
            "\t\t\t\t\t\t\t\t\tC",
        },
        {
            "S\t\t\t\t\t100\t\t\t\t",
            "\t\t\t\t\t300\t\t500\tR\t",
            "\t\t\t\t\t300\t\t500\tR\t",
            "\t\t\t\t\t300\t\t500\tR\t",
            "\t\t\t\t\t300\t\t500\tL\t",
            "\t\t\t\t\t300\t\t500\tR\t",
            "\t\t\t\t\t300\t\t500\tL\t",
            "\t\t\t\t\t\t\t\t\tC",
        },
    };
    static const std::vector<std::string> kNone;
    return n >= 1 && n <= kSampleLotCount ? kSamples[n - 1] : kNone;
}

} // namespace terrion
