// Writes the model workbooks of the imports into the folder named on the command line.

#include "masterdata/modelworkbooks.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: modelworkbooks_gen <folder>\n");
        return 2;
    }
    try {
        jxc::masterdata::writeModelWorkbooks(QString::fromLocal8Bit(argv[1]));
    } catch (const jxc::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
