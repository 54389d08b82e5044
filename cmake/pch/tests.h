// Compiled once for the test programs (their own flags): the windows' headers and GoogleTest.
#include "forms.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
