// Reads a workbook the way every import does, inside an address space of a given size, and says
// what became of it: "read <rows> <columns>" or "refused" with the text the import shows, then
// "address space <kB>" and "peak <kB>" (the most memory the process held). An exception that escapes the read ends the
// process without those lines.
//
//   jxc_workbook_probe <workbook> <MiB of address space>

#include "masterdata/goodsimport.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    const rlim_t limit = rlim_t(std::strtoull(argv[2], nullptr, 10)) << 20;
    const rlimit rl{limit, limit};
    if (setrlimit(RLIMIT_AS, &rl) != 0) return 3;

    QString refusal;
    const auto sheet = jxc::masterdata::readFirstSheet(QString::fromLocal8Bit(argv[1]), &refusal);
    if (sheet)
        std::printf("read %zu %lld\n", sheet->rows.size(), static_cast<long long>(sheet->columns.size()));
    else
        std::printf("refused\n%s\n", refusal.toUtf8().constData());
    // The most address space the process took, beside the most it held in memory.
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "VmPeak:", 7) == 0) std::printf("address space %s", line + 7);
        }
        std::fclose(f);
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak %ld\n", ru.ru_maxrss);
    return 0;
}
